/*
 * Steps the effects once per update and turns them into draw records for each view. Update
 * advances the clock, steps the lists and deletes emitters already marked finished; Draw sorts the
 * main emitters, has the fills write vertices and records, then submits those records pass by
 * pass. The two share the lists, fxClock and the updated flag, and the record sets are indexed by
 * frameSlot. Init makes the quad index buffer when there is a renderer, and the destructor returns
 * buffers only to that same renderer.
 */
#include "game/weather/SpecialEffectsManager_G.h"

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DynamicsSwitches.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/render/DrawContext.h"
#include "engine/render/IndexBuffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/RenderPackets.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "game/agents/GameDebugFlags.h"
#include "game/agents/LocalPlayer.h"
#include "game/items/DecorBreakEffects.h"
#include "game/weather/FxDebugFlags.h"
#include "game/weather/SpecialEffectsBaseEmitter_G.h"
#include "game/weather/SpecialEffectsManagerSlot.h"
#include "game/weather/SpecialEffectsMesh_G.h"
#include "game/weather/SpecialEffectsProjection_G.h"
#include "game/weather/SpecialEffectsUniqueEmitters_G.h"
#include "game/weather/SpecialEffectsRibbonTrail_G.h"
#include "game/weather/SpecialEffectsTank_G.h"
#include "game/weather/SpecialEffectsEmitter_G.h"

#include <algorithm>

namespace {

constexpr int32_t kLayerFirstInMain = 27;
// The two flag words differ in bit 0 alone: 0x1d has it set, 0x1c has it clear. SubmitRecords
// picks between them by a record's stateFlag.
constexpr uint16_t kFlagsLit = 0x1d;
constexpr uint16_t kFlagsPlain = 0x1c;
constexpr uint8_t kShadowStage = 4;
constexpr uint8_t kTargetModeShadows = 7;
constexpr uint8_t kTargetModePlain = 6;
constexpr uint8_t kSceneAfterPass = 40;
constexpr uint8_t kLateSubKind = 3;

// "PauseTheDynamics" and "PauseAllAnimation" both freeze the effects but not their clock.
bool DebugPaused()
{
    return GetDynamicsSwitches().paused != 0 || gGameDebugFlags.pauseAllAnimation != 0;
}

template <class T>
void DeleteAll(DynArray_Z<T*, 8>& list)
{
    // Unlisted before it is deleted: a tank's destructor may take another entry out of the list.
    while (list.GetCount() > 0) {
        // Taking the last entry moves no others, and the count is read again on each pass, so
        // entries removed by a destructor are never visited.
        const uint32_t last = list.GetCount() - 1;
        T* item = list[last];
        list.RemoveAt(last);
        delete item;
    }
    list.Free();
}

template <class T>
void RemoveOwned(DynArray_Z<T*, 8>& list, T* item)
{
    // Compares pointers only, so an item that is not in the list is neither read nor deleted. The
    // entry leaves the list before the delete, and the return keeps the loop from going on over a
    // list that has changed.
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        if (list[i] == item) {
            list.RemoveAt(i);
            delete item;
            return;
        }
    }
}

// A light's direction or colour as a register; pooled packets keep old values, so w is written too.
Float4 FxLightVector(const Vec3f& v)
{
    return {v.x, v.y, v.z, 0.0f};
}

Float4 FxLightVector(const float (&v)[3])
{
    return {v[0], v[1], v[2], 0.0f};
}

// The rigid inverse of a view matrix: the rotation transposed, the translation rotated back.
Mat4x4 RigidInverse(const Mat4x4& m)
{
    // Holds only for a matrix without scale, where the transpose of the rotation is its inverse.
    // The rotation has to be filled in first, since the translation is turned by it: with no
    // rotation and a translation of (0, 0, 5), the result is (0, 0, -5).
    Mat4x4 inverse = Mat4x4::Identity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            inverse.m[r][c] = m.m[c][r];
    inverse.SetTranslation(-Mat4x4::RotateVector(m.Translation(), inverse));
    return inverse;
}

