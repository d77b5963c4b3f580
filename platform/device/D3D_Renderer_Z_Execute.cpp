/*
 * Turns draw records into device calls. ExecuteDrawRecord applies the record's blend and state
 * bits, treats occlusion queries and shadow volumes apart, and passes the rest to
 * DrawRecordPrimitive, which binds buffers, asks SelectShaderSet for a pass count and draws each
 * pass, with NextPass in between. Screen quads enter at DrawScreenPrimitive and share the same
 * selection. The applied bits, blend flags, shader key, programs and material are remembered to
 * skip repeated calls, so these states must be changed through the methods here, or the memory no
 * longer matches the device.
 */
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/RenderFeatureMasks.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/LightingModeRule.h"
#include "platform/device/MeshShaderFallback.h"

#include <algorithm>
#include <cmath>

namespace {

using host::GfxRenderState;
using host::GfxSamplerState;
using host::GfxValue;

constexpr uint16_t kBitZTest = 0x0001;
constexpr uint16_t kBitZWrite = 0x0002;
constexpr uint16_t kBitWriteRgb = 0x0004;
constexpr uint16_t kBitWriteAlpha = 0x0008;
constexpr uint16_t kBitAlphaBlend = 0x0010;
constexpr uint16_t kBitNoAlphaTest = 0x0020;
constexpr uint16_t kBitAlphaRef128 = 0x0040;
constexpr uint16_t kBitCullCw = 0x0080;
constexpr uint16_t kBitCullCcw = 0x0100;
constexpr uint16_t kBitStencil = 0x0800;
constexpr uint16_t kBitRenderShadow = 0x2000;

constexpr uint32_t kMaterialAdditive = 0x1000;
constexpr uint32_t kMaterialSubtractive = 0x2000;
constexpr uint32_t kMaterialDestAlpha = 0x4000;
constexpr uint32_t kMaterialBorderU = 0x400;
constexpr uint32_t kMaterialBorderV = 0x800;
constexpr uint32_t kMaterialClampU = 0x100;
constexpr uint32_t kMaterialClampV = 0x200;
constexpr uint32_t kBitmapFiltered = 0x4;

// Stands in for the geometry class when a record has no primitive; SelectShaderSet looks up no
// shader set for it.
constexpr uint16_t kNoVertexClass = 46;
constexpr uint16_t kQueryClass = 18;
// A record in this mode binds its buffers and draws nothing.
constexpr uint8_t kBuffersOnlyMode = 2;
// Takes the place of mode 0 when the record's packets bring lights.
constexpr uint8_t kMultiLightMode = 3;
constexpr uint8_t kShadowVolumeKind = 14;
/// The geometry classes whose programs extrude a shadow volume: volume meshes and one-bone volume
/// skins.
constexpr uint16_t kVolumeMeshClass = 1;
constexpr uint16_t kVolumeSkinClass = 3;
// The visible pixel count from which a query counts as fully visible.
constexpr float kQueryFullPixels = 1024.0f;
constexpr uint16_t kScreenClass = 16;
constexpr uint32_t kScreenVertexBytes = 24;
/// The sprite classes (the rotating shapes' cards): their records carry no vertices, only the
/// point's packet, and draw the device's unit quad.
constexpr uint16_t kSpriteClass = 11;
constexpr uint16_t kSpriteVariantClass = 12;

// What the shader selection reads of a record when none is executing (screen drawing outside the
// frame's records): no feature masks, no texture reference.
const DrawRecord kNoRecordExecuting{};

// Geometry of any other class has no extruding program: drawn into the stencil as it stands, it
// would enclose nothing and only leave its depth's rounding in the count.
bool CastsShadowVolume(uint16_t geometryClass)
{
    return geometryClass == kVolumeMeshClass || geometryClass == kVolumeSkinClass;
}

bool IsSpriteClass(uint16_t geometryClass)
{
    return geometryClass == kSpriteClass || geometryClass == kSpriteVariantClass;
}

// Types other than 2, 5 and 6 are drawn as triangle lists.
host::GfxPrimitive PrimitiveOfType(uint16_t type)
{
    switch (type) {
    case 2: return host::GfxPrimitive::LineList;
    case 5: return host::GfxPrimitive::TriangleStrip;
    case 6: return host::GfxPrimitive::TriangleFan;
    default: return host::GfxPrimitive::TriangleList;
    }
}

// The bits and the device's values cross over: kBitCullCw gives Ccw culling and kBitCullCcw gives
// Cw. With both set, kBitCullCw wins, which is why the shadow volume passes clear one as they set
// the other.
uint32_t CullOfBits(uint16_t bits)
{
    if ((bits & kBitCullCw) != 0)
        return GfxValue(host::GfxCull::Ccw);
    if ((bits & kBitCullCcw) != 0)
        return GfxValue(host::GfxCull::Cw);
    return GfxValue(host::GfxCull::None);
}

uint32_t AddressOf(uint32_t materialFlags, uint32_t border, uint32_t clamp)
{
    // Border addressing has no stand-in of its own: it samples the edge, as clamping does.
    if ((materialFlags & (border | clamp)) != 0)
        return GfxValue(host::GfxTextureAddress::Clamp);
    return GfxValue(host::GfxTextureAddress::Wrap);
}

} // namespace

