/*
 * Turns the host's device calls into OpenGL objects and state. Creation methods check their
 * arguments, build a resource object with a fresh id and keep the GL name in its backendName;
 * unlock calls copy the CPU bytes to GL, and ResourceReleased drops bindings before deleting the
 * name. Frames go into a back buffer that is a texture, which Present blits to the window. Current
 * bindings and states are mirrored in members, so code here that touches GL directly must mark the
 * matching mirror dirty or unknown. GL calls belong to the thread that created the device, and
 * programs released on other threads wait in a queue for it.
 */
#include "platform/host/gfx/GlDevice.h"

#include "platform/host/gfx/FrameFit.h"

#include "platform/host/gfx/DxtDecoder.h"
#include "platform/host/gfx/GfxCallRules.h"
#include "platform/host/gfx/GfxFormatInfo.h"
#include "platform/host/gfx/GlFormat.h"

// Must precede the GL header, which declares its function prototypes only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <vector>

namespace host {

namespace {

/// Size of the device's own uniform block: position fix-up, six clip planes, alpha test.
constexpr uint32_t kHostStateBytes = 8 * 16;

// GL numbers the six cube face targets consecutively, so the face is added as an offset: face 3
// gives POSITIVE_X + 3, which is NEGATIVE_Y. The values of GfxCubeFace therefore have to keep GL's
// order +X, -X, +Y, -Y, +Z, -Z.
GLenum FaceTarget(GfxTextureType type, GfxCubeFace face)
{
    return type == GfxTextureType::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face)
                                        : GL_TEXTURE_2D;
}

} // namespace

// Needs the context current on the calling thread, as the constructor already makes GL objects.
// `out` stays null on every failure; if the screen surfaces cannot be made, the half-ready device
// is destroyed on return and its destructor deletes what the constructor made.
GfxResult GlDevice::Create(GlContext& context, bool hasS3tc, bool hasAnisotropy, const GfxPresentParams& params,
                           std::unique_ptr<GlDevice>& out)
{
    out.reset();
    // Sides from 1 to 8192 pass, 8193 does not. The depth format counts only when an automatic
    // depth surface is wanted, so it may hold anything otherwise. Reset repeats these conditions
    // and has to stay in step with them.
    if (params.width == 0 || params.height == 0 || params.width > 8192 || params.height > 8192 ||
        !GfxCallRules::IsColorTargetFormat(params.backBufferFormat) ||
        (params.autoDepthStencil && GlFormat::DepthFormat(params.depthStencilFormat) == 0))
        return GfxResult::InvalidCall;
    std::unique_ptr<GlDevice> device(new GlDevice(context, hasS3tc, hasAnisotropy, params));
    const GfxResult r = device->MakeScreenSurfaces();
    if (r != GfxResult::Ok)
        return r;
    out = std::move(device);
    return GfxResult::Ok;
}

GlDevice::GlDevice(GlContext& context, bool hasS3tc, bool hasAnisotropy, const GfxPresentParams& params)
    : context(context), ownerThread(std::this_thread::get_id()), hasS3tc(hasS3tc), hasAnisotropy(hasAnisotropy), params(params)
{
    // A core profile has no default vertex array object, and attribute setup and draws fail
    // without one bound.
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenFramebuffers(1, &drawFramebuffer);
    glGenFramebuffers(1, &readFramebuffer);
    glGenFramebuffers(1, &copyFramebuffer);
    glGenBuffers(1, &vertexConstantBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, vertexConstantBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof vertexConstants, nullptr, GL_DYNAMIC_DRAW);
    // Binding points 0 (vertex constants) and 1 (host state) are a contract with the shaders:
    // their uniform blocks must use the same numbers.
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, vertexConstantBuffer);
    glGenBuffers(1, &hostStateBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, hostStateBuffer);
    glBufferData(GL_UNIFORM_BUFFER, kHostStateBytes, nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 1, hostStateBuffer);
    glGenBuffers(1, &userVertexBuffer);
    glGenSamplers(kGfxMaxStages, samplers.data());
    // A sampler object bound to a unit overrides the filter and wrap parameters of the texture
    // there, so one texture can be sampled differently on two stages.
    for (uint32_t stage = 0; stage < kGfxMaxStages; ++stage)
        glBindSampler(stage, samplers[stage]);
    // Rows are tightly packed in the CPU copies. With GL's default alignment of 4, a row of three
    // 16-bit pixels would be read as 8 bytes instead of 6 and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    SetDefaultStates();
}

