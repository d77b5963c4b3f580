// Feeds arbitrary bytes to the node animation reader; an animation read is linked to a node of
// the same name key as its target and then started, advanced, evaluated, jumped and rewound.

#include "engine/anim/AnimationManager_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/AnimFrame_Z.h"
#include "tests/support/FuzzClassManager.h"
#include "tests/support/FuzzMatrixPools.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzMatrixPools pools;
    static AnimationManager_Z animations;
    gData.animationManager = &animations;
    ClassManager_Z& classes = FuzzClassManager(
        {{"AnimFrame_Z", &Construct<AnimFrame_Z>}, {"Node_Z", &Construct<Node_Z>}});
    const Handle_Z handle = classes.NewNamedObject(NameKeyOf("AnimFrame_Z"), 1);
    auto* animation = static_cast<AnimFrame_Z*>(classes.Resolve(handle));
    ByteReader reader(data, size);
    if (animation->Load(reader)) {
        const Handle_Z node = classes.NewNamedObject(NameKeyOf("Node_Z"), animation->data.targetKey);
        animation->LinkHandles();
        const float duration = animation->data.duration;
        StartNodeAnim(*animation, 0.0f, 0.0f, 0.0f);
        for (float dt : {0.1f, 0.5f * duration, duration + 0.3f}) {
            AdvanceNodeAnim(*animation, dt);
            EvaluateNodeAnim(*animation);
        }
        JumpNodeAnim(*animation, 0.5f * duration);
        RewindNodeAnim(*animation);
        animation->Minimize();
        classes.Delete(node, false);
    }
    animations.SwapFiredLists();
    classes.Delete(handle, false);
    return 0;
}
