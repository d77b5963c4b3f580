/*
 * Tests a sphere against the current viewport by moving its centre into camera space and comparing
 * it with the plane of the eye and four side planes. A missing renderer, viewport, camera or
 * projection scale answers true, so a caller that skips unseen things skips nothing then.
 */
#include "engine/scene/BodyViewTest.h"

#include "engine/kernel/Globals.h"
#include "engine/render/FrustumTests.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"

bool IsSphereInCurrentView(const Sphere& sphere)
{
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr)
        return true;
    const int32_t index = renderer->GetCurrentViewportIndex();
    if (index < 0 || index >= Renderer_Z::kViewportCount)
        return true;
    const Viewport_Z& viewport = renderer->GetViewport(index);
    const auto* camera = dynamic_cast<const Node_Z*>(viewport.camera.Get());
    const float tangentX = viewport.projection[Viewport_Z::kScreenScaleX];
    const float tangentY = viewport.projection[Viewport_Z::kScreenScaleY];
    if (camera == nullptr || tangentX <= 0.0f || tangentY <= 0.0f)
        return true;
    // View space looks down +z from the camera node.
    const Vec3f offset = sphere.centre - camera->GetWorldMatrix().Translation();
    const Vec3f local = Quat::RotateVector(camera->worldRotation.Conjugate(), offset);
    if (local.z < -sphere.radius)
        return false;
    Vec3f sides[4];
    ViewSideNormals(tangentX, tangentY, sides);
    // The normals need not have unit length, so the radius is scaled instead: with a normal of
    // length 2 and a radius of 3, the sphere is outside below -6.
    for (const Vec3f& side : sides)
        if (Vec3f::Dot(side, local) < -sphere.radius * side.Length())
            return false;
    return true;
}
