/*
 * Draws a world for one viewport. Draw fills the context, draws the environment, sets the
 * lighting, calls Render unless the world is hidden, and ends with the debug lists. Render
 * collects the visible candidates once into the frame list, then picks the passes by pipeline and
 * viewport flags; the passes that call DrawScene share that list and differ by the pass flags and
 * matrices in the context. The context and the renderer's draw state are shared by all steps, so a
 * step that changes them for its own use has to put them back for the next one.
 */
#include "engine/world/World_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/FrustumTests.h"
#include "engine/render/LightGathering.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/NodeFrustumTest.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/PrefetchNodeLod.h"
#include "engine/scene/VisibleList.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/SeadVisibility.h"
#include "engine/world/SpotShadows.h"
#include "engine/world/SystemDatas_Z.h"
#include "engine/world/Warp_Z.h"
#include "engine/world/WorldDrawContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace world_draw;

namespace {

// Tracked nodes out of view but closer than 2000 units prepare their level of detail; one at
// the camera position itself does not.
constexpr float kPrefetchMinDistanceSq = 1e-6f;
// This is 2000 squared, as distances are compared squared and a root is taken only for nodes
// within range.
constexpr float kPrefetchMaxDistanceSq = 4000000.0f;
constexpr float kPrefetchFadeFloor = -50.0f;
// The scene's draws are numbered 40, and the number goes to 60 once the scene is done.
constexpr uint8_t kScenePass = 40;
constexpr uint8_t kAfterScenePass = 60;
constexpr uint8_t kSceneSubPass = 16;
// The three stages belong to the advanced pipeline's scene pass. The light buffer and atlas stages
// are emptied again after use, and the cube stage is emptied before the cube is redrawn.
constexpr int kLightBufferStage = 6;
constexpr int kCubeStage = 5;
constexpr int kShadowAtlasStage = 4;
constexpr uint8_t kPlainMode = 6;
constexpr uint8_t kShadowMode = 7;

Bitmap_Z* BitmapOf(Handle_Z handle)
{
    return dynamic_cast<Bitmap_Z*>(handle.Get());
}

Vec3f PositionOf(const DrawContext& context)
{
    return {context.cameraPosition.x, context.cameraPosition.y, context.cameraPosition.z};
}

bool IsMainPass(const DrawContext& context)
{
    // Pass flags of 0 count as a main pass. Several side effects, such as shadow volumes and
    // prefetching, hang on this test so that the shadow and cube views do not repeat them.
    return (context.passFlags & (DrawContext::kPassShadow | DrawContext::kPassCube)) == 0;
}

// The finer box test: the object's bounding sphere as a cube in its own space, through the
// world-view matrix.
bool PassesBoxTest(DrawContext& context, const Object_Z& object)
{
    ViewBox box;
    const Mat4x4& m = context.worldViewMatrix;
    box.centre = Mat4x4::TransformPoint(Vec3f(object.bounds[0], object.bounds[1], object.bounds[2]), m);
    for (int i = 0; i < 3; ++i) {
        // The length of a matrix row is the scale along that axis. A row of (0, 3, 0) with a
        // bounding radius of 2 gives the axis (0, 1, 0) and a half size of 6. A row of almost no
        // length is kept as it is, to avoid dividing by zero.
        const Vec3f axis = m.Row(i);
        const float length = axis.Length();
        box.axes[i] = length > kNearZero ? axis / length : axis;
        box.halfSizes[i] = object.bounds[3] * length;
    }
    uint32_t bits = 0;
    if (!BoxInFrustum(box, context.camera->frustum, bits))
        return false;
    // When none of the low three bits is set, the clip bits that the sphere test left are dropped,
    // so the draw that follows sees 0.
    if ((bits & 0x7) == 0)
        context.clipBits = 0;
    return true;
}

// The node's light data as the object lighting reads it: the light travels against the data's
// direction, its second colour is the ambient light. Without light data the objects keep the
// frame's default light.
void SetLightEnvironment(DrawContext& context, const LightData_Z* light)
{
    // Without light data the old values stay in lightEnvironment, so a reader has to look at this
    // flag first.
    context.hasLightEnvironment = light != nullptr ? 1 : 0;
    if (light == nullptr)
        return;
    LightEnvironment& environment = context.lightEnvironment;
    environment.sunDirection = light->direction * -1.0f;
    environment.sunColour = {light->colour[0], light->colour[1], light->colour[2]};
    environment.ambientColour = light->position;
    environment.extra = 0.0f;
    environment.flags = light->lightFlags;
}

void ChooseLights(DrawContext& context, const Node_Z& node)
{
    // In such a pass the lights already selected in the context stay in force for each node.
    if ((context.passFlags & DrawContext::kPassNoDefaultLight) != 0)
        return;
    context.lightSelection[0] = node.lightData;
    context.lightSelection[1] = node.fogData != nullptr ? node.fogData : context.fallbackLight;
    // The cast gives null for a missing light and for one of another class; both then count as a
    // node without light data.
    SetLightEnvironment(context, dynamic_cast<const LightData_Z*>(node.lightData));
}

// The context's lights as the object sees them: its node's inverse world matrix, rotation and
// scale, its bounding sphere as a cube in its own space. Every group counts.
void GatherLightsOf(DrawContext& context, const Node_Z& node, const Object_Z& object)
{
    const Mat4x4& world = node.GetWorldMatrix();
    // Cleared so that a light left pending by the previous object does not carry over to this one.
    context.pendingLight = 0;
    context.objectInverseWorld = Mat4x4::Invert(world);
    context.objectRotation = Quat::FromMatrix(world);
    // Measured on the first axis alone, which presumes a uniform scale: a first row of (2, 0, 0)
    // gives 2 whatever the other rows hold.
    context.objectScale = world.Row(0).Length();
    context.objectFlags = object.flags;
    context.excludedGroups = 0;
    ObjectBounds bounds;
    bounds.centre = {object.bounds[0], object.bounds[1], object.bounds[2]};
    bounds.halfSizes[0] = bounds.halfSizes[1] = bounds.halfSizes[2] = object.bounds[3];
    GatherMeshLights(context, bounds, false, 0xffffffffu);
}

// The object's stencil shadow volume, queued after the object itself for the shadow-volume pass,
// which darkens what the volumes enclose. What the volume draw sets of the draw state (its kind,
// states, material, packets and distance) is put back for the objects that follow.
void CastShadowVolume(DrawContext& context, Object_Z& object, ObjectDatas_Z* datas)
{
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr)
        return;
    const DrawState saved = renderer->GetDrawState();
    // The distance is a member of the renderer, outside the DrawState copied above, so it needs
    // its own save.
    const float distance = renderer->drawDistance;
    object.DrawShadowVolume(context, datas);
    renderer->GetDrawState() = saved;
    renderer->drawDistance = distance;
}

