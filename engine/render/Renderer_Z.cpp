/*
 * Keeps the renderer's shared state (draw state, projection, colours, flags, compile progress) and
 * gives drawing and device operations neutral bodies that do nothing or return null, 0, -1 or
 * false. Setters write into drawState, which a back end's BeginDrawRecord copies into a record, so
 * state must be set before the record is begun. Helpers such as SetObjectAlpha, SwitchTarget and
 * RecordOcclusionQuery are built on the virtual AllocPacket and BeginDrawRecord, so overriding
 * those two changes what the helpers do. Compile progress and the stop flag pass between threads
 * under renderLock.
 */
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexCacheOptimizer.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/maths/Plane.h"
#include "engine/render/DrawInfo.h"
#include "engine/render/IndexBuffer_Z.h"
#include "engine/render/SceneObjectLink.h"
#include "engine/render/VertexBuffer_Z.h"

#include <algorithm>
#include <iterator>

Renderer_Z::Renderer_Z()
{
    ResetDrawState(drawState);
    ResetDrawState(appliedState);
    // The variable manager must be in gData before the renderer is built; without it both pointers
    // stay null and the settings simply keep their defaults.
    if (gData.globalVarMgr != nullptr) {
        renderTweaks = std::make_unique<RenderTweaks>(*gData.globalVarMgr, *this);
        shadowTweaks = std::make_unique<ShadowTweaks>(*gData.globalVarMgr, shadowSettings);
    }
}

Renderer_Z::~Renderer_Z()
{
    // The tweaks go first, while the fields they point to and the variable manager they refer to
    // still exist. Resetting a null pointer does nothing.
    shadowTweaks.reset();
    renderTweaks.reset();
    DeleteListedBuffers();
}

// Buffers still listed at the end would be lost: nothing else can reach them any more.
void Renderer_Z::DeleteListedBuffers()
{
    for (VertexBuffer_Z* buffer : vertexBuffers)
        delete buffer;
    for (IndexBuffer_Z* buffer : indexBuffers)
        delete buffer;
    // Freeing the lists after the deletes matters when a back end's destructor has already called
    // this: the call from ~Renderer_Z must not meet the same pointers again.
    vertexBuffers.Free();
    indexBuffers.Free();
}

void Renderer_Z::ResetDrawState(DrawState& state) const
{
    // The assignment replaces the whole state, so the lighting mode has to be written after it.
    state = DrawState{};
    state.lightingMode = lightingType;
}

void Renderer_Z::Close()
{
}

void Renderer_Z::ReservedA()
{
}

void Renderer_Z::UpdateResource()
{
}

void Renderer_Z::BeginRender()
{
}

void Renderer_Z::PrepareFlush()
{
}

void Renderer_Z::WaitForRetrace(float)
{
}

void Renderer_Z::FlushFrame()
{
}

void Renderer_Z::ReservedB(int32_t)
{
}

void Renderer_Z::QueueScenePasses(DrawContext&)
{
}

void Renderer_Z::GetCameraParams(CameraParams& out)
{
    out = cameraParams;
}

bool Renderer_Z::GetViewportCameraParams(int32_t, CameraParams&)
{
    // The caller's CameraParams is left as it was, so its contents mean nothing after a false.
    return false;
}

void Renderer_Z::SetGammaRamp(float, float, float)
{
}

void Renderer_Z::SetBrightness(float)
{
}

void Renderer_Z::SetContrast(float)
{
}

void Renderer_Z::SetGamma(float)
{
}

void Renderer_Z::SetGlobalColour(const Float4& colour)
{
    globalColour = colour;
}

float Renderer_Z::GetBrightness()
{
    // The setters above discard their values, so the getters answer with constants: after
    // SetContrast(2.0f), GetContrast still gives 1.0f.
    return 0.0f;
}

float Renderer_Z::GetContrast()
{
    return 1.0f;
}

float Renderer_Z::GetGamma()
{
    return 1.0f;
}

const Float4* Renderer_Z::GetGlobalColour()
{
    // Points at the member itself, so a later SetGlobalColour shows through a pointer taken
    // earlier.
    return &globalColour;
}

void Renderer_Z::SetScreenOffset(int32_t, int32_t)
{
}

void Renderer_Z::SetEffectDivisor(float value)
{
    effectDivisor = value;
}

int32_t Renderer_Z::BeginDrawRecord(PrimitiveRecord*, uint8_t)
{
    return -1;
}