// A prop breaking a decor mesh starts the breaking emitters of the game's manager over its box.
void StartBreakingEmitters(const Vec3f& low, const Vec3f& high, int32_t first, int32_t second)
{
    // The manager is looked up at each call, so the hook may stay installed after a manager has
    // gone; it then does nothing.
    SpecialEffectsManager_G* manager = GetSpecialEffectsManager();
    if (manager != nullptr && manager->uniqueEmitters != nullptr)
        manager->uniqueEmitters->BurstOverBox(low, high, first, second);
}

} // namespace

// One context per frame slot, the same three slots that index setA, setB and setC.
SpecialEffectsManager_G::SpecialEffectsManager_G() : frameContexts(new FxFrameContext[3]) {}

SpecialEffectsManager_G::~SpecialEffectsManager_G()
{
    // It releases its emitters, still in the lists below.
    delete uniqueEmitters;
    DeleteAll(tanks);
    DeleteAll(trailEmitters);
    DeleteAll(emitters);
    DeleteAll(lateEmitters);
    DeleteAll(meshes);
    DeleteAll(projections);
    // The renderer would free its buffers at its own shutdown; giving them back now lets managers
    // come and go under one renderer.
    Renderer_Z* r = renderer != nullptr && renderer == gData.renderer ? renderer : nullptr;
    // r is null when the renderer that made the buffers is no longer the current one. The buffers
    // are then left alone, because calling through the stored pointer could reach a deleted
    // renderer.
    for (int slot = 0; slot < 3; ++slot) {
        for (auto* stream : {&frameContexts[slot].streamA, &frameContexts[slot].streamB})
            for (FxStreamBuffer& b : *stream)
                if (r != nullptr)
                    r->ReleaseVertexBuffer(b.buffer);
    }
    if (r != nullptr) {
        for (FxGeometryPage& page : geometryPages)
            r->ReleaseVertexBuffer(page.buffer);
        if (quadIndexBuffer != nullptr)
            r->ReleaseIndexBuffer(quadIndexBuffer);
    }
    // The record sets are plain memory of the manager, so they are freed whether or not a renderer
    // is left.
    for (int slot = 0; slot < 3; ++slot) {
        setA[slot].Free();
        setB[slot].Free();
        setC[slot].Free();
    }
}

void SpecialEffectsManager_G::Init()
{
    // The console and its menu are both optional; without them the effects run with no commands
    // registered and no menu built.
    if (gData.console != nullptr) {
        RegisterFxCommands(*gData.console);
        if (PopupMenu_Z* menu = gData.console->GetMenu())
            BuildSpecialEffectsMenu(*menu);
    }
    fxClock = 0.0f;
    drawEnabled = 1;
    viewportPassEnabled = 1;
    quadRecordCount = trackRecordCount = firstRecordCount = lateRecordCount = 0;
    nextGeometryId = 0;
    ManipulatorSceneDraw_Z::Init();
    emitters.Clear();
    tanks.Clear();
    // The null test keeps a second Init from making another set over the one the destructor has to
    // delete.
    if (makesUniqueEmitters != 0 && uniqueEmitters == nullptr) {
        uniqueEmitters = new SpecialEffectsUniqueEmitters_G();
        uniqueEmitters->Init(*this);
    }
    // The hook is a plain function pointer shared by the whole program, so it carries no manager;
    // StartBreakingEmitters finds the current one itself.
    DecorBreakEffects::hook = &StartBreakingEmitters;
    if (gData.renderer != nullptr)
        CreateBuffers(*gData.renderer);
}

void SpecialEffectsManager_G::CreateBuffers(Renderer_Z& r)
{
    renderer = &r;
    quadIndexBuffer = r.CreateIndexBuffer(kQuadIndexCount, Renderer_Z::kPooledBufferFlags);
    if (quadIndexBuffer == nullptr)
        return;
    // The lock length is in bytes: 24576 indices of 2 bytes each make 49152.
    auto* indices = static_cast<uint16_t*>(quadIndexBuffer->Lock(0, kQuadIndexCount * 2, 0));
    if (indices == nullptr)
        return;
    // Quad q: two triangles over its four vertices, 4q to 4q + 3.
    for (int32_t q = 0; q < kQuadIndexCount / 6; ++q) {
        // 24576 indices give 4096 quads, so the highest vertex index is 4 * 4095 + 3 = 16383,
        // which fits 16 bits. Quad 1 gets the indices 4, 5, 6 and 5, 6, 7. The two triangles share
        // the edge between the second and third vertices, so corners have to be written row by
        // row, not around the outline.
        const auto base = static_cast<uint16_t>(4 * q);
        const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                  static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                  static_cast<uint16_t>(base + 3)};
        std::copy(std::begin(quad), std::end(quad), indices + 6 * q);
    }
    quadIndexBuffer->Unlock();
}