// One node of the scene pass, its world-view matrix, view sphere and clip bits already in the
// context. Draws through the object (flag 0x20), in a main pass with its shadow volume, or else
// through its display record (0x100).
void DrawNodeInContext(DrawContext& context, Node_Z& node, uint32_t hiddenMask)
{
    Object_Z* object = node.object;
    ObjectDatas_Z* datas = node.datas;
    // A display record that carries a hidden flag suppresses the node even when its object would
    // draw itself.
    if (datas != nullptr && (datas->GetFlags() & hiddenMask) != 0)
        return;
    const bool throughObject = object != nullptr && (object->flags & kObjectDrawsItself) != 0;
    // The object has precedence: the record draws only when there is no object or the object lacks
    // its flag, so a node is not drawn twice.
    const bool throughRecord =
        !throughObject && datas != nullptr && (datas->GetFlags() & ObjectDatas_Z::kFlagDrawsItself) != 0;
    if (!throughObject && !throughRecord)
        return;
    context.currentNode = &node;
    // The costlier box test is kept for objects that ask for it and whose clip bits are not 0. At
    // 0, as DrawScene sets for camera nodes, it is skipped. A failed test returns before the node
    // is marked as drawn.
    if (context.clipBits != 0 && object != nullptr && (object->flags & kObjectBoxTest) != 0 && IsMainPass(context) &&
        !PassesBoxTest(context, *object))
        return;
    context.lightWeight = 1.0f;
    ChooseLights(context, node);
    if (throughObject) {
        if ((context.passFlags & DrawContext::kPassNoObjectLights) == 0 && context.pointLightCount > 0) {
            // Such a node still draws, but with no pending light and without gathering any of the
            // point lights.
            if ((node.flags & kNodeLitElsewhere) != 0)
                context.pendingLight = 0;
            else
                GatherLightsOf(context, node, *object);
        }
        object->Draw(context, datas);
        if (IsMainPass(context))
            CastShadowVolume(context, *object, datas);
    } else {
        datas->HookA(context);
    }
    // Reached only after a draw, so the flag tells nodes that were drawn from those that were
    // merely candidates.
    if ((context.passFlags & DrawContext::kPassNoDrawnMark) == 0)
        node.flags |= kNodeDrawnThisFrame;
}

