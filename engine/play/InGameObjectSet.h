#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <string>

/// A small 3D scene for a menu preview or a cut-scene: a root node, a clone of a loaded
/// object, optionally an animated agent playing on it, one light and up to three omni lights,
/// shown through an "InGameObjects_Z" draw manipulator. The record is its owner's; the objects
/// live in the class manager. Main thread.
struct InGameObjectSet {
    static constexpr int32_t kMaxOmnis = 3;
    /// Draw list of the previews.
    static constexpr int32_t kDrawGroup = 4;

    /// What to build: the object by name, where the clone stands and the draw parameters.
    struct Description {
        uint8_t wantsAgent = 0;
        float drawRect[4] = {0.1f, 0.1f, 0.3f, 0.3f};
        float drawScales[3] = {};
        std::string objectName;
        Quat rotation;
        Vec3f position;
        float scale = 1.0f;
    };
    /// A light or an omni light to add.
    struct LightDescription {
        Vec3f colourA{1.0f, 1.0f, 1.0f};
        Vec3f colourB{1.0f, 1.0f, 1.0f};
        Vec3f direction{0.0f, -1.0f, 0.0f};
        Vec3f position;
        float omniNear = 0.0f;
        float omniFar = 1.0f;
    };

    Handle_Z draw;
    Handle_Z root;
    Handle_Z clone;
    Handle_Z agent;
    int32_t lightCount = 0;
    Handle_Z light;
    Handle_Z lightNode;
    Handle_Z omniNodes[kMaxOmnis];
    int32_t omniCount = 0;
    uint32_t flags = 1;

    /// Builds the draw manipulator, the root, the clone and, when asked, the agent; false (the
    /// set keeping its root and draw manipulator) when the object is not loaded.
    static bool Load(const Description& description, InGameObjectSet& set);
    /// The set's one light; nothing when it has one already.
    static void AddLight(const LightDescription& description, InGameObjectSet& set);
    /// An omni light under the root; false for a fourth one.
    static bool AddOmni(const LightDescription& description, InGameObjectSet& set);
    /// On: into the draw list, the root linked into the grids and the agent awake; off: out of
    /// the list, the root hidden and unlinked and the agent asleep.
    static void Show(InGameObjectSet& set, bool on);
    /// Out of the draw list, the agent's player stopped.
    static void Release(InGameObjectSet& set);
    static void PlayAnim(InGameObjectSet& set, int32_t key);
    static void QueueAnim(InGameObjectSet& set, int32_t key);
    static void SetPosition(InGameObjectSet& set, const Vec3f& position);
    static void SetRotation(InGameObjectSet& set, const Quat& rotation);
    static void SetScale(InGameObjectSet& set, float scale);
    /// Marks the set's objects.
    static void Mark(const InGameObjectSet& set);
    /// Every field back to its start (first word 1, the rest 0).
    static void InitRecord(InGameObjectSet& set);
};
