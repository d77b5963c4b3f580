/*
 * Keeps the state that the layer sets and passes it on to GL. Most setters check their arguments,
 * store them and mark what became stale; SetSamplerState is the exception and writes to the
 * stage's sampler object at once. The Apply methods bring GL up to date, by dirty flags or by
 * comparing renderStates with appliedStates, so repeated settings cost no GL calls.
 * ApplyRenderStates has to run before ApplyHostState, because changes to clip planes or the alpha
 * test reach the shaders through the block that the latter uploads.
 */
#include "platform/host/gfx/GlDevice.h"

#include "platform/host/gfx/GfxCallRules.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {

namespace {

/// GL's smallest resolvable depth step for 24-bit depth; the layer's depth bias is in 0..1 units.
constexpr float kDepthBiasUnits = 16777216.0f;

// The layer's values start at 1, so 3 reads table[2], GL_EQUAL. Values outside the range are
// clamped: 0 becomes GL_NEVER and 9 becomes GL_ALWAYS. The shader's alpha test uses the same
// numbering.
GLenum CompareOf(uint32_t value)
{
    static const GLenum table[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return table[std::clamp<uint32_t>(value, 1, 8) - 1];
}

// Numbered from 1 like CompareOf: 5 gives GL_SRC_ALPHA and 6 its complement, the usual pair for
// transparency. Values above 10 end up as GL_ONE_MINUS_DST_COLOR.
GLenum BlendOf(uint32_t value)
{
    static const GLenum table[] = {GL_ZERO,      GL_ONE,       GL_SRC_COLOR,           GL_ONE_MINUS_SRC_COLOR,
                                   GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                   GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR};
    return table[std::clamp<uint32_t>(value, 1, 10) - 1];
}

GLenum BlendOpOf(uint32_t value)
{
    static const GLenum table[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    return table[std::clamp<uint32_t>(value, 1, 5) - 1];
}

GLenum StencilOpOf(uint32_t value)
{
    static const GLenum table[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return table[std::clamp<uint32_t>(value, 1, 8) - 1];
}

GLint AddressOf(uint32_t value)
{
    // Any value other than Mirror and Clamp repeats the texture.
    if (value == GfxValue(GfxTextureAddress::Mirror))
        return GL_MIRRORED_REPEAT;
    return value == GfxValue(GfxTextureAddress::Clamp) ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

void Enable(GLenum capability, bool on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

void GlDevice::ForgetAppliedStates()
{
    // Inverting all bits gives a value that differs from the current one whatever that is, 0
    // becoming 0xFFFFFFFF. ApplyRenderStates thus finds each state, as it stands now, changed and
    // sends it again.
    appliedStates = renderStates;
    for (uint32_t& v : appliedStates)
        v = ~v;
    hostStateDirty = true;
    texturesDirty = true;
}

GfxResult GlDevice::SetRenderTarget(uint32_t index, GfxSurface* surface)
{
    // Target 0 may not be removed, since SetViewport reads its size through renderTargets[0]. The
    // other targets accept null, which clears the slot.
    if (index >= kGfxMaxRenderTargets || (surface == nullptr && index == 0) ||
        (surface != nullptr && (surface->Desc().usage & kGfxUsageRenderTarget) == 0))
        return GfxResult::InvalidCall;
    renderTargets[index] = surface;
    targetsDirty = true;
    if (index == 0) {
        // A new target 0 resets the viewport to the whole surface and full depth range, so a
        // caller that wants a smaller one has to set it afterwards.
        viewport = GfxViewport{0, 0, surface->Desc().width, surface->Desc().height, 0.0f, 1.0f};
        hostStateDirty = true;
    }
    return GfxResult::Ok;
}

GfxResult GlDevice::SetDepthStencilSurface(GfxSurface* surface)
{
    if (surface != nullptr && (surface->Desc().usage & kGfxUsageDepthStencil) == 0)
        return GfxResult::InvalidCall;
    depthSurface = surface;
    targetsDirty = true;
    return GfxResult::Ok;
}

GfxResult GlDevice::SetViewport(const GfxViewport& v)
{
    const GfxSurfaceDesc& target = renderTargets[0]->Desc();
    // The sums are taken in 64 bits, because in 32 bits x = 0xFFFFFFFF with width 1 would wrap to
    // 0 and pass. The negated depth tests also refuse NaN. Empty sizes are refused since
    // ApplyHostState divides by them.
    if (v.width == 0 || v.height == 0 || uint64_t{v.x} + v.width > target.width ||
        uint64_t{v.y} + v.height > target.height || !(v.minZ >= 0.0f) || !(v.maxZ <= 1.0f))
        return GfxResult::InvalidCall;
    viewport = v;
    hostStateDirty = true;
    return GfxResult::Ok;
}

GfxResult GlDevice::SetRenderState(GfxRenderState state, uint32_t value)
{
    if (!GfxCallRules::RenderStateValue(state, value))
        return GfxResult::InvalidCall;
    // Nothing goes to GL here. A state that is changed and set back before the next
    // ApplyRenderStates causes no GL call at all.
    renderStates[static_cast<uint32_t>(state)] = value;
    return GfxResult::Ok;
}

GfxResult GlDevice::SetSamplerState(uint32_t stage, GfxSamplerState state, uint32_t value)
{
    if (stage >= kGfxMaxStages || !GfxCallRules::SamplerStateValue(state, value))
        return GfxResult::InvalidCall;
    uint32_t& current = samplerStates[stage][static_cast<uint32_t>(state)];
    // The sampler object belongs to the stage and not to the texture, so texturesDirty stays
    // untouched. As GL is called directly, the device's context must be current.
    if (current != value) {
        current = value;
        ApplySampler(stage, state);
    }
    return GfxResult::Ok;
}

void GlDevice::ApplySampler(uint32_t stage, GfxSamplerState state)
{
    const auto& s = samplerStates[stage];
    const GLuint sampler = samplers[stage];
    const auto get = [&s](GfxSamplerState which) { return s[static_cast<uint32_t>(which)]; };
    switch (state) {
    case GfxSamplerState::AddressU:
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressOf(get(state)));
        break;
    case GfxSamplerState::AddressV:
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressOf(get(state)));
        break;
    case GfxSamplerState::AddressW:
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, AddressOf(get(state)));
        break;
    case GfxSamplerState::MagFilter:
        // Magnification has no mip levels and no anisotropic mode of its own, so everything except
        // Point is linear.
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                            get(state) == GfxValue(GfxTextureFilter::Point) ? GL_NEAREST : GL_LINEAR);
        break;
    case GfxSamplerState::MinFilter:
    case GfxSamplerState::MipFilter:
    // GL joins the minification and mip filters in one value, so a change of either builds it anew
    // from both. Linear min with Point mip, for example, gives GL_LINEAR_MIPMAP_NEAREST. A mip
    // value below Point leaves the plain filter, which reads the base level alone.
    case GfxSamplerState::MaxAnisotropy: {
        const uint32_t min = get(GfxSamplerState::MinFilter);
        const uint32_t mip = get(GfxSamplerState::MipFilter);
        const bool linear = min != GfxValue(GfxTextureFilter::Point);
        GLint filter = linear ? GL_LINEAR : GL_NEAREST;
        if (mip == GfxValue(GfxTextureFilter::Point))
            filter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        else if (mip >= GfxValue(GfxTextureFilter::Linear))
            filter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
        // The parameter exists only with the anisotropy extension. The amount goes back to 1 when
        // the filter is no longer Anisotropic, otherwise the sampler would keep the earlier one.
        if (hasAnisotropy) {
            const bool anisotropic = min == GfxValue(GfxTextureFilter::Anisotropic);
            const float amount = anisotropic ? static_cast<float>(get(GfxSamplerState::MaxAnisotropy)) : 1.0f;
            glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, amount);
        }
        break;
    }
    case GfxSamplerState::MipMapLodBias:
        glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, GfxBitsFloat(get(state)));
        break;
    case GfxSamplerState::MaxMipLevel:
        // The state names the most detailed level that may be used, which is a lower bound on the
        // level of detail in GL: 2 keeps levels 0 and 1 from being sampled.
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(get(state)));
        break;
    }
}