void Renderer_Z::BeginGBufferPass()
{
}

int32_t Renderer_Z::GetRecordCount()
{
    return 0;
}

void Renderer_Z::QueueClear(int32_t, int32_t, int32_t, int32_t, const Float4*, float, uint32_t, uint32_t)
{
}

void Renderer_Z::SetWorldMatrix(const Mat4x4&, const Mat4x4*)
{
}

void Renderer_Z::SetViewPosition(const Mat4x4&)
{
}

void Renderer_Z::SetViewMatrix(const Mat4x4&, const Vec3f&)
{
}

void Renderer_Z::SetObjectMatrix(const Mat4x4&, Node_Z*)
{
}

void Renderer_Z::SetObjectMatrixPlain(const Mat4x4& matrix)
{
    // Goes through the virtual SetObjectMatrix, so a back end that overrides that one covers this
    // call too.
    SetObjectMatrix(matrix, nullptr);
}

bool Renderer_Z::SetObjectLighting(const DrawInfo& info)
{
    return info.alpha < 1.0f;
}

void Renderer_Z::SetOmniLights(const DrawInfo&)
{
}

// The current packet is never edited in place, because records already queued may still refer to
// it; a changed alpha goes into a new packet.
void Renderer_Z::SetObjectAlpha(float alpha)
{
    const auto* current = static_cast<const LightConstant_Z*>(drawState.packets.Slot(PacketType::Light));
    if (current == nullptr || current->reg[0].w == alpha)
        return;
    // Copied by value before the allocation, since AllocPacket may reuse the memory that current
    // points to, as the base does with its single scratch packet.
    const LightConstant_Z values = *current;
    auto& copy = AllocPacketAs<LightConstant_Z>(PacketType::Light);
    std::copy(std::begin(values.reg), std::end(values.reg), copy.reg);
    copy.reg[0].w = alpha;
}

void Renderer_Z::OverrideLightColours(Vec3f& sun, Vec3f& ambient, const LightEnvironment& environment) const
{
    // Without the flag both colours stay untouched, so the caller must fill them with its own
    // values beforehand.
    if ((environment.flags & LightEnvironment::kFlagOverrideColours) == 0)
        return;
    sun = overrideColours[0];
    ambient = overrideColours[1];
}

ObjConstant_Z* Renderer_Z::AllocPacket(PacketType type)
{
    ENGINE_CHECK(PacketIndex(type) < kPacketTypeCount, "packet type out of range");
    // Drawing code fills whatever it is given, so the renderer without a back end hands out one
    // scratch packet, as large as the largest, that nothing executes.
    if (droppedPackets++ == 0)
        LogF(kLogChannel, 0, ">? Renderer_Z::AllocPacket: no render back end, packets are not drawn");
    // Each call constructs over the same scratch memory, so a caller must finish with one packet
    // before it asks for the next.
    return kPacketClasses[PacketIndex(type)].construct(scratchPacket);
}

void Renderer_Z::ReservedC(int32_t, int32_t)
{
}

void Renderer_Z::InvalidateOverlapping(PacketType)
{
}

void Renderer_Z::SetMaterial(Material_Z* material)
{
    drawState.material = material;
}

void Renderer_Z::SetTexture(Bitmap_Z* bitmap, int32_t stage)
{
    ENGINE_CHECK(stage >= 0 && stage < DrawState::kTextureStages, "texture stage out of range");
    // Stores the pointer only; the draw state takes no ownership of the bitmap.
    drawState.textures[stage] = bitmap;
}

void Renderer_Z::BindTexture(Bitmap_Z* bitmap, int32_t stage)
{
    SetTexture(bitmap, stage);
}

void Renderer_Z::SetTextureOverride(Bitmap_Z* bitmap, int32_t index)
{
    SetTexture(bitmap, index);
}

int32_t Renderer_Z::BeginChainedDrawRecord(int32_t, PrimitiveRecord* primitive, uint8_t option)
{
    // The previous index is ignored, so here a chain becomes a series of ordinary records.
    return BeginDrawRecord(primitive, option);
}

Material_Z* Renderer_Z::GetShadowSliceMaterial(int32_t)
{
    // This getter and the ones after it, down to GetLightBufferBitmap, answer null in the base, so
    // callers must be ready for a missing target or material.
    return nullptr;
}