// Sends only the states whose bits differ from the last ones applied. Going from 0x0003 to 0x0001
// changes 0x0002 alone, so a single call switches depth writing off.
void D3D_Renderer_Z::ApplyStateBits(uint16_t bits)
{
    const uint16_t changed = static_cast<uint16_t>(bits ^ appliedStateBits);
    if (changed == 0)
        return;
    // Recorded even without a device, so the memory follows the requests and not the device.
    appliedStateBits = bits;
    if (!device)
        return;
    host::GfxDevice& d = *device;
    const auto on = [bits](uint16_t bit) { return (bits & bit) != 0 ? 1u : 0u; };
    if ((changed & kBitZTest) != 0)
        d.SetRenderState(GfxRenderState::ZEnable, on(kBitZTest));
    if ((changed & kBitZWrite) != 0)
        d.SetRenderState(GfxRenderState::ZWriteEnable, on(kBitZWrite));
    // The device takes one mask for all channels, so a change of either bit sends both: 7 for red,
    // green and blue, 8 for alpha, 15 for all.
    if ((changed & (kBitWriteRgb | kBitWriteAlpha)) != 0)
        d.SetRenderState(GfxRenderState::ColorWriteEnable, (on(kBitWriteRgb) * 7u) | (on(kBitWriteAlpha) * 8u));
    if ((changed & kBitAlphaBlend) != 0)
        d.SetRenderState(GfxRenderState::AlphaBlendEnable, on(kBitAlphaBlend));
    // The bit says "no alpha test", hence the inversion.
    if ((changed & kBitNoAlphaTest) != 0)
        d.SetRenderState(GfxRenderState::AlphaTestEnable, 1u - on(kBitNoAlphaTest));
    if ((changed & kBitAlphaRef128) != 0)
        d.SetRenderState(GfxRenderState::AlphaRef, on(kBitAlphaRef128) * 128u);
    if ((changed & (kBitCullCw | kBitCullCcw)) != 0)
        d.SetRenderState(GfxRenderState::CullMode, CullOfBits(bits));
    if ((changed & kBitStencil) != 0) {
        d.SetRenderState(GfxRenderState::StencilEnable, on(kBitStencil));
        // Two-sided mode is switched off along with the stencil, so that it does not carry over to
        // a later one-sided use.
        if (on(kBitStencil) == 0)
            d.SetRenderState(GfxRenderState::TwoSidedStencilMode, 0);
    }
    // The shadow bit turns the depth comparison round: GreaterEqual while it is set, LessEqual
    // otherwise.
    if ((changed & kBitRenderShadow) != 0)
        d.SetRenderState(GfxRenderState::ZFunc, GfxValue(on(kBitRenderShadow) != 0 ? host::GfxCmp::GreaterEqual
                                                                                     : host::GfxCmp::LessEqual));
}

void D3D_Renderer_Z::ApplyMaterialBlend(uint32_t materialFlags)
{
    // All the flags are compared, not just the blend bits, so a change elsewhere in them may send
    // the same blend again.
    if (materialFlags == appliedBlendFlags)
        return;
    appliedBlendFlags = materialFlags;
    if (!device)
        return;
    host::GfxBlendOp op = host::GfxBlendOp::Add;
    host::GfxBlend source = host::GfxBlend::SrcAlpha;
    host::GfxBlend destination = host::GfxBlend::InvSrcAlpha;
    // Additive is tested first and therefore wins over the other two. RestorePassState and
    // NextPass rely on this method for the later passes' blend.
    if ((materialFlags & kMaterialAdditive) != 0)
        destination = host::GfxBlend::One;
    else if ((materialFlags & kMaterialDestAlpha) != 0) {
        source = host::GfxBlend::DestAlpha;
        destination = host::GfxBlend::One;
    }
    else if ((materialFlags & kMaterialSubtractive) != 0) {
        // Takes the source, scaled by its alpha, away from what is there: 0.5 at alpha 0.4 over
        // 0.8 leaves 0.8 - 0.2 = 0.6.
        op = host::GfxBlendOp::RevSubtract;
        destination = host::GfxBlend::One;
    }
    device->SetRenderState(GfxRenderState::BlendOp, GfxValue(op));
    device->SetRenderState(GfxRenderState::SrcBlend, GfxValue(source));
    device->SetRenderState(GfxRenderState::DestBlend, GfxValue(destination));
}