GfxResult GlDevice::SetTexture(uint32_t stage, GfxTexture* texture)
{
    if (stage >= kGfxMaxStages)
        return GfxResult::InvalidCall;
    textures[stage] = texture;
    texturesDirty = true;
    return GfxResult::Ok;
}

GfxResult GlDevice::SetTextureStageState(uint32_t stage, GfxTextureStageState state, uint32_t)
{
    // TextureTransformFlags is accepted for a valid stage, but its value is neither stored nor
    // used. Other states are refused.
    return stage < kGfxMaxStages && state == GfxTextureStageState::TextureTransformFlags ? GfxResult::Ok
                                                                                          : GfxResult::InvalidCall;
}

GfxResult GlDevice::SetClipPlane(uint32_t index, const float plane[4])
{
    if (index >= kGfxMaxClipPlanes || plane == nullptr)
        return GfxResult::InvalidCall;
    // The four floats are copied, so the caller's array need not outlive the call. The shader
    // tests planes in the layer's clip space, before y is flipped and depth is remapped.
    std::copy(plane, plane + 4, clipPlanes[index].begin());
    hostStateDirty = true;
    return GfxResult::Ok;
}

GfxResult GlDevice::SetVertexDecl(GfxVertexDecl* newDecl)
{
    decl = newDecl;
    attributesDirty = true;
    return GfxResult::Ok;
}