// Needs the context still current. Queued programs and screen surfaces go first, while the tables
// that releasing a resource consults are still in use.
GlDevice::~GlDevice()
{
    DeleteProgramsReleasedElsewhere();
    DropScreenSurfaces();
    for (auto& [key, linked] : linkedPrograms)
        glDeleteProgram(linked.program);
    glDeleteSamplers(kGfxMaxStages, samplers.data());
    glDeleteBuffers(1, &userVertexBuffer);
    glDeleteBuffers(1, &hostStateBuffer);
    glDeleteBuffers(1, &vertexConstantBuffer);
    glDeleteFramebuffers(1, &copyFramebuffer);
    glDeleteFramebuffers(1, &readFramebuffer);
    glDeleteFramebuffers(1, &drawFramebuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

// GL holds an error until it is read, so one left by an earlier call would be blamed on the next
// creation. The limit of 16 reads keeps the loop finite even if glGetError never reports
// GL_NO_ERROR.
void GlDevice::ClearErrors()
{
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// Ids from the default pool are remembered until ResourceReleased erases them; Reset refuses to
// run while one is left. Pass false for objects that may outlive a Reset or that the device itself
// owns.
uint32_t GlDevice::NewId(bool defaultPool)
{
    const uint32_t id = nextId.fetch_add(1);
    if (defaultPool)
        defaultPoolIds.insert(id);
    return id;
}

// Builds the back buffer and optional depth surface from `params`, then binds them as target 0 and
// depth with a viewport over the whole frame. Used for both creation and Reset.
GfxResult GlDevice::MakeScreenSurfaces()
{
    ClearErrors();
    // The old surfaces go before backBufferId is overwritten: ResourceReleased needs the old id to
    // know that this surface's name is a texture, not a renderbuffer.
    DropScreenSurfaces();
    GlFormat format;
    GlFormat::Of(params.backBufferFormat, hasS3tc, format);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.internalFormat), static_cast<GLsizei>(params.width),
                 static_cast<GLsizei>(params.height), 0, format.clientFormat, format.clientType, nullptr);
    // Level 0 is the only one allocated. With GL's default maximum level, the texture would count
    // as incomplete under a mipmapping filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // The bind above bypassed the cached bindings, so the entry for unit 0 no longer tells what GL
    // has bound.
    texturesDirty = true;
    boundTextures[0] = kUnknownTexture;
    const GfxSurfaceDesc colour{params.width, params.height, params.backBufferFormat, kGfxUsageRenderTarget,
                                GfxPool::Default};
    // NewId(false), although the description says default pool: counted as a default pool
    // resource, the device's own back buffer would make every Reset fail. The automatic depth
    // surface follows the same rule.
    backBuffer = std::make_unique<GfxSurface>(Sink(), NewId(false), colour, nullptr, GfxCubeFace::PositiveX, 0);
    backBuffer->backendName = texture;
    backBufferId = backBuffer->Id();
    if (params.autoDepthStencil) {
        GLuint renderbuffer = 0;
        glGenRenderbuffers(1, &renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GlFormat::DepthFormat(params.depthStencilFormat),
                              static_cast<GLsizei>(params.width), static_cast<GLsizei>(params.height));
        const GfxSurfaceDesc depth{params.width, params.height, params.depthStencilFormat, kGfxUsageDepthStencil,
                                   GfxPool::Default};
        autoDepth = std::make_unique<GfxSurface>(Sink(), NewId(false), depth, nullptr, GfxCubeFace::PositiveX, 0);
        autoDepth->backendName = renderbuffer;
    }
    renderTargets = {};
    renderTargets[0] = backBuffer.get();
    depthSurface = autoDepth.get();
    targetsDirty = true;
    viewport = GfxViewport{0, 0, params.width, params.height, 0.0f, 1.0f};
    hostStateDirty = true;
    // Any GL error since ClearErrors is reported as OutOfMemory. The new surfaces stay bound even
    // then, and the caller decides what becomes of the device.
    return glGetError() == GL_NO_ERROR ? GfxResult::Ok : GfxResult::OutOfMemory;
}

// The raw pointers are cleared before the surfaces they may point to are destroyed.
void GlDevice::DropScreenSurfaces()
{
    renderTargets = {};
    depthSurface = nullptr;
    autoDepth.reset();
    backBuffer.reset();
}

// Depth testing starts enabled only with an automatic depth surface, so `params` must be up to
// date before the call. Render states are merely written to the table here, while sampler states
// are applied at once.
void GlDevice::SetDefaultStates()
{
    auto set = [this](GfxRenderState s, uint32_t v) { renderStates[static_cast<uint32_t>(s)] = v; };
    // States not named below start at 0, which leaves them off or at zero.
    renderStates.fill(0);
    set(GfxRenderState::ZEnable, params.autoDepthStencil ? 1 : 0);
    set(GfxRenderState::ZWriteEnable, 1);
    set(GfxRenderState::ZFunc, GfxValue(GfxCmp::LessEqual));
    set(GfxRenderState::ColorWriteEnable, 0xF);
    set(GfxRenderState::SrcBlend, GfxValue(GfxBlend::One));
    set(GfxRenderState::DestBlend, GfxValue(GfxBlend::Zero));
    set(GfxRenderState::BlendOp, GfxValue(GfxBlendOp::Add));
    set(GfxRenderState::AlphaFunc, GfxValue(GfxCmp::Always));
    set(GfxRenderState::CullMode, GfxValue(GfxCull::Ccw));
    set(GfxRenderState::FillMode, GfxValue(GfxFill::Solid));
    for (GfxRenderState s : {GfxRenderState::StencilFunc, GfxRenderState::CcwStencilFunc})
        set(s, GfxValue(GfxCmp::Always));
    for (GfxRenderState s : {GfxRenderState::StencilFail, GfxRenderState::StencilZFail, GfxRenderState::StencilPass,
                             GfxRenderState::CcwStencilFail, GfxRenderState::CcwStencilZFail,
                             GfxRenderState::CcwStencilPass})
        set(s, GfxValue(GfxStencilOp::Keep));
    set(GfxRenderState::StencilMask, 0xFFFFFFFF);
    set(GfxRenderState::StencilWriteMask, 0xFFFFFFFF);
    set(GfxRenderState::ShadeMode, 2);
    set(GfxRenderState::Lighting, 1);
    set(GfxRenderState::Clipping, 1);
    set(GfxRenderState::ColorVertex, 1);
    set(GfxRenderState::MultisampleAntialias, 1);
    set(GfxRenderState::DiffuseMaterialSource, 1);
    set(GfxRenderState::SpecularMaterialSource, 2);
    for (uint32_t stage = 0; stage < kGfxMaxStages; ++stage) {
        auto& s = samplerStates[stage];
        s.fill(0);
        for (GfxSamplerState a : {GfxSamplerState::AddressU, GfxSamplerState::AddressV, GfxSamplerState::AddressW})
            s[static_cast<uint32_t>(a)] = GfxValue(GfxTextureAddress::Wrap);
        s[static_cast<uint32_t>(GfxSamplerState::MagFilter)] = GfxValue(GfxTextureFilter::Point);
        s[static_cast<uint32_t>(GfxSamplerState::MinFilter)] = GfxValue(GfxTextureFilter::Point);
        s[static_cast<uint32_t>(GfxSamplerState::MipFilter)] = GfxValue(GfxTextureFilter::None);
        s[static_cast<uint32_t>(GfxSamplerState::MaxAnisotropy)] = 1;
        // Goes through every state, including those left at 0, so that nothing set before a Reset
        // survives in the sampler object.
        for (uint32_t i = 0; i < kGfxSamplerStateCount; ++i)
            ApplySampler(stage, static_cast<GfxSamplerState>(i));
    }
    clipPlanes = {};
    // The render state table was rewritten wholesale, so the record of what GL was last given must
    // not be used to skip an update.
    ForgetAppliedStates();
}

// InvalidCall leaves the device untouched: the checks come before the first change. The caller has
// to release its default pool resources first, including depth surfaces and queries. Past the
// checks, states and texture bindings return to their defaults even when the new surfaces fail,
// and that failure is returned.
GfxResult GlDevice::Reset(const GfxPresentParams& newParams)
{
    if (!defaultPoolIds.empty() || newParams.width == 0 || newParams.height == 0 || newParams.width > 8192 ||
        newParams.height > 8192 || !GfxCallRules::IsColorTargetFormat(newParams.backBufferFormat) ||
        (newParams.autoDepthStencil && GlFormat::DepthFormat(newParams.depthStencilFormat) == 0))
        return GfxResult::InvalidCall;
    params = newParams;
    // A scene left open by the caller ends here, so the next BeginScene succeeds.
    inScene = false;
    const GfxResult r = MakeScreenSurfaces();
    SetDefaultStates();
    // Has to follow the change of `params`, as windowed or full screen decides which ramp applies.
    ApplyGammaRamp();
    textures = {};
    texturesDirty = true;
    return r;
}

// The ramp is kept even when the device is windowed and shows no effect; a later Reset to full
// screen then applies it.
void GlDevice::SetGammaRamp(const GfxGammaRamp& ramp)
{
    gammaRamp = ramp;
    ApplyGammaRamp();
}

// The ramp affects the whole screen, not just the window, so a windowed device passes null, which
// restores the identity ramp.
void GlDevice::ApplyGammaRamp()
{
    context.SetGammaRamp(params.windowed ? nullptr : &gammaRamp);
}

GfxResult GlDevice::BeginScene()
{
    if (inScene)
        return GfxResult::InvalidCall;
    // A regular point on the owner thread, where the context is current, to delete programs that
    // other threads have queued.
    DeleteProgramsReleasedElsewhere();
    inScene = true;
    return GfxResult::Ok;
}

GfxResult GlDevice::EndScene()
{
    if (!inScene)
        return GfxResult::InvalidCall;
    inScene = false;
    return GfxResult::Ok;
}

// Refused inside a scene. The blit's destination runs from height - fit.top to height -
// fit.bottom: when the frame fills a window 1080 high, that is from 1080 down to 0, which turns
// the picture over.
GfxResult GlDevice::Present()
{
    if (inScene)
        return GfxResult::InvalidCall;
    if (!context.HasWindow()) {
        // Without a window there is nothing to show, but the queued commands are still sent to the
        // driver; glFlush does not wait for them to finish.
        glFlush();
        return GfxResult::Ok;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    context.DrawableSize(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    AttachSurface(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, backBuffer.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test would clip both the clear and the blit to the last scissor rectangle.
    glDisable(GL_SCISSOR_TEST);
    // A window larger than the frame (full screen) shows the whole frame scaled to fit, with black
    // bars beside it: the bars are cleared, as nothing else draws there.
    const GfxRect fit = FitFrame(params.width, params.height, width, height);
    if (fit.left > 0 || fit.top > 0) {
        // glClear obeys the colour mask, so a mask left by a draw could keep old contents in the
        // bars.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // GL's mask has just changed behind the cache. No four-bit mask equals ~0u, so the next
        // comparison sees a difference and sets the mask again.
        appliedStates[static_cast<uint32_t>(GfxRenderState::ColorWriteEnable)] = ~0u;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Rows are kept top first; the window's framebuffer has them bottom first.
    glBlitFramebuffer(0, 0, static_cast<GLint>(params.width), static_cast<GLint>(params.height), fit.left,
                      static_cast<GLint>(height) - fit.top, fit.right, static_cast<GLint>(height) - fit.bottom,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    context.SwapWindow();
    // Both framebuffer bindings were changed above, so the drawing targets must be bound again.
    targetsDirty = true;
    // Errors are not cleared at the start, so one left by an earlier call in the frame also shows
    // up here as Fail.
    return glGetError() == GL_NO_ERROR ? GfxResult::Ok : GfxResult::Fail;
}

GfxResult GlDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                  GfxFormat format, GfxPool pool, std::unique_ptr<GfxTexture>& out)
{
    return CreateTextureObject(GfxTextureType::Texture2D, width, height, levels, usage, format, pool, out);
}

GfxResult GlDevice::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, GfxFormat format,
                                      GfxPool pool, std::unique_ptr<GfxTexture>& out)
{
    return CreateTextureObject(GfxTextureType::Cube, edge, edge, levels, usage, format, pool, out);
}

// Allocates storage for every face and level without contents; the pixels arrive later through
// SurfaceUnlocked. TextureArgs and GlFormat::Of must both accept the format, and `out` stays null
// on failure.
GfxResult GlDevice::CreateTextureObject(GfxTextureType type, uint32_t width, uint32_t height, uint32_t levels,
                                        uint32_t usage, GfxFormat format, GfxPool pool,
                                        std::unique_ptr<GfxTexture>& out)
{
    out.reset();
    ClearErrors();
    GlFormat gl;
    if (!GfxCallRules::TextureArgs(width, height, levels, usage, format, pool) || !GlFormat::Of(format, hasS3tc, gl))
        return GfxResult::InvalidCall;
    auto texture = std::make_unique<GfxTexture>(Sink(), NewId(pool == GfxPool::Default), type, width, height, levels,
                                                usage, format, pool);
    const GLenum target = type == GfxTextureType::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    GLuint name = 0;
    glGenTextures(1, &name);
    // Stored before the uploads, so that on an early return the name belongs to the texture object
    // being destroyed.
    texture->backendName = name;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(target, name);
    boundTextures[0] = kUnknownTexture;
    texturesDirty = true;
    const GfxFormatInfo info = GfxFormatInfo::Of(format);
    const uint32_t faces = type == GfxTextureType::Cube ? 6 : 1;
    for (uint32_t face = 0; face < faces; ++face) {
        const GLenum faceTarget = FaceTarget(type, static_cast<GfxCubeFace>(face));
        // The count comes from the texture object, not from the `levels` argument, so the
        // allocated levels agree with the maximum level set below.
        for (uint32_t level = 0; level < texture->Levels(); ++level) {
            // GL requires each level to be half the one above, rounded down and at least 1: for 64
            // x 16, level 5 is 2 x 1. Other sizes would make the texture incomplete.
            const auto w = static_cast<GLsizei>(GfxLevelSize(width, level));
            const auto h = static_cast<GLsizei>(GfxLevelSize(height, level));
            // The compressed call needs the exact byte count of the level, or GL rejects it.
            // Formats decoded on the CPU take the other branch, as GL sees them as plain pixels.
            if (gl.compressed)
                glCompressedTexImage2D(faceTarget, static_cast<GLint>(level), gl.internalFormat, w, h, 0,
                                       static_cast<GLsizei>(info.LevelBytes(static_cast<uint32_t>(w),
                                                                            static_cast<uint32_t>(h))),
                                       nullptr);
            else
                glTexImage2D(faceTarget, static_cast<GLint>(level), static_cast<GLint>(gl.internalFormat), w, h, 0,
                             gl.clientFormat, gl.clientType, nullptr);
        }
    }
    glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
    // The index of the last level, not the count: 4 levels give 3. A larger value would make GL
    // expect levels that do not exist.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(texture->Levels() - 1));
    // Lets shaders read the channels as the requested format defines them where GL stores them in
    // another arrangement.
    glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, gl.swizzle.data());
    if (glGetError() != GL_NO_ERROR)
        return GfxResult::OutOfMemory;
    out = std::move(texture);
    return GfxResult::Ok;
}

GfxResult GlDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, GfxFormat format,
                                              std::unique_ptr<GfxSurface>& out)
{
    out.reset();
    ClearErrors();
    // DepthFormat gives 0 for a format that cannot serve as depth, which the check below turns
    // into InvalidCall.
    const GLenum internal = GlFormat::DepthFormat(format);
    if (width == 0 || height == 0 || width > 8192 || height > 8192 || internal == 0)
        return GfxResult::InvalidCall;
    const GfxSurfaceDesc desc{width, height, format, kGfxUsageDepthStencil, GfxPool::Default};
    // NewId(true): the surface must be released before a Reset, unlike the device's automatic
    // depth surface.
    auto surface = std::make_unique<GfxSurface>(Sink(), NewId(true), desc, nullptr, GfxCubeFace::PositiveX, 0);
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    surface->backendName = renderbuffer;
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, internal, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    if (glGetError() != GL_NO_ERROR)
        return GfxResult::OutOfMemory;
    out = std::move(surface);
    return GfxResult::Ok;
}

// Lives in CPU memory alone: no GL object is made, which is why ResourceReleased tests for a zero
// name before deleting a renderbuffer. The default pool is refused, and the surface does not stand
// in the way of a Reset.
GfxResult GlDevice::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, GfxFormat format, GfxPool pool,
                                                std::unique_ptr<GfxSurface>& out)
{
    out.reset();
    if (width == 0 || height == 0 || width > 8192 || height > 8192 || !GfxCallRules::IsTextureFormat(format) ||
        pool == GfxPool::Default)
        return GfxResult::InvalidCall;
    const GfxSurfaceDesc desc{width, height, format, 0, pool};
    out = std::make_unique<GfxSurface>(Sink(), NewId(false), desc, nullptr, GfxCubeFace::PositiveX, 0);
    return GfxResult::Ok;
}

GfxResult GlDevice::CreateBufferObject(GfxBuffer& buffer)
{
    ClearErrors();
    GLuint name = 0;
    glGenBuffers(1, &name);
    buffer.backendName = name;
    // The copy target is used because binding there disturbs neither the vertex buffer binding nor
    // the index buffer recorded in the vertex array.
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    const GLenum hint = (buffer.Usage() & kGfxUsageDynamic) != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // The GL copy starts out equal to the CPU copy, so BufferUnlocked need send only the range
    // that changed.
    glBufferData(GL_COPY_WRITE_BUFFER, buffer.Size(), buffer.Bytes().data(), hint);
    return glGetError() == GL_NO_ERROR ? GfxResult::Ok : GfxResult::OutOfMemory;
}

GfxResult GlDevice::CreateVertexBuffer(uint32_t size, uint32_t usage, GfxPool pool,
                                       std::unique_ptr<GfxVertexBuffer>& out)
{
    out.reset();
    if (!GfxCallRules::BufferArgs(size, usage, pool))
        return GfxResult::InvalidCall;
    auto buffer = std::make_unique<GfxVertexBuffer>(Sink(), NewId(pool == GfxPool::Default), size, usage, pool);
    const GfxResult r = CreateBufferObject(*buffer);
    if (r == GfxResult::Ok)
        out = std::move(buffer);
    return r;
}

GfxResult GlDevice::CreateIndexBuffer(uint32_t size, uint32_t usage, GfxPool pool,
                                      std::unique_ptr<GfxIndexBuffer>& out)
{
    out.reset();
    // The size must hold whole two-byte indices: 6 bytes pass, 7 are refused.
    if (!GfxCallRules::BufferArgs(size, usage, pool) || size % 2 != 0)
        return GfxResult::InvalidCall;
    auto buffer = std::make_unique<GfxIndexBuffer>(Sink(), NewId(pool == GfxPool::Default), size, usage, pool);
    const GfxResult r = CreateBufferObject(*buffer);
    if (r == GfxResult::Ok)
        out = std::move(buffer);
    return r;
}

GfxResult GlDevice::CreateVertexDecl(std::span<const GfxVertexElement> elements,
                                     std::unique_ptr<GfxVertexDecl>& out)
{
    out.reset();
    if (!GfxCallRules::DeclElements(elements))
        return GfxResult::InvalidCall;
    // A declaration has no GL object, so it is kept out of the default pool and releasing it
    // deletes nothing in GL.
    out = std::make_unique<GfxVertexDecl>(Sink(), NewId(false), elements);
    return GfxResult::Ok;
}

GfxResult GlDevice::CreateQuery(GfxQueryType type, std::unique_ptr<GfxQuery>& out)
{
    out.reset();
    if (type != GfxQueryType::Occlusion)
        return GfxResult::InvalidCall;
    // Queries count as default pool resources, so one still alive makes Reset return InvalidCall.
    auto query = std::make_unique<GfxQuery>(Sink(), NewId(true), type);
    GLuint name = 0;
    glGenQueries(1, &name);
    query->backendName = name;
    out = std::move(query);
    return GfxResult::Ok;
}

// Sends the complete level to GL, however little of it was changed. A surface without a parent
// texture has nothing to update and is skipped.
void GlDevice::SurfaceUnlocked(GfxSurface& surface)
{
    GfxTexture* texture = surface.Parent();
    if (texture == nullptr)
        return;
    GlFormat gl;
    // The result is not checked: CreateTextureObject accepted the same format with the same
    // hasS3tc before the texture could exist.
    GlFormat::Of(texture->Format(), hasS3tc, gl);
    const GfxSurfaceDesc& d = surface.Desc();
    const GLenum bindTarget = texture->Type() == GfxTextureType::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    const GLenum target = FaceTarget(texture->Type(), surface.Face());
    const auto level = static_cast<GLint>(surface.Level());
    const auto w = static_cast<GLsizei>(d.width);
    const auto h = static_cast<GLsizei>(d.height);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(bindTarget, texture->backendName);
    boundTextures[0] = kUnknownTexture;
    texturesDirty = true;
    const std::vector<uint8_t>& bytes = surface.Storage();
    if (gl.compressed) {
        glCompressedTexSubImage2D(target, level, 0, 0, w, h, gl.internalFormat, static_cast<GLsizei>(bytes.size()),
                                  bytes.data());
    } else if (gl.decodeOnCpu) {
        // The decoder writes four bytes per pixel: a 64 x 64 level needs 16384 bytes, with rows
        // 256 bytes apart. Starting the product with size_t keeps it from being computed in 32
        // bits.
        std::vector<uint8_t> pixels(size_t{d.width} * d.height * 4);
        DxtDecoder::Decode(d.format, d.width, d.height, bytes.data(), bytes.size(), pixels.data(), d.width * 4);
        glTexSubImage2D(target, level, 0, 0, w, h, gl.clientFormat, gl.clientType, pixels.data());
    } else {
        glTexSubImage2D(target, level, 0, 0, w, h, gl.clientFormat, gl.clientType, bytes.data());
    }
}

// `offset` and `size` are in bytes and must lie within the buffer, as the range is read straight
// from the CPU copy and written at the same place in GL.
void GlDevice::BufferUnlocked(GfxBuffer& buffer, uint32_t offset, uint32_t size)
{
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer.backendName);
    glBufferSubData(GL_COPY_WRITE_BUFFER, offset, size, buffer.Bytes().data() + offset);
}