// Returns false when a query cannot be made or finds no visible pixel, and true otherwise, even if
// the record drew nothing. The record's material, packets and address are stored before drawing
// because SelectShaderSet and the sampler methods read them from the members.
bool D3D_Renderer_Z::ExecuteDrawRecord(const DrawRecord& record)
{
    currentMaterial = record.material;
    // A record without material keeps the blend of the one before it.
    if (currentMaterial != nullptr)
        ApplyMaterialBlend(currentMaterial->flags);
    ApplyStateBits(record.renderStateMask);
    executionPackets = record.packets;
    // Only the address is kept; the shader selection and the special samplers read feature masks
    // and textures through it.
    executing = &record;
    const uint16_t geometryClass = record.primitive != nullptr ? record.primitive->declaration : kNoVertexClass;
    // The record's geometry is drawn between Begin and End just to count its visible pixels.
    if (geometryClass == kQueryClass) {
        if (capabilities.occlusionQueries == 0 || !occlusionQuery)
            return false;
        device->IssueQuery(*occlusionQuery, host::GfxQueryIssue::Begin);
        DrawRecordPrimitive(record);
        device->IssueQuery(*occlusionQuery, host::GfxQueryIssue::End);
        uint32_t pixels = 0;
        // Waits actively until the result is there. Any result but Pending ends the loop, and a
        // count still at 0 then means hidden.
        while (device->GetQueryData(*occlusionQuery, pixels, true) == host::GfxResult::Pending) {
        }
        if (pixels == 0)
            return false;
        auto* visibility = static_cast<VizQueryConstant_Z*>(AllocExecutionPacket(PacketType::VizQuery));
        // 512 visible pixels give 0.5; 1024 and more give 1.
        visibility->reg[1].x = std::clamp(static_cast<float>(pixels) / kQueryFullPixels, 0.0f, 1.0f);
        executionPackets.Set(PacketType::VizQuery, visibility);
        // No program changes here, so the bound one is passed as both the current and the previous
        // shader.
        ApplyPacketState(executionPackets, boundPixelShader, boundPixelShader);
        return true;
    }
    // Reports success without drawing, so the stencil count is not disturbed.
    if (record.drawKind == kShadowVolumeKind && record.primitive != nullptr && !CastsShadowVolume(geometryClass))
        return true;
    // Set only when there is something to draw: an empty volume leaves the stencil uncounted.
    if (record.drawKind == kShadowVolumeKind && record.primitive != nullptr && record.primitive->primitiveCount > 0)
        stencilCounted = 1;
    // Without two-sided stencil the volume is drawn twice, once for each facing. The first draw
    // subtracts one where the depth test fails, the second adds one. Where both facings fail, -1
    // and +1 cancel; where only the second fails, 1 remains and marks the pixel as enclosed.
    if (record.drawKind == kShadowVolumeKind && capabilities.twoSidedStencil == 0) {
        ApplyStateBits(static_cast<uint16_t>((appliedStateBits & ~kBitCullCcw) | kBitCullCw));
        device->SetRenderState(GfxRenderState::StencilZFail, GfxValue(host::GfxStencilOp::Decr));
        device->SetRenderState(GfxRenderState::StencilPass, GfxValue(host::GfxStencilOp::Keep));
        DrawRecordPrimitive(record);
        // The cull bits stay like this afterwards. As appliedStateBits follows them, the next
        // record's ApplyStateBits sees the difference and sets its own.
        ApplyStateBits(static_cast<uint16_t>((appliedStateBits & ~kBitCullCw) | kBitCullCcw));
        device->SetRenderState(GfxRenderState::StencilZFail, GfxValue(host::GfxStencilOp::Incr));
        device->SetRenderState(GfxRenderState::StencilPass, GfxValue(host::GfxStencilOp::Keep));
        DrawRecordPrimitive(record);
        return true;
    }
    DrawRecordPrimitive(record);
    return true;
}