GfxResult GlDevice::SetStreamSource(uint32_t stream, GfxVertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    // With a buffer the stride must not be 0 and the offset must lie inside it. With null the
    // stream is reset, and offset and stride are ignored.
    if (stream >= kGfxMaxStreams || (buffer != nullptr && (stride == 0 || offset >= buffer->Size())))
        return GfxResult::InvalidCall;
    streams[stream] = buffer != nullptr ? Stream{buffer, buffer->backendName, buffer->Size(), offset, stride} : Stream{};
    attributesDirty = true;
    return GfxResult::Ok;
}

GfxResult GlDevice::SetIndices(GfxIndexBuffer* buffer)
{
    indices = buffer;
    return GfxResult::Ok;
}

GfxResult GlDevice::SetVertexProgram(GfxProgram* program)
{
    // Null is accepted and unsets the program; FindLinked then returns nullptr, as it does when
    // either stage is missing.
    if (program != nullptr && program->Stage() != GfxProgramStage::Vertex)
        return GfxResult::InvalidCall;
    vertexProgram = program;
    attributesDirty = true;
    return GfxResult::Ok;
}

GfxResult GlDevice::SetPixelProgram(GfxProgram* program)
{
    if (program != nullptr && program->Stage() != GfxProgramStage::Pixel)
        return GfxResult::InvalidCall;
    pixelProgram = program;
    return GfxResult::Ok;
}

GfxResult GlDevice::SetVertexConstants(uint32_t firstRegister, const float* data, uint32_t count)
{
    if (data == nullptr || uint64_t{firstRegister} + count > kGfxVertexConstantRegisters)
        return GfxResult::InvalidCall;
    std::memcpy(&vertexConstants[size_t{firstRegister} * 4], data, size_t{count} * 4 * sizeof(float));
    // One range covers all registers written since the last upload. Writing 10 to 11 and then 40
    // to 41 makes it 10 up to but not including 42, so the untouched registers between are sent
    // again. The sum fits in 32 bits, as the check above has bounded it.
    vertexDirtyFirst = std::min(vertexDirtyFirst, firstRegister);
    vertexDirtyEnd = std::max(vertexDirtyEnd, firstRegister + count);
    return GfxResult::Ok;
}

GfxResult GlDevice::SetPixelConstants(uint32_t firstRegister, const float* data, uint32_t count)
{
    if (data == nullptr || uint64_t{firstRegister} + count > kGfxPixelConstantRegisters)
        return GfxResult::InvalidCall;
    std::memcpy(&pixelConstants[size_t{firstRegister} * 4], data, size_t{count} * 4 * sizeof(float));
    // A counter takes the place of a dirty flag because each linked pair has uniforms of its own.
    // Every pair compares it with the version it last uploaded.
    ++pixelConstantsVersion;
    return GfxResult::Ok;
}

void GlDevice::ApplyVertexConstants()
{
    if (vertexDirtyFirst >= vertexDirtyEnd)
        return;
    glBindBuffer(GL_UNIFORM_BUFFER, vertexConstantBuffer);
    // A register is 16 bytes, so the range 10 to 42 uploads 512 bytes at offset 160.
    glBufferSubData(GL_UNIFORM_BUFFER, vertexDirtyFirst * 16, (vertexDirtyEnd - vertexDirtyFirst) * 16,
                    &vertexConstants[size_t{vertexDirtyFirst} * 4]);
    // The first register past the table and an end of 0 stand for an empty range; the next write
    // narrows it through min and max.
    vertexDirtyFirst = kGfxVertexConstantRegisters;
    vertexDirtyEnd = 0;
}

