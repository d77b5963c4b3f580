/*
 * Holds a preview's camera, daylight and object list, and draws the objects outside the main
 * scene. The constructor makes the camera and its node; SetRoot and CollectObjects must then
 * supply the tree, as Draw goes through the collected handles and does not search the root itself.
 * Draw lends its camera to the viewport, gathers the omni lights, draws each object through one
 * shared context and gives the viewport its own camera back.
 */
#include "engine/play/InGameObjects_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/play/PlayHandles.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/Omni_Z.h"
#include "engine/world/SystemDatas_Z.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kCameraNear = 0.1f;
constexpr float kCameraFar = 20.0f;
// The aspect at which the display correction in GetPreviewRect is 1.
constexpr float kReferenceAspect = 4.0f / 3.0f;

// Colours are scaled by kLightScale here, while the daylight record keeps them unscaled for
// DrawGarage.
void SetLight(LightData_Z& light, const Vec3f& direction, const Vec3f& colour)
{
    light.direction = direction;
    light.colour[0] = colour.x * InGameObjects_Z::kLightScale;
    light.colour[1] = colour.y * InGameObjects_Z::kLightScale;
    light.colour[2] = colour.z * InGameObjects_Z::kLightScale;
}

} // namespace

InGameObjects_Z::InGameObjects_Z()
{
    ClassManager_Z* classes = gData.classManager;
    // Without a class manager both camera handles stay empty, and Draw then returns at its first
    // test.
    if (classes != nullptr) {
        cameraNode = classes->NewObject(NameKeyOf("Node_Z"), NameKeyOf("InGameCameraNode"));
        camera = classes->NewObject(NameKeyOf("Camera_Z"), NameKeyOf("InGameCamera"));
        auto* cameraObject = dynamic_cast<Camera_Z*>(camera.Get());
        if (cameraObject != nullptr) {
            cameraObject->SetNear(kCameraNear);
            cameraObject->SetFarAndLimit(kCameraFar);
            if (Node_Z* node = NodeOf(cameraNode))
                node->SetObject(cameraObject);
        }
    }
    SetTimeOfDay(kDefaultTimeOfDay);
}

InGameObjects_Z::~InGameObjects_Z()
{
    // With the renderer already gone, leaving the draw list is skipped.
    if (gData.renderer != nullptr)
        Deactivate();
}

void InGameObjects_Z::Init()
{
    ManipulatorDraw_Z::Init();
    // Set after the base Init, so that this group is the one that stands.
    SetGroup(kGroupSceneDraw);
}

bool InGameObjects_Z::Mark()
{
    // When the base declines, none of the handles below are marked either.
    if (!ManipulatorDraw_Z::Mark())
        return false;
    MarkIfLive(root);
    MarkIfLive(environment);
    for (Handle_Z omni : omnis)
        MarkIfLive(omni);
    MarkIfLive(cameraNode);
    return true;
}

// All four handles are replaced together; an empty one removes what was there.
void InGameObjects_Z::SetHandles(Handle_Z environmentMaterial, Handle_Z omni0, Handle_Z omni1, Handle_Z omni2)
{
    environment = environmentMaterial;
    omnis[0] = omni0;
    omnis[1] = omni1;
    omnis[2] = omni2;
}

void InGameObjects_Z::SetRoot(Handle_Z node)
{
    root = node;
    // The root's own transform is reset, so whatever it had before is lost. An empty handle just
    // clears the root.
    if (Node_Z* rootNode = NodeOf(node)) {
        rootNode->SetLocalPosition(Vec3f());
        rootNode->SetLocalRotation(Quat());
        rootNode->SetLocalScale(1.0f);
        rootNode->Invalidate();
    }
}

void InGameObjects_Z::CollectObjects()
{
    // The list is a snapshot: it is emptied first, and nodes added to the tree later are not in it
    // until the next call.
    objects.Clear();
    if (Node_Z* rootNode = NodeOf(root))
        rootNode->CollectHandles(objects, false);
}