Bitmap_Z* Renderer_Z::GetShadowSliceZBuffer(int32_t)
{
    return nullptr;
}

Bitmap_Z* Renderer_Z::GetShadowTarget(int32_t)
{
    return nullptr;
}

Bitmap_Z* Renderer_Z::GetSpotShadowTarget()
{
    return nullptr;
}

Bitmap_Z* Renderer_Z::GetSpotShadowZBuffer()
{
    return nullptr;
}

Material_Z* Renderer_Z::GetSpotShadowMaterial()
{
    return nullptr;
}

Bitmap_Z* Renderer_Z::GetCubeMapBitmapOf(int32_t)
{
    return nullptr;
}

Bitmap_Z* Renderer_Z::GetCubeMapZBuffer(int32_t)
{
    return nullptr;
}

Bitmap_Z* Renderer_Z::GetCubeMapFace(int32_t)
{
    return nullptr;
}

Bitmap_Z* Renderer_Z::GetCubeMapBitmap()
{
    return nullptr;
}

Material_Z* Renderer_Z::GetCubeMapMaterial()
{
    return nullptr;
}

Material_Z* Renderer_Z::GetGBufferMaterial()
{
    return nullptr;
}

Bitmap_Z* Renderer_Z::GetGBufferBitmap()
{
    return nullptr;
}

Material_Z* Renderer_Z::GetZBufferMaterial()
{
    return nullptr;
}

Bitmap_Z* Renderer_Z::GetZBufferBitmap()
{
    return nullptr;
}

Material_Z* Renderer_Z::GetLightBufferMaterial()
{
    return nullptr;
}

Bitmap_Z* Renderer_Z::GetLightBufferBitmap()
{
    return nullptr;
}

void Renderer_Z::SetDefaultMaterial()
{
    SetMaterial(nullptr);
}

void Renderer_Z::ReleaseTexture(int32_t)
{
}

int32_t Renderer_Z::ReleaseTextureIndex(int32_t textureIndex)
{
    ReleaseTexture(textureIndex);
    return -1;
}

float Renderer_Z::GetFrameTime()
{
    return -1.0f;
}

float Renderer_Z::CompileShaderBatch(uint32_t)
{
    // 1 or more counts as complete in StoreCompileProgress, so a compile loop ends after its first
    // batch here.
    return 1.0f;
}

float Renderer_Z::GetCompileProgress()
{
    std::lock_guard<std::mutex> lock(renderLock);
    return compileProgress;
}

bool Renderer_Z::StartShaderCompilation(uint32_t)
{
    return true;
}

bool Renderer_Z::StoreCompileProgress(float value)
{
    // The value is stored and the stop flag read under one lock. With no stop requested, 0.5 gives
    // false and work goes on, while -1.0 and 1.0 give true; with a stop requested, 0.5 gives true
    // as well.
    std::lock_guard<std::mutex> lock(renderLock);
    compileProgress = value;
    return value < 0.0f || value >= 1.0f || compileStop;
}

void Renderer_Z::SetCompileStop(bool stop)
{
    std::lock_guard<std::mutex> lock(renderLock);
    // Interrupts nothing by itself: the compile thread learns of it at its next
    // StoreCompileProgress.
    compileStop = stop;
}

void Renderer_Z::SetColourScale(float r, float g, float b)
{
    colourScale = {r, g, b};
}

void Renderer_Z::GetColourScale(float& r, float& g, float& b)
{
    r = colourScale.x;
    g = colourScale.y;
    b = colourScale.z;
}

void Renderer_Z::GetHighlightColours(Vec3f& first, Vec3f& second, const Node_Z* node)
{
    // A null node, a missing scene link or a node without the highlight bit leaves both outputs as
    // the caller set them.
    if (!node || !sceneObjects || (sceneObjects->NodeFlags(*node) & kNodeFlagHighlighted) == 0)
        return;
    first = lightColours[2];
    second = lightColours[3];
}

void Renderer_Z::SetLightColours(const Vec3f (&colours)[4])
{
    std::copy(std::begin(colours), std::end(colours), lightColours);
}

int32_t Renderer_Z::StopCapture()
{
    return 0;
}

float Renderer_Z::GetCaptureRate(float)
{
    return 0.0f;
}

void Renderer_Z::ReleaseDeviceObjects()
{
}

void Renderer_Z::SetFogVector(const Vec3f& vector)
{
    fogVector = vector;
}