// Returns false only in the buffers-only mode. Streams and indices are bound before that test,
// since binding them is all that mode is for.
bool D3D_Renderer_Z::DrawRecordPrimitive(const DrawRecord& record)
{
    const PrimitiveRecord* primitive = record.primitive;
    if (primitive != nullptr) {
        ApplyOwnPacket(*primitive);
        // A primitive with vertices of its own uses them; a sprite without any gets the unit quad,
        // once that exists.
        if (primitive->vertexBuffer != nullptr)
            BindPacketStream(0, primitive->vertexBuffer, primitive->stride);
        else if (IsSpriteClass(primitive->declaration) && unitQuad.vertexBuffer != nullptr)
            BindPacketStream(0, unitQuad.vertexBuffer, unitQuad.stride);
        if (primitive->indexBuffer != nullptr)
            SetIndexBuffer(primitive->indexBuffer);
    }
    if (record.drawOption == kBuffersOnlyMode)
        return false;
    const uint16_t geometryClass = primitive != nullptr ? primitive->declaration : kNoVertexClass;
    // Selection comes before the test for an empty primitive, so a record with nothing to draw
    // still sends its packets and render targets to the device.
    const int32_t passes = SelectShaderSet(record.drawOption, geometryClass, record.lightingMode);
    if (primitive == nullptr || primitive->primitiveCount == 0)
        return true;
    const host::GfxPrimitive type = PrimitiveOfType(primitive->primitiveType);
    for (int32_t pass = 0; pass < passes; ++pass) {
        if (primitive->indexBuffer != nullptr) {
            const host::GfxResult result = device->DrawIndexedPrimitive(
                type, static_cast<int32_t>(primitive->vertexStart), primitive->minIndex, primitive->vertexCount,
                primitive->indexStart, primitive->primitiveCount);
            // The failed draw skips NextPass, which would have restored the state at the end.
            // After pass 0 nothing has been changed yet, so the restore is needed only for later
            // passes.
            if (!host::Succeeded(result)) {
                if (pass > 0)
                    RestorePassState();
                break;
            }
        }
        else
            device->DrawPrimitive(type, primitive->vertexStart, primitive->primitiveCount);
        NextPass();
    }
    return true;
}

// Uploads the packet that an object carries itself: reference1 is the packet and reference2 points
// to its type number. Both must be present, and the number is checked against kPacketTypeCount
// before it serves as an index.
void D3D_Renderer_Z::ApplyOwnPacket(const PrimitiveRecord& primitive)
{
    if (primitive.reference1 == nullptr || primitive.reference2 == nullptr)
        return;
    const int32_t type = *static_cast<const int32_t*>(primitive.reference2);
    if (type < 0 || type >= kPacketTypeCount)
        return;
    auto& packet = *static_cast<ObjConstant_Z*>(primitive.reference1);
    const PacketType slot = static_cast<PacketType>(type);
    // The slots of the fallback packet upload nothing, but a packet that an object owns carries
    // the registers of its type.
    if (IsFallbackPacketType(slot)) {
        const PacketRegisterRange range = kPacketRegisters[PacketIndex(slot)];
        if (range.count > 0)
            device->SetVertexConstants(static_cast<uint32_t>(range.first), reinterpret_cast<const float*>(&packet),
                                       static_cast<uint32_t>(range.count));
        return;
    }
    ApplyPacket(packet, slot);
}

// Draws vertices straight from the caller's memory, 24 bytes each. Material, packets and record
// are whatever the members hold at the time, while the lighting is the renderer's own
// lightingType.
void D3D_Renderer_Z::DrawScreenPrimitive(uint16_t primitiveType, const void* vertices, uint32_t primitiveCount,
                                         uint8_t shaderMode)
{
    if (!device)
        return;
    const int32_t passes = SelectShaderSet(shaderMode, kScreenClass, lightingType);
    const host::GfxPrimitive type = PrimitiveOfType(primitiveType);
    for (int32_t pass = 0; pass < passes; ++pass) {
        const host::GfxResult result = device->DrawPrimitiveUp(type, primitiveCount, vertices, kScreenVertexBytes);
        if (!host::Succeeded(result)) {
            // As for records, a failure in a later pass must undo the additive state that NextPass
            // set.
            if (pass > 0)
                RestorePassState();
            break;
        }
        NextPass();
    }
    // Drawing from user memory leaves stream 0 unbound on the device.
    ForgetStreamBindings();
}

