#include "engine/play/InGameObjectsManipulator_Z.h"

#include "engine/maths/Quat.h"
#include "engine/play/InGameObjects_Z.h"
#include "engine/scene/Node_Z.h"

namespace {

// Kept in double: in f32 six one-second steps fall one unit short of the full turn and the
// turn would wrap only a frame later.
double sharedAngle = 0.0;

} // namespace

float InGameObjectsManipulator_Z::GetSharedAngle()
{
    return static_cast<float>(sharedAngle);
}

void InGameObjectsManipulator_Z::SetSharedAngle(float angle)
{
    sharedAngle = angle;
}

// Six steps of a second land on the full turn exactly, so reaching it counts as passing it.
void InGameObjectsManipulator_Z::Update(float dt)
{
    const auto* preview = dynamic_cast<const InGameObjects_Z*>(target.Get());
    Node_Z* root = preview != nullptr ? dynamic_cast<Node_Z*>(preview->GetRoot().Get()) : nullptr;
    if (root == nullptr)
        return;
    root->SetLocalRotation(Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), static_cast<float>(sharedAngle)));
    root->Invalidate();
    sharedAngle += static_cast<double>(dt * kTurnRate);
    if (sharedAngle >= kFullTurn)
        sharedAngle -= kFullTurn;
}