void Renderer_Z::ComputeObjectLighting(Node_Z*, Float4&, const Vec3f&, const LightSet*)
{
}

void Renderer_Z::SetObjectFade(Float4& point, const Plane& plane)
{
    // A true distance only when the plane's normal has unit length. The old point.w takes no part
    // and is overwritten next.
    const float distance = plane.a * point.x + plane.b * point.y + plane.c * point.z + plane.d;
    // A distance of 51 gives 1 - 51/255 = 0.8. Points on or behind the plane get 1, and those 255
    // or more in front get 0.
    point.w = 1.0f - std::clamp(distance, 0.0f, 255.0f) / 255.0f;
}

float* Renderer_Z::BeginPrimitive(int32_t, int32_t, int32_t, int32_t)
{
    // Null means there is nowhere to write, so the caller must test it before filling vertices.
    return nullptr;
}

void Renderer_Z::EndPrimitive(int32_t)
{
}

void Renderer_Z::DrawTriangle(const ImmediateVertex&, const ImmediateVertex&, const ImmediateVertex&)
{
}

void Renderer_Z::DrawSprite3D(const Vec3f&, int32_t, const Float4&, float)
{
}

void Renderer_Z::DrawTriangleStrip(const ImmediateVertex*, int32_t)
{
}

void Renderer_Z::DrawTriangleFan(const ImmediateVertex*, int32_t)
{
}

SpriteRecord* Renderer_Z::AllocSpriteRecord()
{
    // Never null, so callers can fill it unchecked; every call returns the same record and
    // overwrites the last one.
    return &dummySprite;
}

void Renderer_Z::DrawLine2D(const Vec2f&, const Vec2f&, const Float4&, float)
{
}

void Renderer_Z::DrawLine3D(const Vec3f&, const Vec3f&, const Float4&, bool, int32_t)
{
}

void Renderer_Z::DrawDisplayImage(Bitmap_Z*)
{
}

void Renderer_Z::DrawPoint3D(const Vec3f&, const Float4&, float, bool)
{
}

int32_t Renderer_Z::DrawBillboard(const Vec3f&, float, float, float, float)
{
    return 0;
}

void Renderer_Z::DrawCachedBillboard(const Vec3f&, int32_t)
{
}

void Renderer_Z::DrawQuad2D(const Vec2f (&)[4], Bitmap_Z*, const Vec3f (&)[4], const Vec2f (&)[4], float, float,
                            int32_t)
{
}

void Renderer_Z::DrawRect2D(const Vec2f&, const Vec2f&, const Vec2f&, const Vec2f&, const Float4&, const Float4&, float,
                            int32_t)
{
}

void Renderer_Z::DrawTriangle2D(const Vec2f (&)[3], const Float4&, float)
{
}

void Renderer_Z::DrawPolygon2D(const Vec2f*, int32_t, const Float4&, float)
{
}

void Renderer_Z::DrawString(const Vec2f&, const char*, const Float4&, float, float, int32_t)
{
}

void Renderer_Z::OptimizeVertices(const uint16_t* faces, int32_t faceCount, int32_t vertexCount, bool indices32,
                                  uint32_t* remap)
{
    if (indices32) {   // only 16-bit faces are ever built; anything else keeps its order
        // remap needs room for vertexCount entries. With vertexCount 3 this writes 0, 1, 2.
        for (int32_t i = 0; i < vertexCount; ++i)
            remap[i] = static_cast<uint32_t>(i);
        return;
    }
    ComputeVertexOrder(faces, faceCount, vertexCount, remap);
}

void Renderer_Z::OptimizeFaces(const uint16_t* faces, int32_t faceCount, int32_t vertexCount, bool indices32,
                               uint32_t* remap)
{
    if (indices32) {
        // Here remap is indexed by face and needs faceCount entries, unlike in OptimizeVertices.
        for (int32_t i = 0; i < faceCount; ++i)
            remap[i] = static_cast<uint32_t>(i);
        return;
    }
    ComputeFaceOrder(faces, faceCount, vertexCount, remap);
}

bool Renderer_Z::SaveScreenShot(uint8_t*&, int32_t&, int32_t&, int32_t&, int32_t)
{
    // The output references are not written, so there is no image data to read or free after a
    // false.
    return false;
}

void Renderer_Z::RequestCapture(const char*)
{
}