// Finds the shader set for the current material, record and packets, binds its first pass and
// returns how many passes to draw; 0 tells the caller to draw nothing. A render target packet is
// handled first, because it can force the shader mode that the lookup uses.
int32_t D3D_Renderer_Z::SelectShaderSet(uint8_t shaderMode, uint32_t geometryClass, uint8_t requestedLighting)
{
    uint32_t mode = shaderMode;
    if (mode == 0 && executionPackets.lightCount != 0)
        mode = kMultiLightMode;
    auto* target = static_cast<RenderTargetConstant_Z*>(executionPackets.Slot(PacketType::RenderTarget));
    // The targets are bound again only when the packet is another one than that applied last; the
    // comparison is by address.
    if (target != nullptr && target != appliedPackets.Slot(PacketType::RenderTarget)) {
        // A negative index means the screen's own targets. A face of 7 or more is passed on as -1.
        if (target->targetIndex[0] >= 0)
            BindTargetTexture(target->targetIndex[0], target->face < 7 ? target->face : -1, 0);
        else
            BindDefaultTargets();
        host::GfxSurface* second = GetTextureSurface(target->targetIndex[1]);
        device->SetRenderTarget(1, second);
        host::GfxSurface* depth = target->depthTarget >= 0 ? GetTextureSurface(target->depthTarget) : nullptr;
        // Without a depth target of its own a pass draws with the device's depth buffer, not with
        // whatever depth target the pass before it left bound.
        host::GfxSurface* own = screenTargets.deviceDepth != nullptr ? screenTargets.deviceDepth
                                                                     : device->GetDepthStencilSurface();
        device->SetDepthStencilSurface(depth != nullptr ? depth : own);
        // Held in a member, so the forced mode stays in force for later draws until another target
        // packet replaces it.
        forcedShaderMode = target->forcedShaderMode;
    }
    const Material_Z* material = currentMaterial;
    // Overrides both the caller's mode and the switch to multi-light. In forced mode 7 additive
    // materials are left out altogether.
    if (forcedShaderMode != 0) {
        mode = static_cast<uint32_t>(forcedShaderMode);
        if (forcedShaderMode == 7 && material != nullptr && (material->flags & kMaterialAdditive) != 0)
            return 0;
    }
    const uint32_t materialType = material != nullptr ? material->flags & Material_Z::kTypeMask : 0;
    // Nine feature bits of the material; without a material only the lowest is set.
    const uint32_t materialFeatures = material != nullptr ? material->layerMask & 0x1FFu : 1u;
    const DrawRecord& record = executing != nullptr ? *executing : kNoRecordExecuting;
    // The record can add features and then mask them, and the global mask removes features for
    // everything. With an orMask of 0x10, material features 0x03, an andMask of 0x1FE and an empty
    // global mask, 0x13 becomes 0x12.
    featureFlags = ((record.orMask | materialFeatures) & record.andMask) & ~gRenderFeatureMasks.featureMask;
    const auto texture = [&record](int index) { return record.textures[index] != nullptr; };
    const uint8_t lighting = ResolveLightingMode(requestedLighting, texture(2) || texture(3), texture(4));
    // Packs the choice into one number: lighting in bits 0 to 2, geometry class from 3, mode from
    // 10, material type from 18, features from 23. Lighting 1, class 16 and mode 2 with the rest
    // zero give 1 + 128 + 2048 = 0x881.
    const uint32_t key = featureFlags << 23 | materialType << 18 | (mode & 0xFF) << 10 | (geometryClass & 0x7F) << 3 |
                         (lighting & 7u);
    // Consecutive draws with the same key reuse the set found before and skip the search.
    if (key != lastShaderKey) {
        lastShaderKey = key;
        lastShaderSet = nullptr;
        if (geometryClass != kNoVertexClass) {
            const int32_t path[] = {lighting, static_cast<int32_t>(geometryClass), static_cast<int32_t>(mode),
                                    static_cast<int32_t>(materialType), static_cast<int32_t>(featureFlags)};
            lastShaderSet = FindMeshShaderSet(shaderSets, path);
        }
    }
    currentSet = lastShaderSet;
    if (currentSet == nullptr) {
        // Nothing will be drawn, but the packets still go to the device, as later draws may build
        // on them.
        ApplyPacketState(executionPackets, boundPixelShader, boundPixelShader);
        // Drops the remembered key so that the next selection searches again instead of reusing
        // the missing set.
        lastShaderKey = 0xFFFFFFFFu;
        return 0;
    }
    passIndex = 0;
    passCount = currentSet->passCount;
    if (!BindPass()) {
        // A set whose programs cannot be bound draws nothing; its packets still reach the device.
        ApplyPacketState(executionPackets, boundPixelShader, boundPixelShader);
        return 0;
    }
    // A set may hold more passes than the lights need. The member is lowered, not just the result,
    // because NextPass compares against it to know when to restore the state.
    if (mode == kMultiLightMode)
        passCount = std::min(passCount, MultiLightPassLimit(executionPackets.lightCount));
    return passCount;
}