void PlaceInView(DrawContext& context, Node_Z& node, const Sphere& sphere, uint32_t clipBits)
{
    context.clipBits = clipBits;
    context.currentNode = &node;
    // The world matrix comes first in the product, as vectors are rows here and the translation
    // sits in row 3.
    context.worldViewMatrix = Mat4x4::Mul(node.GetWorldMatrix(), context.viewMatrix);
    // The sphere is already in world space, so the view matrix alone places it. Its radius is
    // kept, which holds as long as the view matrix does not scale.
    context.viewSphere = {Mat4x4::TransformPoint(sphere.centre, context.viewMatrix), sphere.radius};
    // The objects sort by the view depth of their node.
    context.distanceTerms[0] = context.worldViewMatrix.m[3][2];
    context.distanceTerms[1] = 0.0f;
}

// An entry out of view tells its display record the level its object chose.
void ShowLevelOutOfView(DrawContext& context, const VisibleEntry& entry)
{
    if (entry.datas == nullptr || entry.object == nullptr || entry.node->worldMatrix == nullptr)
        return;
    const Vec3f forward = context.camera->frustum.direction;
    // The signed distance of the centre along the view direction. Looking along (0, 0, 1) from z =
    // 10, a centre at z = 4 gives -6, which is behind the camera.
    const float depth = Vec3f::Dot(forward, entry.sphere.centre) - Vec3f::Dot(forward, PositionOf(context));
    context.currentNode = entry.node;
    // Both values start at -1, so QueryB is called only when ComputeDrawFade has left a level and
    // a second value of 0 or more.
    int32_t level = -1;
    float second = -1.0f;
    const float factor = entry.object->ComputeDrawFade(context, entry.datas, level, second);
    // For an entry behind the camera the factor is doubled: 0.5 is passed on as 1.0.
    if (level >= 0 && second >= 0.0f)
        entry.datas->QueryB(level, second, depth < 0.0f ? 2.0f * factor : factor);
}

bool ShouldPrefetch(const Node_Z& node, float distanceSq, const DrawContext& context)
{
    if (node.object == nullptr || distanceSq <= kPrefetchMinDistanceSq || distanceSq >= kPrefetchMaxDistanceSq)
        return false;
    const float fade = node.object->fadeDistance;
    // A fade distance of 0 skips the fade test, so nearness alone decides. Otherwise the fade may
    // be negative and still pass, as long as it stays above -50.
    if (fade == 0.0f)
        return true;
    return Object_Z::DistanceFade(fade, 0.0f, 0.0f, 1.0f, context.lodFactor, std::sqrt(distanceSq), 1.0f) >
           kPrefetchFadeFloor;
}