void Renderer_Z::MakeAVI(int32_t, int32_t)
{
    // From the default flags 0x3 this gives 0x403. The statistics switch is also turned off, and
    // CloseAVI clears only the capture bit without turning statistics back on.
    flags |= kFlagAviCapture;
    gData.debugFlags[0] &= ~kDebugFlagStatistics;
}

void Renderer_Z::CloseAVI()
{
    flags &= ~kFlagAviCapture;
}

void Renderer_Z::CloseImmediateRings()
{
}

int32_t Renderer_Z::ReservedD(int32_t, int32_t, int32_t)
{
    return 0;
}

void Renderer_Z::ReservedE(int32_t, int32_t, int32_t, int32_t)
{
}

void Renderer_Z::SetProjection(const Mat4x4& matrix)
{
    currentProjection = matrix;
}

void Renderer_Z::SetViewportRect(int32_t, int32_t, int32_t, int32_t)
{
}

namespace {

// SaveMatrixState and RestoreMatrixState both walk this table by index, so its order pairs each
// saved pointer with its slot. Its length must match MatrixState::packets and the two loops.
constexpr PacketType kMatrixPackets[4] = {PacketType::Viewport, PacketType::View, PacketType::WorldMatrix,
                                          PacketType::ObjectMatrix};

} // namespace

// Saves packet pointers, not their contents, so the packets must stay alive and unchanged until
// RestoreMatrixState.
Renderer_Z::MatrixState Renderer_Z::SaveMatrixState() const
{
    MatrixState state;
    for (int i = 0; i < 4; ++i)
        state.packets[i] = drawState.packets.Slot(kMatrixPackets[i]);
    state.projection = currentProjection;
    return state;
}

void Renderer_Z::RestoreMatrixState(const MatrixState& state)
{
    for (int i = 0; i < 4; ++i)
        drawState.packets.Set(kMatrixPackets[i], state.packets[i]);
    // Written directly and not through SetProjection, so a back end's override of that method does
    // not run here.
    currentProjection = state.projection;
}

int32_t Renderer_Z::TextureIdOf(const Bitmap_Z* bitmap) const
{
    // -1 stands for no texture, given both for a null bitmap and when no scene link is set.
    return bitmap != nullptr && sceneObjects ? sceneObjects->DeviceTexture(*bitmap) : -1;
}

void Renderer_Z::SwitchTarget(Bitmap_Z* colour, Bitmap_Z* depth, int32_t face)
{
    auto& packet = AllocPacketAs<RenderTargetConstant_Z>(PacketType::RenderTarget);
    packet.target = RenderTargetConstant_Z::kPassTarget;
    // Only the first colour slot is written; the others keep what the packet's construction gave
    // them. A null colour or depth bitmap ends up as -1.
    packet.targetIndex[0] = TextureIdOf(colour);
    packet.depthTarget = TextureIdOf(depth);
    packet.face = face;
}

void Renderer_Z::SetDefaultLighting(DrawContext&)
{
}

int32_t Renderer_Z::RecordOcclusionQuery(const Vec3f& position)
{
    InvalidateOverlapping(PacketType::VizQuery);
    auto& packet = AllocPacketAs<VizQueryConstant_Z>(PacketType::VizQuery);
    // A query at (100, 50) with depth 0.5 is stored as (100, 50, 0.5, 32), the square's side in w.
    packet.reg[0] = {position.x, position.y, position.z, kOcclusionQuerySize};
    packet.reg[1] = Float4{};
    // The record copies the draw state, so it must be begun after the packet is filled and before
    // the slot is cleared below. The base returns -1 here.
    const int32_t index = BeginDrawRecord(nullptr, 0);
    // Later records must not carry the query's packet.
    drawState.packets.Set(PacketType::VizQuery, nullptr);
    return index;
}

float* Renderer_Z::BeginParticleBatch(const ParticleBatchRequest&)
{
    // Null tells the caller to write no particles; closing the batch is then a no-op in the base.
    return nullptr;
}

void Renderer_Z::CloseParticleBatch(int32_t)
{
}

Vertex2D* Renderer_Z::BeginPrimitive2D(const Vertex2D&, int32_t, bool, int32_t, uint16_t)
{
    // The caller must check for null before writing its count vertices.
    return nullptr;
}

void Renderer_Z::EndPrimitive2D(Vertex2D*, int32_t)
{
}

void Renderer_Z::DrawColoredStrip2D(const Vec2f*, int32_t, const Float4&, float)
{
}
