#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/scene/MaterialAnimKeys.h"
#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>

class ByteWriter;
class HandleManager_Z;
class Material_Z;

/// A material animation: key tracks played over time onto one material (texture transform,
/// colours, opacity, parameter blocks, flag words, the first layer's bitmap), and its own
/// player: it keeps its clock and play flags. Registered with the material manager after
/// loading. Owned by the class manager; main thread; times in seconds.
class MaterialAnim_Z : public ResourceObject_Z {
public:
    static constexpr uint8_t kFlagStart = 0x01;
    static constexpr uint8_t kFlagPlayOnce = 0x02;   ///< clamp at the end instead of wrapping
    static constexpr uint8_t kFlagNoRestart = 0x04;  ///< once ended (play-once), never started again
    static constexpr uint8_t kFlagAutoStart = 0x08;  ///< playing after a reset (length not 0)
    static constexpr uint8_t kFlagManual = 0x10;     ///< not advanced by the material manager
    static constexpr uint8_t kFlagPlaying = 0x40;
    static constexpr uint8_t kFlagEnded = 0x80;
    /// What a reset keeps of the flags.
    static constexpr uint8_t kFlagsKeptOnReset = 0x3F;
    /// Bits set by FreezeToSteps in the render flags and the first flag word.
    static constexpr uint32_t kFrozenRenderFlag = 0x80;
    static constexpr uint32_t kFrozenModeFlag = 0x800;
    static constexpr float kSecondParamScale = 0.01f;

    /// The tracks, as stored.
    struct Tracks {
        DynArray_Z<BitmapStepKey, 8> bitmaps;
        KeyTrack<LinearVector2Key> offset;
        KeyTrack<LinearVector2Key> scale;
        KeyTrack<FixedLinearKey> rotation;
        KeyTrack<LinearVectorKey> colour;
        KeyTrack<LinearVectorKey> colour2;
        KeyTrack<FixedLinearKey> opacity;
        KeyTrack<LinearVector4Key> params1;
        KeyTrack<LinearVector4Key> params2;
        DynArray_Z<StepKey, 8> mode;
        DynArray_Z<StepKey, 8> renderFlags;
    };
    struct Payload {
        Tracks tracks;
        NameKey_Z materialKey = 0;
        float length = 0.0f;
        uint8_t flags = 0;
    };

    /// Reads the payload; false (logged, animation unchanged) on short data or a count past the
    /// bytes left.
    bool Load(ByteReader& cursor) override;
    /// Bitmap keys and the material's name key to handles (null when nothing has the name).
    void LinkHandles() override;
    /// Registers with the material manager.
    void PostLink() override;
    /// Marks itself and, when newly marked, the bitmaps and its target.
    bool Mark() override;
    /// Evaluates at 0 and stops; plays again at once with kFlagAutoStart and a length.
    void Reset() override;

    /// A new animation of the same name playing onto a clone of the material (when it resolves):
    /// every track but the bitmaps, the play flags, time and length copied.
    virtual void Clone(Handle_Z& out);
    /// Samples every track that has keys into the material, then refreshes it.
    virtual void Evaluate(float atTime);

    /// Unless playing, or ended with play-once and no-restart: plays from atTime.
    void Play(float atTime);
    /// Moves the time by x (sampled only while playing), then pauses.
    void StepAndPause(float x);

    bool TestRenderFlags(uint32_t mask) const;
    bool TestModeFlags(uint32_t mask) const;
    /// The material's render flags with every render-flags key; 0 without such keys.
    uint32_t GetRenderFlagUnion() const;
    /// Scale (1, 1) and rotation 0 on the material and on every key of those tracks.
    bool HasIdentityTransform() const;
    /// Drops the interpolated tracks and marks the material and the step keys as frozen.
    void FreezeToSteps();

    static bool ReadPayload(ByteReader& cursor, Payload& out);
    static void WritePayload(ByteWriter& out, const Payload& payload);

    Tracks tracks;
    Handle_Z target;
    NameKey_Z materialKey = 0;
    uint8_t flags = 0;
    float time = 0.0f;
    float length = 0.0f;

private:
    Material_Z* GetMaterial() const;
};

/// Advances a playing animation by dt: a play-once one stops ended at its length, a looping one
/// wraps (never over a length of 0); then it is evaluated and the material's render state refreshed.
void AdvanceMaterialAnim(MaterialAnim_Z& animation, float dt);
/// The mark pass over a list of referenced objects: marks the object of every entry whose
/// handle resolves (the bitmap keys of an animation).
void MarkReferencedList(HandleManager_Z& handles, const DynArray_Z<BitmapStepKey, 8>& list);