void SpecialEffectsManager_G::Reinit() {}

void SpecialEffectsManager_G::Update(float dt)
{
    // Counted before the pause test, so anything driven by fxClock keeps moving while the effects
    // are frozen.
    fxClock += dt;
    if (DebugPaused())
        return;
    // Draw fills no streams while this is 0, so nothing is built before the first update that was
    // not paused.
    updated = 1;
    if (uniqueEmitters != nullptr)
        uniqueEmitters->Update(dt);
    for (SpecialEffectsTank_G* tank : tanks)
        tank->Update(dt);
    UpdateEmitterList(emitters, dt);
    UpdateTrailEmitters(dt);
    UpdateEmitterList(lateEmitters, dt);
    for (SpecialEffectsMesh_G* mesh : meshes) {
        // The copy follows the update, so the working data starts each frame from the base as this
        // update left it.
        mesh->Update(dt);
        mesh->CopyBaseToWorking();
    }
    for (SpecialEffectsProjection_G* projection : projections) {
        projection->effectsClock = fxClock;
        projection->Update(dt);
    }
}

void SpecialEffectsManager_G::UpdateEmitterList(DynArray_Z<SpecialEffectsBaseEmitter_G*, 8>& list, float dt)
{
    // A finished emitter goes without an update; the next one takes its index and is visited next.
    uint32_t i = 0;
    // The index advances only when an emitter was updated. With emitters A, B, C and B finished,
    // removing index 1 moves C there, and the same index is used again. An emitter that finishes
    // during its own update stays listed until the next one.
    while (i < list.GetCount()) {
        SpecialEffectsBaseEmitter_G* emitter = list[i];
        emitter->effectsClock = fxClock;
        if (emitter->finished != 0) {
            delete emitter;
            list.RemoveAt(i);
            continue;
        }
        emitter->Update(dt);
        ++i;
    }
}

void SpecialEffectsManager_G::UpdateTrailEmitters(float dt)
{
    uint32_t i = 0;
    while (i < trailEmitters.GetCount()) {
        SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>* emitter = trailEmitters[i];
        emitter->effectsClock = fxClock;
        if (emitter->finished != 0) {
            // The records belong to the emitter, so their geometry has to be unregistered before
            // the delete; afterwards nothing could name those ranges, and they would stay in the
            // pages.
            for (SpecialEffectsRibbonTrail_G& trail : emitter->Particles())
                UnregisterGeometry(trail);
            delete emitter;
            trailEmitters.RemoveAt(i);
            continue;
        }
        emitter->Update(dt);
        ++i;
    }
}

void SpecialEffectsManager_G::AddEmitter(bool main, SpecialEffectsBaseEmitter_G* emitter)
{
    DynArray_Z<SpecialEffectsBaseEmitter_G*, 8>& list = main ? emitters : lateEmitters;
    emitter->manager = this;
    // Emitters of one layer are kept next to each other, the newest first. In a list with layers
    // 27, 30, 30 a new layer-30 emitter goes in at index 1. The emitter must not be null, as its
    // layer is read here.
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        if (list[i]->drawLayer == emitter->drawLayer) {
            list.Insert(emitter, i);
            return;
        }
    }
    if (main && emitter->drawLayer == kLayerFirstInMain)
        list.Insert(emitter, 0);
    else
        list.Add(emitter);
}

void SpecialEffectsManager_G::AddTrailEmitter(SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>* emitter)
{
    emitter->manager = this;
    // Trail emitters are not grouped by layer; they are updated in the order they were added.
    trailEmitters.Add(emitter);
}