void GlDevice::ApplyRenderStates()
{
    const auto state = [this](GfxRenderState s) { return renderStates[static_cast<uint32_t>(s)]; };
    // States that share a GL call are tested as a list, since a change in one of them means
    // sending them all.
    const auto changed = [this](std::initializer_list<GfxRenderState> list) {
        bool any = false;
        for (GfxRenderState s : list) {
            const uint32_t i = static_cast<uint32_t>(s);
            any = any || appliedStates[i] != renderStates[i];
        }
        return any;
    };
    using S = GfxRenderState;
    if (changed({S::ZEnable}))
        Enable(GL_DEPTH_TEST, state(S::ZEnable) != 0);
    if (changed({S::ZWriteEnable}))
        glDepthMask(state(S::ZWriteEnable) != 0 ? GL_TRUE : GL_FALSE);
    if (changed({S::ZFunc}))
        glDepthFunc(CompareOf(state(S::ZFunc)));
    if (changed({S::ColorWriteEnable})) {
        const uint32_t m = state(S::ColorWriteEnable);
        // Bits 0 to 3 stand for red, green, blue and alpha, so 7 writes colour and leaves alpha
        // alone.
        glColorMask((m & 1) != 0, (m & 2) != 0, (m & 4) != 0, (m & 8) != 0);
    }
    if (changed({S::AlphaBlendEnable}))
        Enable(GL_BLEND, state(S::AlphaBlendEnable) != 0);
    if (changed({S::SrcBlend, S::DestBlend}))
        glBlendFunc(BlendOf(state(S::SrcBlend)), BlendOf(state(S::DestBlend)));
    if (changed({S::BlendOp}))
        glBlendEquation(BlendOpOf(state(S::BlendOp)));
    if (changed({S::CullMode})) {
        // Clockwise triangles of the layer land counter-clockwise in GL's window space.
        const uint32_t cull = state(S::CullMode);
        Enable(GL_CULL_FACE, cull != GfxValue(GfxCull::None));
        // The flip of y in the vertex epilogue reverses the winding, so culling clockwise means
        // culling GL's front faces, which are counter-clockwise by default. With None the face is
        // set as well but has no effect.
        glCullFace(cull == GfxValue(GfxCull::Cw) ? GL_FRONT : GL_BACK);
    }
    if (changed({S::FillMode})) {
        const uint32_t fill = state(S::FillMode);
        glPolygonMode(GL_FRONT_AND_BACK, fill == GfxValue(GfxFill::Point)       ? GL_POINT
                                         : fill == GfxValue(GfxFill::Wireframe) ? GL_LINE
                                                                                : GL_FILL);
    }
    if (changed({S::StencilEnable, S::TwoSidedStencilMode, S::StencilFunc, S::StencilRef, S::StencilMask,
                 S::StencilWriteMask, S::StencilFail, S::StencilZFail, S::StencilPass, S::CcwStencilFunc,
                 S::CcwStencilFail, S::CcwStencilZFail, S::CcwStencilPass}))
        ApplyStencil();
    if (changed({S::DepthBias, S::SlopeScaleDepthBias})) {
        const float bias = GfxBitsFloat(state(S::DepthBias));
        const float slope = GfxBitsFloat(state(S::SlopeScaleDepthBias));
        const bool on = bias != 0.0f || slope != 0.0f;
        // Offsets are switched for both filled and wireframe drawing, so that FillMode does not
        // change whether the bias applies.
        Enable(GL_POLYGON_OFFSET_FILL, on);
        Enable(GL_POLYGON_OFFSET_LINE, on);
        // GL multiplies the second argument by its smallest depth step, so the bias is scaled up
        // first: 0.00001 becomes about 168 units.
        glPolygonOffset(slope, bias * kDepthBiasUnits);
    }
    if (changed({S::ClipPlaneEnable})) {
        for (uint32_t i = 0; i < kGfxMaxClipPlanes; ++i)
            Enable(GL_CLIP_DISTANCE0 + i, (state(S::ClipPlaneEnable) >> i & 1) != 0);
        // The block holds different plane values for enabled and disabled planes, so a new mask
        // means a new upload even when no plane moved. A mask of 5 enables planes 0 and 2.
        hostStateDirty = true;
    }
    if (changed({S::AlphaTestEnable, S::AlphaRef, S::AlphaFunc}))
        hostStateDirty = true;
    // The copy has to come last, because the tests above compare against the old values.
    appliedStates = renderStates;
}