// Binds the programs, vertex declaration, samplers and packets of pass passIndex. Both programs
// are fetched before the first device call, so a false return leaves the previous bindings
// untouched.
bool D3D_Renderer_Z::BindPass()
{
    host::GfxDevice& d = *device;
    const int32_t p = passIndex;
    PShaderDecl_Z* pixel = GetLoadedPixelShader(currentSet->pixelPrograms[p]);
    VShaderDecl_Z* vertex = GetLoadedVertexShader(currentSet->vertexPrograms[p]);
    if (vertex == nullptr || pixel == nullptr)
        return false;
    // Kept for the samplers below: another pixel program may expect the same textures at other
    // stages, even if the material is unchanged.
    const bool programChanged = pixel != boundPixelShader;
    if (programChanged)
        d.SetPixelProgram(pixel->deviceShader.get());
    VertexDeclRegistry::Entry* declaration = currentSet->vertexDeclaration;
    if (declaration != boundDeclaration) {
        d.SetVertexDecl(declaration != nullptr ? declaration->declaration.get() : nullptr);
        boundDeclaration = declaration;
    }
    if (vertex != boundVertexShader) {
        d.SetVertexProgram(vertex->deviceShader.get());
        boundVertexShader = vertex;
    }
    // The render passes' quads without material sample the textures the pass bound itself.
    if (passTexturesBound == 0) {
        // Material textures depend on material and program alone, so they can be skipped when
        // neither changed. The special samplers also depend on the record and are bound on each
        // call.
        if (currentMaterial != boundMaterial || programChanged)
            BindMaterialSamplers(*pixel);
        BindSpecialSamplers(*pixel);
    }
    ++pixel->useCount;
    ++vertex->useCount;
    // The old program is saved before the member is overwritten, because ApplyPacketState is given
    // both.
    PShaderDecl_Z* previous = boundPixelShader;
    boundPixelShader = pixel;
    boundMaterial = currentMaterial;
    ApplyPacketState(executionPackets, pixel, previous);
    return true;
}

void D3D_Renderer_Z::BindMaterialSamplers(const PShaderDecl_Z& pixel)
{
    const Material_Z* material = currentMaterial;
    // Qualities above 2 count as 2, the last entry of the filter tables. Quality 0 filters without
    // blending mip levels, 1 blends them, and 2 adds anisotropic filtering.
    const uint32_t q = std::min<uint32_t>(textureQuality, 2);
    constexpr host::GfxTextureFilter kMinFilters[] = {host::GfxTextureFilter::Linear, host::GfxTextureFilter::Linear,
                                                      host::GfxTextureFilter::Anisotropic};
    constexpr host::GfxTextureFilter kMipFilters[] = {host::GfxTextureFilter::Point, host::GfxTextureFilter::Linear,
                                                      host::GfxTextureFilter::Linear};
    host::GfxTextureFilter minFilter = kMinFilters[q];
    host::GfxTextureFilter magFilter = host::GfxTextureFilter::Linear;
    host::GfxTextureFilter mipFilter = kMipFilters[q];
    Bitmap_Z* first = material != nullptr ? material->GetLayerBitmap(0) : nullptr;
    // The first layer's bitmap decides for all the stages: without its filter bit every layer is
    // sampled by points, whatever the quality.
    if (first != nullptr && (first->carriedWord & kBitmapFiltered) == 0)
        minFilter = magFilter = mipFilter = host::GfxTextureFilter::Point;
    const uint32_t materialFlags = material != nullptr ? material->flags : 0;
    const uint32_t addressU = AddressOf(materialFlags, kMaterialBorderU, kMaterialClampU);
    const uint32_t addressV = AddressOf(materialFlags, kMaterialBorderV, kMaterialClampV);
    const PixelShaderRegisters& r = pixel.registers;
    // The first negative kind ends the list. The kind chooses the material's layer, the register
    // chooses the stage.
    for (int i = 0; i < PixelShaderRegisters::kMaterialSamplers && r.textureKind[i] >= 0; ++i) {
        const auto stage = static_cast<uint32_t>(r.textureRegister[i]);
        BindBitmap(stage, material != nullptr ? material->GetLayerBitmap(r.textureKind[i]) : nullptr);
        SetSamplerStateCached(stage, GfxSamplerState::MinFilter, GfxValue(minFilter));
        SetSamplerStateCached(stage, GfxSamplerState::MagFilter, GfxValue(magFilter));
        SetSamplerStateCached(stage, GfxSamplerState::MipFilter, GfxValue(mipFilter));
        SetSamplerStateCached(stage, GfxSamplerState::AddressU, addressU);
        SetSamplerStateCached(stage, GfxSamplerState::AddressV, addressV);
    }
}

