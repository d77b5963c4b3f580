#include "engine/play/CameraEngine_Z.h"

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/ScalarMath.h"
#include "engine/play/CameraParticleCarrier.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"

namespace {


Node_Z* ViewportCameraNode(int32_t index)
{
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr || index < 0 || index >= Renderer_Z::kViewportCount)
        return nullptr;
    return dynamic_cast<Node_Z*>(renderer->GetViewport(index).camera.Get());
}

// ParticlesAgent_Z::PlaceAt: the agent's node takes the position and rotation at once.
void PlaceAgent(Handle_Z agentHandle, const Vec3f& position, const Quat& rotation)
{
    const auto* agent = dynamic_cast<Agent_Z*>(agentHandle.Get());
    auto* node = agent != nullptr ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
    if (node == nullptr)
        return;
    node->SetPositionRotation(position, rotation, node->GetLocalScale());
    node->Update();
}

} // namespace

CameraEngine_Z::CameraEngine_Z() : Manipulator_Z(kGroupCameras)
{
}

CameraEngine_Z::~CameraEngine_Z()
{
    if (capturing)
        EndCapture();
}

void CameraEngine_Z::Update(float)
{
}

bool CameraEngine_Z::Mark()
{
    if (!Manipulator_Z::Mark())
        return false;
    if (BaseObject_Z* target = targetHandle.Get())
        target->Mark();
    if (BaseObject_Z* capture = captureHandle.Get())
        capture->Mark();
    return true;
}

void CameraEngine_Z::Activated()
{
    Manipulator_Z::Activated();
    Renderer_Z* renderer = gData.renderer;
    if (renderer != nullptr && viewportIndex >= 0 && viewportIndex < Renderer_Z::kViewportCount)
        Camera_Z::UpdateProjection(renderer->GetViewport(viewportIndex));
}

void CameraEngine_Z::OnMessage(int32_t, float)
{
}

void CameraEngine_Z::Hook()
{
}

void CameraEngine_Z::InitCapture()
{
}

void CameraEngine_Z::CaptureUpdate(float)
{
}

void CameraEngine_Z::EndCapture()
{
}

void CameraEngine_Z::SetCaptureParam(int32_t, float)
{
}

void CameraEngine_Z::StartCapture(int32_t)
{
}

bool CameraEngine_Z::ComputeParticlePlacement(const Node_Z& cameraNode, const Camera_Z& camera, Vec3f& position,
                                              Quat& rotation)
{
    // The direction to the top middle of the view: the agents (rain, snow) start above what the
    // camera shows, a few units past its near plane.
    const Vec3f v(0.0f, camera.GetFrustum().tangentY, 1.0f);
    const float d = camera.GetNear() + kParticleDepth;
    const float k = AbsF(d) / (d * v.z);
    const Vec3f local(k * v.x, k * v.y, d + k * v.z);
    const Mat4x4& m = cameraNode.GetWorldMatrix();
    position = Mat4x4::TransformPoint(local, m);
    position.y += kParticleRise;
    Vec3f toCamera = m.Translation() - position;
    if (!toCamera.SetLength(1.0f))
        return false;
    const Quat upsideDown = Quat::FromAxisAngle(Vec3f(0.0f, 0.0f, 1.0f), kPiF);
    const Quat facing = Quat::FromAxisAngle(Vec3f(0.0f, -1.0f, 0.0f), ATan2F(toCamera.x, toCamera.z));
    rotation = Quat::Mul(upsideDown, facing);
    return true;
}

void CameraEngine_Z::PostUpdate(float dt)
{
    if (dt == 0.0f)
        return;
    const Node_Z* node = ViewportCameraNode(viewportIndex);
    const auto* camera = node != nullptr ? dynamic_cast<const Camera_Z*>(node->object) : nullptr;
    if (camera == nullptr)
        return;
    const auto* carrier = dynamic_cast<const CameraParticleCarrier*>(node->ownerHandle.Get());
    Vec3f position;
    Quat rotation;
    if (!ComputeParticlePlacement(*node, *camera, position, rotation) || carrier == nullptr)
        return;
    for (Handle_Z agent : carrier->GetAttachedParticleAgents())
        PlaceAgent(agent, position, rotation);
}