std::vector<int32_t>& OffViewScratch()
{
    // Allocated once at the visible list's full capacity, so a frame's indices can be written
    // without growing it. Old indices stay behind, which is why DrawScene keeps its own count. The
    // next DrawScene overwrites the contents.
    static std::vector<int32_t> scratch(VisibleList::kCapacity);
    return scratch;
}

// Projects a view-space point with the viewport's focal length and centre.
void DrawDebugText3D(Renderer_Z& renderer, const DrawContext& context, const Vec3f& point, const char* text,
                     const float (&colour)[4], uint8_t font)
{
    const Viewport_Z* viewport = context.viewport;
    // A point at or behind the camera is dropped, which also keeps the division by z from reaching
    // zero.
    if (viewport == nullptr || point.z <= kNearZero)
        return;
    const float focal = viewport->projection[Viewport_Z::kFocal];
    // Screen y grows downwards, hence the minus. With a focal length of 500 and a centre of (320,
    // 240), the point (1, 2, 10) lands at (370, 140).
    const Vec2f screen(viewport->centreX + focal * point.x / point.z, viewport->centreY - focal * point.y / point.z);
    renderer.DrawString(screen, text, {colour[0], colour[1], colour[2], colour[3]}, 0.0f, 1.0f, font);
}

} // namespace

void World_Z::Draw(DrawContext& context)
{
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr)
        return;
    PrepareContext(context, *renderer, *this);
    const bool hidden = (flags & kFlagHidden) != 0;
    if (!hidden) {
        renderer->sceneStateBytes[0] = 0;
        renderer->sceneStateBytes[1] = 0;
        // The environment is drawn with the camera position at the origin. The real position is
        // written after it, and stays at the origin when there is no camera node with a world
        // matrix.
        context.cameraPosition = {0.0f, 0.0f, 0.0f, 1.0f};
        DrawEnvironment(context);
        if (context.cameraNode != nullptr && context.cameraNode->worldMatrix != nullptr) {
            const Vec3f p = context.cameraNode->GetWorldMatrix().Translation();
            context.cameraPosition = {p.x, p.y, p.z, 1.0f};
        }
        if (context.camera != nullptr) {
            context.viewMatrix = context.camera->GetInverseMatrix(CurrentBuffer());
            context.view = &context.camera->GetFrustum();
        }
        context.lightSelection[0] = nullptr;
        context.lightSelection[1] = nullptr;
        if (const SystemDatas_Z* system = gData.systemDatas) {
            context.overrideMaterial = system->optionalMaterial;
            context.placeholderNode = system->streamingInterrogation;
        }
        renderer->sceneStateBytes[1] = 1;
    }
    // Runs for a hidden world too, so the generated terrain is still updated.
    SetUpLighting(context);
    if (!hidden)
        Render(context);
    DrawDebugLists(context);
}

void World_Z::DrawEnvironment(DrawContext& context)
{
    if (auto* warp = dynamic_cast<Warp_Z*>(resources.warp.Get()))
        warp->Draw(context);
}

void World_Z::SetUpLighting(DrawContext& context)
{
    // A world with generated terrain lights itself and returns here; the system data's default
    // lights serve the others.
    if (auto* root = dynamic_cast<GenWorld_Z*>(resources.generatedWorld.Get())) {
        if (context.viewport != nullptr)
            Camera_Z::UpdateProjection(*context.viewport);
        root->Update(context);
        root->SetLighting(context);
        return;
    }
    context.lightSelection[0] = nullptr;
    if (const SystemDatas_Z* system = gData.systemDatas) {
        context.lightObject = system->DefaultSunLight.Get();
        context.skyLight = system->DefaultSkyLight.Get();
        context.thirdLight = system->DefaultSunLight.Get();
    }
    gData.renderer->SetDefaultLighting(context);
}