void D3D_Renderer_Z::SetSamplerFilters(uint32_t stage, host::GfxTextureFilter minFilter,
                                       host::GfxTextureFilter magFilter, host::GfxTextureFilter mipFilter)
{
    SetSamplerStateCached(stage, GfxSamplerState::MinFilter, GfxValue(minFilter));
    SetSamplerStateCached(stage, GfxSamplerState::MagFilter, GfxValue(magFilter));
    SetSamplerStateCached(stage, GfxSamplerState::MipFilter, GfxValue(mipFilter));
}

void D3D_Renderer_Z::SetSamplerAddress(uint32_t stage, uint32_t addressU, uint32_t addressV)
{
    SetSamplerStateCached(stage, GfxSamplerState::AddressU, addressU);
    SetSamplerStateCached(stage, GfxSamplerState::AddressV, addressV);
}

// Binds the textures that do not come from the material's ordinary layers: screen and depth
// copies, shadow maps, light and bump textures. A negative register means that the program has no
// such sampler, and its stage is left alone.
void D3D_Renderer_Z::BindSpecialSamplers(const PShaderDecl_Z& pixel)
{
    using host::GfxTextureFilter;
    const PixelShaderRegisters& r = pixel.registers;
    const DrawRecord& record = executing != nullptr ? *executing : kNoRecordExecuting;
    const uint32_t clamp = GfxValue(host::GfxTextureAddress::Clamp);
    const uint32_t wrap = GfxValue(host::GfxTextureAddress::Wrap);
    const uint32_t mirror = GfxValue(host::GfxTextureAddress::Mirror);
    const auto stageOf = [](int32_t reg) { return static_cast<uint32_t>(reg); };
    const auto reference = [&record](int index) { return record.textures[index]; };
    // Gives the bitmap's device texture index directly, with kNoDeviceTexture for a missing
    // bitmap.
    const auto targetOf = [](const Bitmap_Z* bitmap) {
        return bitmap != nullptr ? bitmap->deviceTexture : Bitmap_Z::kNoDeviceTexture;
    };

    if (r.diffuseShadowMap >= 0) {
        const uint32_t stage = stageOf(r.diffuseShadowMap);
        const uint32_t materialFlags = currentMaterial != nullptr ? currentMaterial->flags : 0;
        BindBitmap(stage, currentMaterial != nullptr ? currentMaterial->GetLayerBitmap(0) : nullptr);
        SetSamplerFilters(stage, GfxTextureFilter::Linear, GfxTextureFilter::Linear, GfxTextureFilter::Point);
        SetSamplerAddress(stage, AddressOf(materialFlags, kMaterialBorderU, kMaterialClampU),
                          AddressOf(materialFlags, kMaterialBorderV, kMaterialClampV));
    }
    if (r.screenCopy >= 0)
        BindTexture(stageOf(r.screenCopy), screenTargets.screenCopy);
    if (r.shrunkScreenCopy >= 0)
        BindTexture(stageOf(r.shrunkScreenCopy), screenTargets.shrunkCopy);
    // Reads the same screen copy as above, but by points and mirrored at the edges.
    if (r.renderTarget >= 0) {
        const uint32_t stage = stageOf(r.renderTarget);
        BindTexture(stage, screenTargets.screenCopy);
        SetSamplerStateCached(stage, GfxSamplerState::MinFilter, GfxValue(GfxTextureFilter::Point));
        SetSamplerStateCached(stage, GfxSamplerState::MagFilter, GfxValue(GfxTextureFilter::Point));
        SetSamplerAddress(stage, mirror, mirror);
    }
    // The depth copy and the G-buffer are bound as they exist; the passes that fill them make them.
    if (r.depthBuffer >= 0) {
        const uint32_t stage = stageOf(r.depthBuffer);
        BindTexture(stage, GetDepthCopyTexture());
        SetSamplerStateCached(stage, GfxSamplerState::MinFilter, GfxValue(GfxTextureFilter::Point));
        SetSamplerStateCached(stage, GfxSamplerState::MagFilter, GfxValue(GfxTextureFilter::Point));
    }
    if (r.lightBuffer >= 0) {
        const uint32_t stage = stageOf(r.lightBuffer);
        BindBitmap(stage, reference(6));
        SetSamplerFilters(stage, GfxTextureFilter::Point, GfxTextureFilter::Point, GfxTextureFilter::None);
        SetSamplerAddress(stage, clamp, clamp);
    }
    if (r.gBuffer[0] >= 0) {
        const uint32_t stage = stageOf(r.gBuffer[0]);
        BindTexture(stage, GetGBufferTexture());
        SetSamplerFilters(stage, GfxTextureFilter::Point, GfxTextureFilter::Point, GfxTextureFilter::None);
        SetSamplerAddress(stage, clamp, clamp);
    }
    if (r.globalCube >= 0) {
        const uint32_t stage = stageOf(r.globalCube);
        BindBitmap(stage, reference(5));
        SetSamplerFilters(stage, GfxTextureFilter::Linear, GfxTextureFilter::Linear, GfxTextureFilter::None);
        SetSamplerAddress(stage, clamp, clamp);
    }
    // Sets no addressing, unlike the spot shadow map below; the stage keeps what it had.
    if (r.shadowMap >= 0) {
        const uint32_t stage = stageOf(r.shadowMap);
        BindTexture(stage, targetOf(reference(4)));
        SetSamplerFilters(stage, GfxTextureFilter::Point, GfxTextureFilter::Point, GfxTextureFilter::None);
    }
    if (r.spotShadowMap >= 0) {
        const uint32_t stage = stageOf(r.spotShadowMap);
        BindTexture(stage, targetOf(reference(kSpotShadowStage)));
        SetSamplerFilters(stage, GfxTextureFilter::Point, GfxTextureFilter::Point, GfxTextureFilter::None);
        SetSamplerAddress(stage, clamp, clamp);
    }
    if (r.radiosityMap >= 0) {
        const uint32_t stage = stageOf(r.radiosityMap);
        // Feature bit 0x008 chooses the record's texture 3 in place of 2.
        BindBitmap(stage, reference((featureFlags & 0x008) != 0 ? 3 : 2));
        SetSamplerAddress(stage, clamp, clamp);
    }
    // A second diffuse texture takes the stage only when one is given: our programs declare a single
    // "sDiffuse", and without one the material's own texture stays there.
    if (r.diffuse >= 0 && reference(1) != nullptr)
        BindBitmap(stageOf(r.diffuse), reference(1));
    const uint32_t q = std::min<uint32_t>(textureQuality, 2);
    constexpr GfxTextureFilter kBumpMinFilters[] = {GfxTextureFilter::Linear, GfxTextureFilter::Linear,
                                                    GfxTextureFilter::Anisotropic};
    // Three spot and three bump textures at most, each checked by itself. The spot maps are the
    // record's textures 10 to 12 and the bump maps 7 to 9, so i = 1 takes 11 and 8.
    for (int i = 0; i < 3; ++i) {
        if (r.projSpotMap[i] >= 0) {
            const uint32_t stage = stageOf(r.projSpotMap[i]);
            BindBitmap(stage, reference(10 + i));
            SetSamplerFilters(stage, GfxTextureFilter::Linear, GfxTextureFilter::Linear, GfxTextureFilter::None);
            SetSamplerAddress(stage, clamp, clamp);
        }
        if (r.bumpMap[i] >= 0) {
            const uint32_t stage = stageOf(r.bumpMap[i]);
            BindBitmap(stage, reference(7 + i));
            SetSamplerFilters(stage, kBumpMinFilters[q], GfxTextureFilter::Linear, GfxTextureFilter::Point);
            SetSamplerAddress(stage, wrap, wrap);
        }
    }
}