// Bindings are forgotten before the GL name is deleted, so no later draw follows a pointer to the
// dead resource. Programs alone may be released from another thread.
void GlDevice::ResourceReleased(GfxResourceKind kind, uint32_t id, uint32_t backendName)
{
    // Neither the context nor the unlocked binding tables may be touched from here, so the id and
    // name are queued. The lock is needed because several threads may append while the owner
    // empties the queue.
    if (kind == GfxResourceKind::Program && !IsOwnerThread()) {
        const std::lock_guard<std::mutex> lock(programLock);
        releasedElsewhere.emplace_back(id, backendName);
        return;
    }
    defaultPoolIds.erase(id);
    ForgetBindings(id);
    switch (kind) {
    case GfxResourceKind::Texture:
    case GfxResourceKind::CubeTexture:
        // GL unbinds a deleted texture from the current context and may hand its name out again. A
        // stale entry would then make a new texture of that name look already bound.
        for (uint32_t& bound : boundTextures) {
            if (bound == backendName)
                bound = 0;
        }
        glDeleteTextures(1, &backendName);
        break;
    case GfxResourceKind::Surface:
        // The back buffer is the one surface whose name is a texture; other surfaces with a name
        // are renderbuffers.
        if (id == backBufferId)
            glDeleteTextures(1, &backendName);
        else if (backendName != 0)
            glDeleteRenderbuffers(1, &backendName);
        break;
    case GfxResourceKind::VertexBuffer:
    case GfxResourceKind::IndexBuffer:
        glDeleteBuffers(1, &backendName);
        break;
    case GfxResourceKind::Program:
        // Linked programs are keyed by a pair of program ids, and one program may be in several
        // pairs: releasing id 7 drops both (7, 9) and (4, 7).
        for (auto it = linkedPrograms.begin(); it != linkedPrograms.end();) {
            if (it->first.first == id || it->first.second == id) {
                // A later glCreateProgram may return the same name, which must not pass for the
                // program already in use.
                if (currentProgram == it->second.program)
                    currentProgram = 0;
                glDeleteProgram(it->second.program);
                // erase returns the next entry; advancing the erased iterator would be undefined.
                it = linkedPrograms.erase(it);
            } else {
                ++it;
            }
        }
        {
            // The lock is held just for this erase, as pixelUniforms shares programLock with work
            // on other threads.
            const std::lock_guard<std::mutex> lock(programLock);
            pixelUniforms.erase(id);
        }
        // Comes after the linked programs are gone: GL merely marks a shader for deletion while it
        // is attached to a program.
        glDeleteShader(backendName);
        break;
    case GfxResourceKind::Query:
        glDeleteQueries(1, &backendName);
        break;
    case GfxResourceKind::VertexDecl:
        break;
    }
}