void SpecialEffectsManager_G::AddTank(SpecialEffectsTank_G* tank)
{
    tanks.Add(tank);
}

void SpecialEffectsManager_G::AddMesh(SpecialEffectsMesh_G* mesh)
{
    meshes.Add(mesh);
}

void SpecialEffectsManager_G::AddProjection(SpecialEffectsProjection_G* projection)
{
    projections.Add(projection);
}

void SpecialEffectsManager_G::RemoveTank(SpecialEffectsTank_G* tank)
{
    RemoveOwned(tanks, tank);
}

void SpecialEffectsManager_G::RemoveMesh(SpecialEffectsMesh_G* mesh)
{
    RemoveOwned(meshes, mesh);
}

void SpecialEffectsManager_G::RemoveProjection(SpecialEffectsProjection_G* projection)
{
    RemoveOwned(projections, projection);
}

void SpecialEffectsManager_G::CompactLists()
{
    emitters.ShrinkToFit();
    tanks.ShrinkToFit();
}

FxMaterialTable& SpecialEffectsManager_G::GetFxTable()
{
    // A table filled in before the first call is kept as it is and only has its entries resolved.
    if (fxMaterials.empty())
        fxMaterials = MakeGameFxTable();
    if (fxTableResolved == 0) {
        fxTableResolved = 1;
        ResolveFxTable(fxMaterials);
    }
    return fxMaterials;
}

bool SpecialEffectsManager_G::SelectFxMaterial(int32_t index, Renderer_Z& r)
{
    // Called for its effect: the table has to be built and resolved before its size is tested, or
    // every index would be out of range on first use.
    GetFxTable();
    if (index < 0 || static_cast<size_t>(index) >= fxMaterials.size())
        return false;
    // The handle is resolved at each call, so a material that has been unloaded, or an object of
    // another class, counts as unresolved.
    auto* material = dynamic_cast<Material_Z*>(fxMaterials[static_cast<size_t>(index)].material.Get());
    if (material == nullptr)
        return false;
    r.SetMaterial(material);
    return true;
}

void SpecialEffectsManager_G::QueueFxConstants()
{
    // viewRenderer is null until the first Draw or DrawViewport; before that the global renderer
    // is used, and it must exist.
    Renderer_Z& r = viewRenderer != nullptr ? *viewRenderer : *gData.renderer;
    auto& packet = r.AllocPacketAs<UserConstant_Z>(PacketType::User);
    const ParameterStore* table = GetParameterStore();
    packet.reg[0] = {fxClock, 100.0f, 0.0f, 0.0f};
    // Without a parameter store the two looked-up values are sent as 0, so the packet still has
    // every component written.
    packet.reg[1] = {table != nullptr ? table->Get(5530) : 0.0f, table != nullptr ? table->Get(5531) : 0.0f, 0.01f, 0.0f};
    packet.reg[2] = {0.8f, 0.1f, 0.0f, 0.0f};
}

void SpecialEffectsManager_G::QueueViewConstants(const DrawContext& view)
{
    // Effect vertices are in world coordinates: the identity world matrix is set whatever the view's
    // lights, or the effects would be placed by the last object's matrix.
    Renderer_Z& r = viewRenderer != nullptr ? *viewRenderer : *gData.renderer;
    r.SetWorldMatrix(Mat4x4::Identity());
    // A light holds its direction, then its first and second vectors (the colour, and the second
    // colour that directional lights keep in the position).
    const auto* viewLight = dynamic_cast<const LightData_Z*>(view.lightObject);
    const SystemDatas_Z* system = gData.systemDatas;
    const auto* sun = system != nullptr ? dynamic_cast<const LightData_Z*>(system->DefaultSunLight.Get()) : nullptr;
    // With either light missing no packet is queued, and the light packet already in the draw
    // state stays in force.
    if (viewLight == nullptr || sun == nullptr)
        return;
    auto& packet = r.AllocPacketAs<LightConstant_Z>(PacketType::Light);
    packet.reg[0] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The register order is not the same for both lights: the sun's position comes before its
    // colour, while the view light's colour comes before its position. Swapping either pair would
    // feed the programs the wrong vectors.
    packet.reg[1] = FxLightVector(sun->direction);
    packet.reg[2] = FxLightVector(sun->position);
    packet.reg[3] = FxLightVector(sun->colour);
    packet.reg[4] = FxLightVector(viewLight->direction);
    packet.reg[5] = FxLightVector(viewLight->colour);
    packet.reg[6] = FxLightVector(viewLight->position);
}