// Called after each successful draw. With three passes the first call saves the state, makes
// blending additive and binds pass 1, the second binds pass 2, and the third restores the state.
// Sets of one pass leave here early and change no state.
void D3D_Renderer_Z::NextPass()
{
    ++passIndex;
    if (currentSet == nullptr || passCount <= 1)
        return;
    if (passIndex == 1) {
        // Must be read before the next line changes the applied bits.
        savedPassBits = appliedStateBits;
        ApplyStateBits(static_cast<uint16_t>(appliedStateBits | kBitAlphaBlend));
        // Later passes add their light to what the first one drew. The flag wins over the
        // material's other blend flags.
        ApplyMaterialBlend((currentMaterial != nullptr ? currentMaterial->flags : 0) | kMaterialAdditive);
    }
    if (passIndex >= passCount) {
        RestorePassState();
        return;
    }
    BindPass();
}

// After the last pass of a set, or the failure of one after the first: the record's own bits and
// its material's blend again.
void D3D_Renderer_Z::RestorePassState()
{
    // savedPassBits is filled when pass 1 begins, so this may run only after that; the draw loops
    // make sure of it with their test of pass > 0.
    ApplyStateBits(savedPassBits);
    ApplyMaterialBlend(currentMaterial != nullptr ? currentMaterial->flags : 0);
}