// The members are raw pointers that own nothing, so each one naming the released id is cleared
// while the object can still be asked for its id.
void GlDevice::ForgetBindings(uint32_t id)
{
    for (GfxSurface*& target : renderTargets) {
        // Also matches a surface that belongs to the released texture, since a render target may
        // be one level or face of it.
        if (target != nullptr && (target->Id() == id || (target->Parent() && target->Parent()->Id() == id))) {
            target = nullptr;
            targetsDirty = true;
        }
    }
    // Target 0 falls back to the back buffer, unless the back buffer itself is being released. The
    // depth surface has no such fallback and stays null.
    if (renderTargets[0] == nullptr && backBuffer != nullptr && backBuffer->Id() != id)
        renderTargets[0] = backBuffer.get();
    if (depthSurface != nullptr && depthSurface->Id() == id) {
        depthSurface = nullptr;
        targetsDirty = true;
    }
    // The search does not stop at the first hit, because one texture may be set on several stages;
    // the same holds for streams below.
    for (GfxTexture*& texture : textures) {
        if (texture != nullptr && texture->Id() == id) {
            texture = nullptr;
            texturesDirty = true;
        }
    }
    if (decl != nullptr && decl->Id() == id) {
        decl = nullptr;
        attributesDirty = true;
    }
    for (Stream& stream : streams) {
        if (stream.buffer != nullptr && stream.buffer->Id() == id) {
            // Clears the whole entry, so settings that belonged to the old buffer do not carry
            // over to the next one.
            stream = Stream{};
            attributesDirty = true;
        }
    }
    if (indices != nullptr && indices->Id() == id)
        indices = nullptr;
    if (vertexProgram != nullptr && vertexProgram->Id() == id)
        vertexProgram = nullptr;
    if (pixelProgram != nullptr && pixelProgram->Id() == id)
        pixelProgram = nullptr;
    // GL allows one active query per target. Left running, this one would keep the next occlusion
    // query from starting.
    if (activeQuery != nullptr && activeQuery->Id() == id) {
        glEndQuery(GL_SAMPLES_PASSED);
        activeQuery = nullptr;
    }
}

} // namespace host