void SpecialEffectsManager_G::SubmitRecords(Renderer_Z& r, const FxDrawRecord* records, int32_t count,
                                            bool depthKeys, bool stateFlags, bool skipUnresolved)
{
    DrawState& state = r.GetDrawState();
    // Starts at 1 because the caller has just set the lit flags; a caller that passes stateFlags
    // must do so, or the first lit records would keep the wrong state. After that the state is set
    // only where the flag changes: flags 1, 1, 0, 0, 1 cause two calls.
    uint8_t previousFlag = 1;
    for (int32_t i = 0; i < count; ++i) {
        const FxDrawRecord& record = records[i];
        // A failed selection leaves the previous material set. Unless skipUnresolved is given, the
        // record is still drawn, with that material.
        if (!SelectFxMaterial(record.material, r) && skipUnresolved)
            continue;
        if (depthKeys)
            state.depthKey = record.depth;
        if (stateFlags && record.stateFlag != previousFlag) {
            r.SetRecordState(record.stateFlag != 0 ? kFlagsLit : kFlagsPlain);
            previousFlag = record.stateFlag;
        }
        r.BeginDrawRecord(const_cast<PrimitiveRecord*>(&record.primitive), static_cast<uint8_t>(record.layer));
    }
}

void SpecialEffectsManager_G::SortEmitters()
{
    Vec3f camera;
    GetLocalPlayerCameraPosition(camera);
    // Squared distances give the same order as distances and need no root. They are stored before
    // the sort so that the comparison reads fixed values.
    for (SpecialEffectsBaseEmitter_G* emitter : emitters)
        emitter->sortDistance = (emitter->position - camera).LengthSq();
    std::sort(emitters.begin(), emitters.end(), [](const SpecialEffectsBaseEmitter_G* a,
                                                   const SpecialEffectsBaseEmitter_G* b) {
        // Farthest first, so that nearer effects blend over those behind them: squared distances
        // 4, 100, 25 become 100, 25, 4.
        return a->sortDistance > b->sortDistance;
    });
}