void GlDevice::ApplyStencil()
{
    const auto state = [this](GfxRenderState s) { return renderStates[static_cast<uint32_t>(s)]; };
    using S = GfxRenderState;
    Enable(GL_STENCIL_TEST, state(S::StencilEnable) != 0);
    // Reference and mask are shared by both faces; only the comparison and the operations can
    // differ between them.
    const auto ref = static_cast<GLint>(state(S::StencilRef) & 0xFF);
    const GLuint mask = state(S::StencilMask);
    const bool twoSided = state(S::TwoSidedStencilMode) != 0;
    // Without two-sided mode one call sets both faces, which also overwrites what an earlier
    // two-sided setting left on the back. With it, the Ccw states go to GL_BACK, since the layer's
    // counter-clockwise triangles end up as back faces.
    const GLenum front = twoSided ? GL_FRONT : GL_FRONT_AND_BACK;
    glStencilFuncSeparate(front, CompareOf(state(S::StencilFunc)), ref, mask);
    glStencilOpSeparate(front, StencilOpOf(state(S::StencilFail)), StencilOpOf(state(S::StencilZFail)),
                        StencilOpOf(state(S::StencilPass)));
    if (twoSided) {
        glStencilFuncSeparate(GL_BACK, CompareOf(state(S::CcwStencilFunc)), ref, mask);
        glStencilOpSeparate(GL_BACK, StencilOpOf(state(S::CcwStencilFail)), StencilOpOf(state(S::CcwStencilZFail)),
                            StencilOpOf(state(S::CcwStencilPass)));
    }
    glStencilMask(state(S::StencilWriteMask));
}

void GlDevice::ApplyHostState()
{
    if (!hostStateDirty)
        return;
    hostStateDirty = false;
    // The viewport's y is passed on unchanged: the vertex epilogue has flipped the image, so the
    // layer's top row is row 0 in GL.
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y), static_cast<GLsizei>(viewport.width),
               static_cast<GLsizei>(viewport.height));
    glDepthRange(viewport.minZ, viewport.maxZ);
    // Row 0 is the position fixup, rows 1 to 6 are the clip planes and row 7 is the alpha test,
    // matching HostState in the shaders. Starting from zero means the rows below need to set only
    // what differs.
    float block[8][4] = {};
    // One pixel in clip units moves pixel centres from GL's half-integers onto integers.
    block[0][0] = 1.0f / static_cast<float>(viewport.width);
    // Clip space is 2 units wide, so at 640 by 480 the value 1/640 is 0.5 pixel across and 1/480
    // is 0.5 pixel down.
    block[0][1] = 1.0f / static_cast<float>(viewport.height);
    const auto state = [this](GfxRenderState s) { return renderStates[static_cast<uint32_t>(s)]; };
    // A plane that is off passes every point in front of the eye: some drivers clip by every
    // distance the program writes when no plane is enabled.
    const uint32_t enabled = state(GfxRenderState::ClipPlaneEnable);
    for (uint32_t i = 0; i < kGfxMaxClipPlanes; ++i) {
        if ((enabled >> i & 1) != 0)
            std::copy(clipPlanes[i].begin(), clipPlanes[i].end(), block[1 + i]);
        else
            block[1 + i][3] = 1.0f;
    }
    block[7][0] = state(GfxRenderState::AlphaTestEnable) != 0 ? 1.0f : 0.0f;
    // The shader turns function and reference back into integers. Small whole numbers are exact as
    // floats, so 128 arrives as 128.
    block[7][1] = static_cast<float>(state(GfxRenderState::AlphaFunc));
    block[7][2] = static_cast<float>(state(GfxRenderState::AlphaRef));
    glBindBuffer(GL_UNIFORM_BUFFER, hostStateBuffer);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, block);
}

void GlDevice::ApplyTextures()
{
    if (!texturesDirty)
        return;
    texturesDirty = false;
    for (uint32_t stage = 0; stage < kGfxMaxStages; ++stage) {
        const GfxTexture* texture = textures[stage];
        const uint32_t name = texture != nullptr ? texture->backendName : 0;
        // An empty stage counts as a 2D target with name 0, so clearing one unbinds its texture.
        const uint32_t target = texture != nullptr && texture->Type() == GfxTextureType::Cube ? GL_TEXTURE_CUBE_MAP
                                                                                               : GL_TEXTURE_2D;
        if (boundTextures[stage] == name && boundTargets[stage] == target)
            continue;
        glActiveTexture(GL_TEXTURE0 + stage);
        // When the binding is unknown the recorded target cannot be relied on either, so both
        // targets are cleared.
        if (boundTextures[stage] == kUnknownTexture) {
            glBindTexture(GL_TEXTURE_2D, 0);
            glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        } else if (boundTargets[stage] != 0 && boundTargets[stage] != target) {
            // A unit can hold a 2D and a cube texture at once. When a stage changes from cube to
            // 2D, the cube is unbound first, so that a unit keeps no more than the texture
            // recorded for it.
            glBindTexture(boundTargets[stage], 0);
        }
        glBindTexture(target, name);
        boundTextures[stage] = name;
        boundTargets[stage] = target;
    }
}

} // namespace host
