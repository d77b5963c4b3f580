#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/scene/HandleList.h"
#include "engine/scene/ObjectDatas_Z.h"

#include <cstdint>
#include <memory>
#include <vector>

class Lod_Z;

/// The light a level-of-detail data object may carry: its position and direction, two words,
/// then the light data's own part (a word, 52 bytes of light parameters, the light object).
struct LodLightRecord {
    static constexpr size_t kParameterBytes = 52;
    /// Bytes stored after the presence byte: the 32-byte block, the word, the parameters, the key.
    static constexpr size_t kStoredBytes = 32 + 4 + kParameterBytes + 4;

    Vec3f position;
    Vec3f direction;
    uint32_t words[2] = {0, 0};
    uint32_t lightWord = 0;
    uint8_t parameters[kParameterBytes] = {};
    Handle_Z light;             ///< stored as a name key until linked
};

/// The data half of a level-of-detail object: one data object per level (mesh data, skeleton),
/// an extra data object and an optional light record. Its flag word is the object data's: 2 takes
/// the instance out of the collision queries; 0x200 clears the context's per-object word before a
/// level is chosen; for pass p below 4, 0x20000 << p draws only level 0 and 0x400000 << p skips
/// level 0 (when there are two levels or more); 0x100 marks an instance with its own light;
/// 0x8000000 keeps the extra data from the node's agent. Owned by the class manager; main thread.
class LodData_Z : public ObjectDatas_Z {
public:
    static constexpr uint32_t kFlagNoCollision = 0x2;
    static constexpr uint32_t kFlagOwnLight = 0x100;
    static constexpr uint32_t kFlagClearObjectWord = 0x200;
    static constexpr uint32_t kFlagLevel0Only = 0x20000;     ///< shifted by the pass number
    static constexpr uint32_t kFlagSkipLevel0 = 0x400000;    ///< shifted by the pass number
    static constexpr uint32_t kFlagKeepExtra = 0x8000000;

    ~LodData_Z() override;
    /// Reads the chunk: flags, level data keys, extra key, the light presence byte and, when
    /// present, the light record. Counts are checked against what is left and a light record cut
    /// short is refused. False, logged and unchanged on bad bytes.
    bool Load(ByteReader& cursor) override;
    /// Level data keys, the extra key and the light's key become handles; a stored key that does
    /// not resolve leaves its level unusable.
    void LinkHandles() override;
    /// The data, then its level data objects not yet marked and the extra data.
    bool Mark() override;
    /// The instance copy: each level's data cloned (a level repeating the previous level's
    /// handle shares its clone; the extra data shares the clone of a level of the same handle);
    /// with owner flag 0x800000 the copy gets kFlagOwnLight and, without 0x1000000, a new light
    /// record holding the owner's flags.
    void Clone(Handle_Z& out, Handle_Z owner) override;
    /// ChooseLevel for the level-of-detail object (the slot the prefetch calls): levelWord is the
    /// wanted level, level the first allowed level and second the last.
    int32_t QueryA(Object_Z* object, int32_t levelWord, int32_t level, float second, float distance) override;
    /// The draw's level choice (see Lod_Z::ChooseLevel).
    int32_t ChooseLevel(const Lod_Z& lod, int32_t wanted, int32_t first, int32_t last, float d);
    /// Asks level i's data (else its object) to be resident with priority; true when it is.
    bool RequestLevel(const Lod_Z& lod, int32_t i, float priority);
    /// The stream state of level i's data (else its object); kStreamStale for an unusable level.
    uint32_t LevelState(const Lod_Z& lod, int32_t i);
    /// The same three for a level-of-detail object placed with this data or, with null, with data
    /// of another class (each level then answers through its own object's data).
    static int32_t ChooseLevelOf(const Lod_Z& lod, const LodData_Z* data, int32_t wanted, int32_t first,
                                 int32_t last, float d);
    static bool RequestLevelOf(const Lod_Z& lod, const LodData_Z* data, int32_t i, float priority);
    static uint32_t LevelStateOf(const Lod_Z& lod, const LodData_Z* data, int32_t i);
    /// The level's data object, null when none is stored; usable is false for a stored key that
    /// did not resolve.
    ObjectDatas_Z* LevelData(uint32_t i, bool& usable) const;
    // The four operations a node's data gets from the node and the streaming, handed to every
    // level's data object with the matching level object of the Lod_Z given (the object itself
    // when it is not one; a level without data object or level object is passed over).
    /// Each level's data, finest first.
    void AttachToNode(Node_Z* node, Object_Z* object, int32_t index) override;
    /// Each level's data, coarsest first.
    void SetOwner(Object_Z* object, uint32_t value) override;
    /// Each level's data, finest first, every one asked; true when every one is resident.
    bool RequestStreamOf(BaseObject_Z& object, float priority) override;
    /// The first stream state of the levels' data, finest first, that is not kStreamReady (plainly
    /// resident); kStreamReady when every one is.
    uint32_t GetStreamStateOf(BaseObject_Z& object) override;
    /// The per-draw hand-off: unless kFlagKeepExtra is set, the extra data, when it exists, goes
    /// with the context to the agent of the context's node (through ObjectMove_Z::agentLink).
    void HandExtraToAgent(DrawContext& context) const;
    /// Sets the light record's position and direction (nothing without one).
    void SetLightFrame(const Vec3f& position, const Vec3f& direction);

    HandleList levelData;
    Handle_Z extraData;
    std::unique_ptr<LodLightRecord> lightRecord;
    /// Per level: 1 when its stored data key did not resolve.
    std::vector<uint8_t> unresolved;
};