void SpecialEffectsManager_G::Draw(DrawContext& view)
{
    // Placed before the early return, so the meshes are cleared even when this view draws no
    // effects.
    for (SpecialEffectsMesh_G* mesh : meshes)
        mesh->Clear();
    Vec3f camera;
    if (drawEnabled == 0 || gFxDebugFlags.effectsDrawn == 0 || !GetLocalPlayerCameraPosition(camera) ||
        gData.renderer == nullptr)
        return;
    Renderer_Z& r = *gData.renderer;
    viewRenderer = &r;
    DrawState& state = r.GetDrawState();
    // Saved along with the light packet below, and later the pass value and sub-kind, because the
    // renderer is shared with whatever is drawn after the effects.
    const uint8_t savedMode = r.pipelineMode;
    // The view light packet is the effects' own: what is drawn after them keeps the frame's.
    ObjConstant_Z* const savedLight = state.packets.Slot(PacketType::Light);
    Bitmap_Z* shadow = nullptr;
    if ((view.viewportFlags & DrawContext::kViewportShadows) != 0) {
        r.pipelineMode = kTargetModeShadows;
        shadow = r.GetShadowTarget(0);
        r.SetTexture(shadow, kShadowStage);
    } else {
        r.pipelineMode = kTargetModePlain;
    }
    // Set before the fills, whose particle sort measures from it. A view without a camera node
    // uses the local player's camera.
    viewPosition = view.cameraNode != nullptr ? Vec3f(view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z)
                                              : camera;
    if (updated != 0) {
        // The order matters: the sort comes before the fills, and the buffers are unlocked before
        // any record that draws from them is submitted.
        SortEmitters();
        BeginFrameSlot();
        FirstFill();
        SecondFill();
        UnlockFrameBuffers();
    }
    cameraMatrix = view.viewMatrix;
    // The view matrix takes world to camera, so turning the unit axes by its inverse gives the
    // camera's up, right and forward directions in world space.
    cameraInverse = RigidInverse(cameraMatrix);
    cameraUp = Mat4x4::RotateVector(Vec3f(0.0f, 1.0f, 0.0f), cameraInverse);
    cameraRight = Mat4x4::RotateVector(Vec3f(1.0f, 0.0f, 0.0f), cameraInverse);
    cameraForward = Mat4x4::RotateVector(Vec3f(0.0f, 0.0f, 1.0f), cameraInverse);
    QueueViewConstants(view);

    // Pass 1: the wheel tracks, after the scene.
    state.drawKind = kTrackPass;
    const uint8_t savedPassValue = state.passValue;
    state.passValue = kSceneAfterPass;
    r.SetRecordState(kFlagsLit);
    // This one depth key holds for the whole pass, since the call below passes depthKeys as false.
    state.depthKey = kTrackDepth;
    SubmitRecords(r, setB[frameSlot].GetArray(), trackRecordCount, false, false, false);
    state.passValue = savedPassValue;

    // The effect meshes, then pass 2: the first fill, then the tanks that draw themselves.
    splitRecords.Clear();
    state.drawKind = kEffectPass;
    for (SpecialEffectsMesh_G* mesh : meshes)
        for (int32_t i = 0; i < mesh->InstanceCount(); ++i)
            mesh->Draw(view, i);
    // Queued again because the meshes were drawn in between and may have set matrices of their
    // own; the effect vertices need the identity world matrix.
    QueueViewConstants(view);
    r.SetRecordState(kFlagsLit);
    state.drawKind = kEffectPass;
    state.depthKey = 0.0f;
    QueueFxConstants();
    SubmitRecords(r, setA[frameSlot].GetArray(), firstRecordCount, true, true, false);
    // The records may have ended on the plain flags, so the lit ones are set again for the tanks.
    r.SetRecordState(kFlagsLit);
    DrawSelfDrawnTanks(r);
    if (shadow != nullptr)
        r.SetTexture(nullptr, kShadowStage);
    // The shadow target is unbound and the mode put back before the late pass, which draws in the
    // mode the view came with.
    r.pipelineMode = savedMode;

    // Pass 3: the second fill, in the late sub-kind.
    const uint8_t savedSubKind = state.subKind;
    state.subKind = kLateSubKind;
    // Both fills share setA, the first one in front. With 5 first and 3 late records, this pass
    // submits indices 5 to 7.
    SubmitRecords(r, setA[frameSlot].GetArray() + firstRecordCount, lateRecordCount, true, false, false);
    r.SetRecordState(kFlagsPlain);
    state.subKind = savedSubKind;

    // Pass 4: the screen projections; a quad without its material is left out.
    state.drawKind = kProjectionPass;
    SubmitRecords(r, setC[frameSlot].GetArray(), quadRecordCount, false, false, true);
    // Put back last, since the passes above rely on the effects' own light packet.
    state.packets.Set(PacketType::Light, savedLight);
}

void SpecialEffectsManager_G::DrawViewport(DrawContext&)
{
    if (viewportPassEnabled == 0 || gData.renderer == nullptr)
        return;
    Renderer_Z& r = *gData.renderer;
    viewRenderer = &r;
    const uint8_t saved = r.GetDrawState().subKind;
    r.GetDrawState().subKind = kLateSubKind;
    // The late emitters face along fixed axes instead of the camera's. These values stay in the
    // manager until the next Draw computes them from its view.
    cameraUp = Vec3f(0.0f, 1.0f, 0.0f);
    cameraRight = Vec3f(1.0f, 0.0f, 0.0f);
    cameraForward = Vec3f(0.0f, 0.0f, 1.0f);
    for (SpecialEffectsBaseEmitter_G* emitter : lateEmitters)
        emitter->Draw(*this);
    r.GetDrawState().subKind = saved;
}