void World_Z::DrawDebugLists(DrawContext& context)
{
    Renderer_Z& renderer = *gData.renderer;
    // Taken from the camera because Draw skips filling context.viewMatrix for a hidden world,
    // whose debug lists are drawn all the same.
    const Mat4x4 view = context.camera != nullptr ? context.camera->GetInverseMatrix(CurrentBuffer()) : context.viewMatrix;
    for (const DebugLineRecord& line : drawState.debugLines) {
        const Float4 colour{line.colour[0], line.colour[1], line.colour[2], line.colour[3]};
        renderer.DrawLine3D(Mat4x4::TransformPoint(line.a, view), Mat4x4::TransformPoint(line.b, view), colour,
                            line.flag != 0, 0);
    }
    for (const DebugTriangleRecord& triangle : drawState.debugTriangles) {
        ImmediateVertex vertices[3];
        for (int k = 0; k < 3; ++k) {
            const Vec3f p = Mat4x4::TransformPoint(triangle.points[k], view);
            // The first three values hold the view-space position and values 4 to 7 the colour,
            // which is the same for all three corners.
            vertices[k].values[0] = p.x;
            vertices[k].values[1] = p.y;
            vertices[k].values[2] = p.z;
            for (int c = 0; c < 4; ++c)
                vertices[k].values[4 + c] = triangle.colour[c];
        }
        renderer.DrawTriangle(vertices[0], vertices[1], vertices[2]);
    }
    // One character longer than the record's text, so that a text filling its whole array still
    // gets a closing zero.
    char text[sizeof(DebugText3DRecord::text) + 1];
    for (const DebugText3DRecord& record : drawState.debugTexts3D) {
        std::memcpy(text, record.text, sizeof record.text);
        text[sizeof record.text] = '\0';
        DrawDebugText3D(renderer, context, Mat4x4::TransformPoint(record.position, view), text, record.colour,
                        record.font);
    }
    for (const DebugText2DRecord& record : drawState.debugTexts2D) {
        std::memcpy(text, record.text, sizeof record.text);
        text[sizeof record.text] = '\0';
        const Float4 colour{record.colour[0], record.colour[1], record.colour[2], record.colour[3]};
        renderer.DrawString(Vec2f(record.x, record.y), text, colour, 0.0f, 1.0f, record.font);
    }
}

void World_Z::Render(DrawContext& context)
{
    Renderer_Z& renderer = *gData.renderer;
    // Emptied here and filled once. The shadow, cube and scene passes below read this same list,
    // so it must not be cleared again before they are done.
    VisibleList::Frame().Clear();
    context.pointLightCount = 0;
    if (objectGrid)
        Sead_CollectVisible(*objectGrid, context, ObjectMask(context));
    // Only a world that asks for spot shadows gives up a target switch and a clear for them; a
    // spot light shines all the same.
    if ((flags & kWorldFlagSpotShadows) != 0)
        RenderSpotShadows(*this, context);
    else
        ShineSpotLight(context);
    if (renderer.advancedPipeline == 0) {
        DrawScene(context);
        // The plain pipeline has no light buffer either: its deferred lights add onto the scene.
        DrawLightBufferPass(context, *this);
        return;
    }
    // In the advanced pipeline any mode other than 6 and 7 draws nothing past this point.
    if (renderer.pipelineMode != kPlainMode && renderer.pipelineMode != kShadowMode)
        return;
    const PacketStateBlock& packets = renderer.GetDrawState().packets;
    // Saved before the shadow and cube passes, which put packets of their own in these slots.
    // RenderEnvironmentCube and DrawCubeFace read them back from drawState.
    drawState.savedPackets[0] = packets.Slot(PacketType::Viewport);
    drawState.savedPackets[1] = packets.Slot(PacketType::ShadowMap);
    drawState.savedPackets[2] = packets.Slot(PacketType::View);
    const SystemDatas_Z* system = gData.systemDatas;
    renderer.BindTexture(system != nullptr ? BitmapOf(system->BlackTexture) : nullptr, kLightBufferStage);
    const bool shadows = renderer.pipelineMode == kShadowMode && (context.viewportFlags & DrawContext::kViewportShadows) != 0;
    if (shadows)
        RenderShadowCascades(context);
    // Unbound before the faces are redrawn, so that the cube is not read while it is being drawn
    // into. It is bound again only if the viewport asks for it and the renderer has one.
    renderer.BindTexture(nullptr, kCubeStage);
    if ((context.viewportFlags & DrawContext::kViewportEnvironmentCube) != 0) {
        if (Bitmap_Z* cube = renderer.GetCubeMapBitmap()) {
            RenderEnvironmentCube(context);
            renderer.BindTexture(cube, kCubeStage);
        }
    }
    RunMainPasses(context, renderer);
}

