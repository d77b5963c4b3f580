/*
 * Draws a preview as an inset with its own projection, view and rectangle, then hands the
 * renderer's matrices back. The rectangle and scales come from GetPreviewRect, the objects from
 * the base class's Draw, which runs between saving and restoring the state.
 */
#include "engine/play/InGameObjectsPc_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"

namespace {

/// The inset's clear: depth and stencil only, so the preview lies over what is drawn under it.
constexpr uint32_t kInsetClearFlags = 0x1 | 0x4;
constexpr uint8_t kInsetViewMode = 2;
constexpr uint32_t kInsetMatrixChanges = 4;

} // namespace

Mat4x4 InGameObjectsPc_Z::InsetProjection(float xScale, float yScale, float nearDistance, float farDistance)
{
    // With near 1 and far 5, q is 1.25 and the offset -1.25: depth 1 gives 0, and depth 5 gives 5,
    // which is 1 after the division by w. Near and far must differ, and neither scale may be 0.
    const float q = farDistance / (farDistance - nearDistance);
    Mat4x4 p;
    p.m[0][0] = 1.0f / xScale;
    p.m[1][1] = 1.0f / yScale;
    p.m[2][2] = q;
    p.m[2][3] = 1.0f;
    p.m[3][2] = -nearDistance * q;
    return p;
}

void InGameObjectsPc_Z::Draw(Viewport_Z& viewport)
{
    Renderer_Z* renderer = gData.renderer;
    auto* cameraObject = dynamic_cast<Camera_Z*>(GetCamera().Get());
    auto* cameraNode = dynamic_cast<Node_Z*>(GetCameraNode().Get());
    if (!IsShown() || renderer == nullptr || cameraObject == nullptr || cameraNode == nullptr)
        return;
    PreviewRect inset;
    // A refused rectangle leaves before anything is saved or changed on the renderer.
    if (!GetPreviewRect(viewport, inset))
        return;
    const Renderer_Z::MatrixState saved = renderer->SaveMatrixState();
    auto* rootNode = dynamic_cast<Node_Z*>(GetRoot().Get());
    Vec3f rootPosition;
    if (rootNode != nullptr) {
        rootNode->Invalidate();
        // Updated before its translation is read; without a root the default position is used.
        rootNode->Update();
        rootPosition = rootNode->GetWorldMatrix().Translation();
    }
    // s1 is the horizontal scale and s0 the vertical one, hence the order.
    renderer->SetProjection(InsetProjection(inset.s1, inset.s0, cameraObject->GetNear(), cameraObject->GetFar()));
    cameraNode->Update();
    const int32_t buffer = gData.matrixBuffer1 != nullptr ? gData.matrixBuffer1->GetBufferIndex() : 0;
    cameraObject->ApplyToNode(*cameraNode, buffer);
    renderer->SetViewMatrix(cameraObject->GetInverseMatrix(buffer), rootPosition);
    renderer->SetViewportRect(inset.x, inset.y, inset.width, inset.height);
    const Float4 black{0.0f, 0.0f, 0.0f, 1.0f};
    renderer->QueueClear(inset.x, inset.y, inset.width, inset.height, &black, 1.0f, 0, kInsetClearFlags);
    renderer->viewMode = kInsetViewMode;
    // Kept aside so that the preview's option byte lasts only for the base draw.
    const uint8_t option = renderer->renderOption;
    renderer->renderOption = renderOption;
    InGameObjects_Z::Draw(viewport);
    renderer->renderOption = option;
    renderer->RestoreMatrixState(saved);
    renderer->matrixChanges += kInsetMatrixChanges;
}