void InGameObjects_Z::SetTimeOfDay(float seconds)
{
    daylight = EvaluateDefaultDaylight(seconds, 0.0f);
    SetLight(sunLight, daylight.sunDirection, daylight.sunColour);
    SetLight(skyLight, daylight.skyDirection, daylight.skyColour);
}

// Turns the rectangle, given as fractions of the viewport, into pixels and works out the
// projection scales. It also stores fov, aspect, tanHalfFov and scales in the object, so values
// written to scales from outside last only until the next accepted rectangle.
bool InGameObjects_Z::GetPreviewRect(const Viewport_Z& viewport, PreviewRect& out)
{
    const float x = rect[0];
    const float y = rect[1];
    const float width = rect[2];
    const float height = rect[3];
    // A rectangle that reaches outside the viewport is refused, with out and the stored values
    // untouched.
    if (x + width > 1.0f || y + height > 1.0f || x < 0.0f || y < 0.0f)
        return false;
    const auto vw = static_cast<float>(viewport.width);
    const auto vh = static_cast<float>(viewport.height);
    out.x = viewport.x + TruncToInt(vw * x);
    out.y = viewport.y + TruncToInt(vh * y);
    // In an 800 by 600 viewport, the fractions 0.5, 0.25, 0.5, 0.5 give x 400, y 150, width 400
    // and height 300, plus the viewport's origin. At least one pixel is kept, so the ratio below
    // never divides by zero.
    out.width = std::max(TruncToInt(vw * width), 1);
    out.height = std::max(TruncToInt(vh * height), 1);

    const auto* cameraObject = dynamic_cast<const Camera_Z*>(camera.Get());
    fov = cameraObject != nullptr ? cameraObject->GetFov() : Camera_Z::kDefaultFov;
    const float t = std::tan(fov * 0.5f);
    const auto pw = static_cast<float>(out.width);
    const auto ph = static_cast<float>(out.height);
    // For 400 by 300 pixels this is 4 / 3 * 0.75 = 1, so a 4:3 inset has aspect 1.
    const float a = pw / ph * 0.75f;
    const float p = pw / (2.0f * t);
    const float displayAspect = gData.renderer != nullptr ? gData.renderer->displayAspect : kReferenceAspect;
    // A 16:9 display gives 4 / 3, which corrects the scales for a display wider than 4:3.
    const float r = displayAspect / kReferenceAspect;
    // With a = 1, t = 0.5 and r = 1, the wide case gives s1 = 0.5, s0 = 0.375 and both s2 and s3 =
    // 400. A square inset takes the other branch, where r corrects the vertical scale instead of
    // the horizontal one.
    if (out.width > out.height) {
        out.s1 = a * t * r;
        out.s0 = 0.75f * t;
        out.s3 = p / (r * a);
        out.s2 = p / a;
    } else {
        out.s1 = 2.0f * a * t;
        out.s0 = 0.75f * t * r;
        out.s3 = p / (2.0f * a);
        out.s2 = p * r / (2.0f * a);
    }
    scales[0] = out.s0;
    scales[1] = out.s1;
    scales[2] = out.s2;
    scales[3] = out.s3;
    aspect = a;
    tanHalfFov = t;
    return true;
}

// The garage: the daylight goes to the shaders and the garage's cube map lights the paint.
void InGameObjects_Z::DrawGarage(Renderer_Z& renderer)
{
    auto& packet = renderer.AllocPacketAs<ScatterConstant_Z>(PacketType::Scatter);
    const Vec3f values[] = {daylight.sunDirection, daylight.sunColour, daylight.sunAmbient, daylight.skyColour,
                            daylight.skyDirection};
    // Cleared first, so a register not filled below holds zero.
    for (Float4& reg : packet.reg)
        reg = {0.0f, 0.0f, 0.0f, 0.0f};
    // The order of values is the register order. Only register 1, the sun's colour, uses its
    // fourth component, for the sun's intensity.
    for (int i = 0; i < 5; ++i)
        packet.reg[i] = {values[i].x, values[i].y, values[i].z, i == 1 ? daylight.sunIntensity : 0.0f};

    Bitmap_Z* cube = nullptr;
    Bitmap_Z* fallback = nullptr;
    if (const SystemDatas_Z* system = gData.systemDatas) {
        if (const auto* garage = dynamic_cast<const Material_Z*>(system->FindMaterial(NameKeyOf("CUBEMAP_GARAGE")).Get()))
            cube = garage->GetLayerBitmap(0);
        fallback = dynamic_cast<Bitmap_Z*>(system->BlackTexture.Get());
    }
    // Both stages are set even when a lookup failed, in which case the texture passed is null.
    renderer.SetTexture(cube, kCubeStage);
    renderer.SetTexture(fallback, kLightBufferStage);
}