void World_Z::RunMainPasses(DrawContext& context, Renderer_Z& renderer)
{
    renderer.GetDrawState().passValue = kScenePass;
    renderer.subPass = kSceneSubPass;
    renderer.BeginDrawRecord(nullptr, 0);
    // Without the viewport's light buffer flag, the first layer of the system data's black
    // material is used in its place. The texture may stay null, and the stage is then empty.
    Bitmap_Z* lightTexture = nullptr;
    if ((context.viewportFlags & DrawContext::kViewportLightBuffer) != 0) {
        lightTexture = renderer.GetLightBufferBitmap();
    } else if (const SystemDatas_Z* system = gData.systemDatas) {
        if (auto* black = dynamic_cast<Material_Z*>(system->BlackMaterial.Get()))
            lightTexture = black->GetLayerBitmap(0);
    }
    renderer.BindTexture(lightTexture, kLightBufferStage);
    if (renderer.pipelineMode == kShadowMode && (context.viewportFlags & DrawContext::kViewportShadows) != 0) {
        DrawShadowedScene(context);
    } else {
        // Reached in mode 7 as well, when the viewport does not ask for shadows. The scene is then
        // drawn in mode 6, and the mode is put back afterwards.
        const uint8_t mode = renderer.pipelineMode;
        renderer.pipelineMode = kPlainMode;
        renderer.GetDrawState().passValue = kScenePass;
        DrawScene(context);
        renderer.GetDrawState().passValue = kAfterScenePass;
        renderer.pipelineMode = mode;
    }
    // The light buffer leaves its stage before the light buffer pass runs.
    renderer.BindTexture(nullptr, kLightBufferStage);
    DrawLightBufferPass(context, *this);
    if ((renderer.debugFlagByte & Renderer_Z::kDebugCubeOverlay) != 0)
        DrawCubeFaceOverlay();
}

void World_Z::DrawShadowedScene(DrawContext& context)
{
    Renderer_Z& renderer = *gData.renderer;
    Bitmap_Z* atlas = renderer.GetShadowTarget(0);
    renderer.BindTexture(atlas, kShadowAtlasStage);
    auto& packet = renderer.AllocPacketAs<ShadowMatricesConstant_Z>(PacketType::ShadowMatrices);
    // Copies every register but the last, which is written below with the atlas size.
    std::copy(std::begin(drawState.shadowMatrices.reg), std::end(drawState.shadowMatrices.reg) - 1, packet.reg);
    // Without an atlas both sizes are 1, so the reciprocals stay finite. An atlas of 2048 by 1024
    // gives {2048, 1/2048, 1/1024, 1024}.
    const float w = atlas != nullptr ? static_cast<float>(atlas->width) : 1.0f;
    const float h = atlas != nullptr ? static_cast<float>(atlas->height) : 1.0f;
    packet.reg[16] = {w, 1.0f / w, 1.0f / h, h};
    renderer.GetDrawState().passValue = kScenePass;
    DrawScene(context);
    renderer.GetDrawState().passValue = kAfterScenePass;
    renderer.BindTexture(nullptr, kShadowAtlasStage);
    renderer.BeginDrawRecord(nullptr, 0);
}

