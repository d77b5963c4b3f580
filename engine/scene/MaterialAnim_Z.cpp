#include "engine/scene/MaterialAnim_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/scene/MaterialManager_Z.h"

#include <cmath>

void MaterialAnim_Z::PostLink()
{
    if (gData.materialManager)
        gData.materialManager->AddAnimation(GetHandle());
}

bool MaterialAnim_Z::Mark()
{
    if (!ResourceObject_Z::Mark())
        return false;
    if (BaseObject_Z* material = target.Get())
        material->Mark();
    return true;
}

void MaterialAnim_Z::Evaluate(float)
{
}

void AdvanceMaterialAnim(MaterialAnim_Z& animation, float dt)
{
    if ((animation.flags & MaterialAnim_Z::kFlagPlaying) == 0)
        return;
    float t = animation.time + dt;
    if (animation.length > 0.0f && t > animation.length) {
        if (animation.flags & MaterialAnim_Z::kFlagLoop)
            t = std::fmod(t, animation.length);
        else
            t = animation.length;
    }
    animation.time = t;
    animation.Evaluate(t);
}