void InGameObjects_Z::GatherOmniLights()
{
    omniRecordCount = 0;
    for (Handle_Z handle : omnis) {
        const Node_Z* node = NodeOf(handle);
        const auto* omni = node != nullptr ? dynamic_cast<const Omni_Z*>(node->object) : nullptr;
        if (omni == nullptr)
            continue;
        // Records are packed: if only the first and third handles lead to an omni light, they fill
        // records 0 and 1.
        OmniRecord& record = omniRecords[omniRecordCount++];
        record.position = node->GetWorldMatrix().Translation();
        // Intensity is multiplied into the colour, and the range is kept squared: a range of 3 is
        // stored as 9.
        record.colour = Vec3f(omni->colour[0], omni->colour[1], omni->colour[2]) * omni->intensity;
        record.rangeSquared = omni->range * omni->range;
    }
}

// Each object places its bounds on its node and draws itself with the preview's context, at its
// exact distance from the preview's camera.
void InGameObjects_Z::DrawObjects()
{
    drawnCount = 0;
    context.distanceFlags = DrawContext::kExactDistance;
    if (const Node_Z* eye = NodeOf(cameraNode)) {
        const Vec3f p = eye->GetWorldMatrix().Translation();
        context.cameraPosition = {p.x, p.y, p.z, 1.0f};
    }
    for (Handle_Z handle : objects) {
        Node_Z* node = NodeOf(handle);
        // Handles collected earlier may no longer resolve, and a hidden flag set since then counts
        // at once, without a new collection.
        if (node == nullptr || node->object == nullptr || (node->GetFlags() & Node_Z::kHidden) != 0)
            continue;
        NodeObject_Z::BindObject(*node->object, *node, node->datas);
        context.currentNode = node;
        // The context is shared by all objects, so the alpha is set again for each one; otherwise
        // a change made by one draw would reach the next.
        context.drawAlpha = 1.0f;
        node->object->Draw(context, node->datas);
        ++drawnCount;
    }
}

void InGameObjects_Z::Draw(Viewport_Z& viewport)
{
    Renderer_Z* renderer = gData.renderer;
    Node_Z* node = NodeOf(cameraNode);
    auto* cameraObject = dynamic_cast<Camera_Z*>(camera.Get());
    if (!IsShown() || renderer == nullptr || node == nullptr || cameraObject == nullptr)
        return;
    // Started afresh for every draw, so nothing carries over from the last frame.
    context = DrawContext{};
    context.viewportIndex = viewportIndex;
    node->Update();
    const int32_t buffer = gData.matrixBuffer1 != nullptr ? gData.matrixBuffer1->GetBufferIndex() : 0;
    cameraObject->ApplyToNode(*node, buffer);
    const Handle_Z viewportCamera = viewport.camera;
    // UpdateProjection takes the viewport, so the preview's camera stands in until the drawing is
    // done. A return added before the last line would leave the viewport with the wrong camera.
    viewport.camera = cameraNode;
    Camera_Z::UpdateProjection(viewport);
    if (mode == kModeGarage)
        DrawGarage(*renderer);
    GatherOmniLights();
    if (Node_Z* rootNode = NodeOf(root))
        rootNode->Update();
    DrawObjects();
    viewport.camera = viewportCamera;
}