void World_Z::DrawScene(DrawContext& context)
{
    Camera_Z* camera = context.camera;
    // The two masks test different flags: hiddenMask those of a node's display record, exclusion
    // those of the visible entry or of the node itself.
    const uint32_t hiddenMask = HiddenMask(context);
    const uint32_t exclusion = ExclusionMask(context.passFlags);
    context.lightSelection[0] = nullptr;
    context.lightSelection[1] = nullptr;
    if (auto* root = dynamic_cast<GenWorld_Z*>(resources.generatedWorld.Get()))
        root->Draw(context, nullptr);
    // A cube pass ends with the terrain, and without a camera there is no frustum to test nodes
    // against.
    if ((context.passFlags & DrawContext::kPassCube) != 0 || camera == nullptr)
        return;
    // No light handle is kept on the viewport record yet, so there is no fallback light.
    context.fallbackLight = nullptr;
    const bool mainPass = IsMainPass(context);

    const VisibleList& list = VisibleList::Frame();
    std::vector<int32_t>& offView = OffViewScratch();
    int32_t offViewCount = 0;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const VisibleEntry& entry = list[i];
        if ((entry.flags & exclusion) != 0)
            continue;
        uint32_t clipBits = 0;
        if (!SphereInFrustum(camera->frustum.Main().worldPlanes, entry.sphere, clipBits)) {
            // Only a main pass remembers entries out of view, so the view of a shadow pass does
            // not influence their level of detail.
            if (mainPass)
                offView[offViewCount++] = i;
            continue;
        }
        if (entry.node->worldMatrix == nullptr)
            continue;
        PlaceInView(context, *entry.node, entry.sphere, clipBits);
        DrawNodeInContext(context, *entry.node, hiddenMask);
    }
    // Left until the visible entries are drawn, because this loop also overwrites
    // context.currentNode.
    for (int32_t k = 0; k < offViewCount; ++k)
        ShowLevelOutOfView(context, list[offView[k]]);

    for (const Handle_Z& handle : cameraNodes) {
        auto* node = dynamic_cast<Node_Z*>(handle.Get());
        if (node == nullptr || node->object == nullptr || node->worldMatrix == nullptr || (node->flags & exclusion) != 0)
            continue;
        Sphere viewSphere;
        TransformSphere(context.viewMatrix, node->bounds, viewSphere);
        // Camera nodes are not tested against the frustum. Clip bits of 0 also keep
        // DrawNodeInContext from running the box test on them.
        context.clipBits = 0;
        context.worldViewMatrix = Mat4x4::Mul(node->GetWorldMatrix(), context.viewMatrix);
        context.viewSphere = viewSphere;
        DrawNodeInContext(context, *node, hiddenMask);
    }

    const float savedFar = camera->GetFar();
    // In a main pass tracked nodes are tested with the far distance raised to the camera's limit.
    // The loop below leaves only through continue, so the old distance is restored in every case.
    if (mainPass)
        camera->SetFar(camera->GetFarLimit());
    const Vec3f cameraPosition = PositionOf(context);
    for (const Handle_Z& handle : trackedNodes) {
        auto* node = dynamic_cast<Node_Z*>(handle.Get());
        if (node == nullptr || (node->flags & (exclusion | Node_Z::kHidden)) != 0)
            continue;
        // DrawNodeInContext repeats this test, but without it here a hidden node out of view would
        // still be prefetched.
        if (node->datas != nullptr && (node->datas->GetFlags() & hiddenMask) != 0)
            continue;
        if (ObjectInFrustum(*node, camera->frustum.Main().worldPlanes, context)) {
            DrawNodeInContext(context, *node, hiddenMask);
            continue;
        }
        if (!mainPass)
            continue;
        // Uses the node's bounds and the camera position in world space; the result stays squared,
        // as ShouldPrefetch expects.
        const float distanceSq = (node->bounds.centre - cameraPosition).LengthSq();
        if (ShouldPrefetch(*node, distanceSq, context))
            PrefetchNodeLod(context.cameraPosition, *node, context);
    }
    if (mainPass)
        camera->SetFar(savedFar);
}
