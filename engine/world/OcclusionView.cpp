#include "engine/world/OcclusionView.h"

#include "engine/maths/Mat4x4.h"
#include "engine/world/Camera_Z.h"

OcclusionView OcclusionView::FromCamera(const Camera_Z& camera)
{
    OcclusionView view;
    view.eye = camera.GetEyePosition();
    view.lookAt = camera.GetTargetPoint();
    view.farLimit = camera.GetFarLimit();
    view.viewDirectionY = camera.GetViewDirection().y;
    // The corners are taken out to the far limit, not to the far distance that the last pass
    // shortened, so that the outline does not shrink from frame to frame.
    const ViewVolume& volume = camera.GetFrustum();
    const float a = volume.tangentX;
    const float b = volume.tangentY;
    const Vec3f directions[4] = {{-a, b, 1.0f}, {-a, -b, 1.0f}, {a, -b, 1.0f}, {a, b, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const Vec3f d = Mat4x4::RotateVector(directions[i], volume.matrix);
        view.corners[i] = volume.eye + d * camera.GetNear();
        view.corners[i + 4] = volume.eye + d * view.farLimit;
    }
    return view;
}
