#pragma once

#include "engine/anim/FiredEventRecord.h"
#include "engine/anim/SkelTypeEntry.h"
#include "engine/anim/TouchRecord.h"
#include "engine/kernel/ClassNameResManager_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/scene/AnimNameTable.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

/// What all skeletons and animations share: the name tables that turn bone, material (part)
/// and morph names into slots valid for the whole run, and the skeleton types. The kernel
/// creates it in gData.animationManager at start-up; it lives until shutdown. Main thread.
class AnimationManager_Z : public ClassNameResManager_Z {
public:
    /// The bone-name table starts with these 34 names, then DYN1 to DYN16 (slots 34 to 49).
    static constexpr const char* kFirstBoneNames[] = {
        "TETE",     "POIDRO",    "POIGAU",   "COUDRO",   "COUGAU",    "EPADRO",   "EPAGAU",    "HANDRO",  "HANGAU",
        "GENDRO",   "GENGAU",    "PIEDRO",   "PIEGAU",   "BASDOS",    "SELLE",    "SOL",       "TREE",    "LINK",
        "MOVE",     "CAMERA",    "COU",      "MILDOS",   "HAUDOS",    "DDPGAU",   "DDPDRO",    "HIPS",    "BACK",
        "LEFTHAND", "LEFTLEG",   "LEFTFOOT", "RIGHTHAND", "RIGHTLEG", "RIGHTFOOT", "TRONCHE1",
    };
    static constexpr int32_t kFirstDynamicSlot = 34;
    static constexpr int32_t kDynamicSlotCount = 16;
    static constexpr const char* kPartNames[] = {"SKIN", "SHOES", "CLOTHE", "HAIRS", "MOUTH", "FACE"};

    AnimationManager_Z();
    ~AnimationManager_Z() override;

    /// Base marks, then the reference bones' user defines of every used skeleton type.
    void MarkAll(HandleManager_Z& handles) override;
    /// Base trim, then the name tables at their content and the types past the last used one.
    void Minimize() override;

    int32_t FindOrAddBoneName(NameKey_Z key) { return boneNames.IndexOf(key); }
    int32_t FindOrAddPartName(NameKey_Z key) { return partNames.IndexOf(key); }
    int32_t FindOrAddMorphName(NameKey_Z key) { return morphNames.IndexOf(key); }
    /// The bone-name slot of a key, by which animations address bones; -1 when no skeleton or
    /// animation named it.
    int32_t GetAnimSlot(NameKey_Z key) const { return boneNames.Find(key); }
    AnimNameTable& BoneNames() { return boneNames; }
    AnimNameTable& PartNames() { return partNames; }
    /// Also the table that mesh channels enter their names in.
    AnimNameTable& MorphNames() { return morphNames; }

    /// The touch list: the game objects' touch pass appends to it (clearing it first), the
    /// animation code reads it; records of one node are chained through their next index.
    std::vector<TouchRecord>& TouchRecords() { return touchRecords; }

    /// The skeleton type of the name with its use count raised, or a new one with count 1.
    int32_t AcquireSkelType(NameKey_Z key);
    /// Lowers the use count; the entry is freed (with its reference bones) at 0.
    void ReleaseSkelType(int32_t index);
    /// The used entry, or null.
    SkelTypeEntry* GetSkelType(int32_t index);
    int32_t GetSkelTypeUsedCount() const { return skelTypesUsed; }

    /// The animations of one object: animation key to animation, and the object's animation
    /// resource (its sequence).
    struct AnimBank {
        NameKey_Z objectKey = 0;
        Handle_Z resource;
        std::unordered_map<int32_t, Handle_Z> animations;
    };

    /// The bank of an object's name key, created when absent; answers its index.
    int32_t AddBank(NameKey_Z objectKey);
    /// The index of the bank of an object's name key, -1 when absent (nothing is added).
    int32_t FindBank(NameKey_Z objectKey) const;
    AnimBank* GetBank(int32_t index);
    /// The animation of key in bank index; a null handle when either is unknown.
    Handle_Z FindAnim(int32_t bank, int32_t key) const;

    // Fired events: players append to the write list during a frame; agents read last frame's
    // records from the read list by index.
    static constexpr int32_t kFiredCapacity = 512;
    static constexpr int32_t kSecondFiredCapacity = 256;
    /// Mode bits: sound events are skipped; particle events need a live emitter.
    static constexpr uint32_t kModeNoSounds = 0x1;
    static constexpr uint32_t kModeParticleGate = 0x2;
    static constexpr uint32_t kModeFastForward = kModeNoSounds;
    static constexpr uint32_t kModeJump = kModeNoSounds | kModeParticleGate;

    /// The read list's record, or the blank record outside it.
    const FiredEventRecord& GetFiredRecord(int32_t index) const;
    int32_t GetFiredCapacity() const { return kFiredCapacity; }
    /// The write lists become the read lists; the old read lists become the empty write lists.
    void SwapFiredLists();
    FiredEventList& WriteList() { return *writeList; }
    const FiredEventList& ReadList() const { return *readList; }
    FiredEventList& SecondWriteList() { return *secondWriteList; }
    const FiredEventList& SecondReadList() const { return *secondReadList; }
    uint32_t GetMode() const { return mode; }
    void SetMode(uint32_t value) { mode = value; }

    /// Symbol-bank tables 0 and 1: a message value indexes them; the default entry answers
    /// indexes beyond a table.
    static constexpr int kSymbolTables = 2;
    std::vector<int32_t> symbolBanks[kSymbolTables];
    int32_t defaultSymbolBank = 0;

private:
    std::vector<TouchRecord> touchRecords;
    AnimNameTable boneNames;
    AnimNameTable partNames;
    AnimNameTable morphNames;
    std::vector<SkelTypeEntry> skelTypes;
    std::vector<bool> skelTypeUsed;
    int32_t skelTypesUsed = 0;
    std::vector<AnimBank> banks;
    FiredEventList firedA{kFiredCapacity};
    FiredEventList firedB{kFiredCapacity};
    FiredEventList secondA{kSecondFiredCapacity};
    FiredEventList secondB{kSecondFiredCapacity};
    FiredEventList* readList = &firedA;
    FiredEventList* writeList = &firedB;
    FiredEventList* secondReadList = &secondA;
    FiredEventList* secondWriteList = &secondB;
    FiredEventRecord blankRecord;
    uint32_t mode = 0;
};
