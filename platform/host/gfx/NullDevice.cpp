/*
 * Plays a graphics device that draws nothing: it checks arguments and state, then writes each call
 * and its result to the recorder. Device calls that return a result go through Begin, where a
 * failure set up in the recorder takes precedence over the argument check. Bindings are raw
 * pointers to resources the caller owns, and ResourceReleased drops them as resources go away.
 * Default-pool ids gather in defaultPoolIds, and Reset is refused until that set is empty. State
 * changes take effect after an Ok result, with DrawPrimitiveUp as the exception: it unbinds stream
 * 0 either way.
 */
#include "platform/host/gfx/NullDevice.h"

#include "platform/host/gfx/GfxCallRules.h"
#include "platform/host/gfx/GfxFormatInfo.h"
#include "platform/host/gfx/GfxNames.h"

namespace host {

namespace {

/// "#3" for a surface of its own, "#3/1" for level 1 of texture #3, "#3/4:1" for face 4 of a cube.
std::string SurfaceName(const GfxSurface* surface)
{
    std::string name(1, '#');
    // Null gives "#0", the same form the other setters record for a null resource.
    if (surface == nullptr)
        return name.append(1, '0');
    name.append(std::to_string(surface->Id()));
    const GfxTexture* parent = surface->Parent();
    if (parent == nullptr)
        return name;
    name.append(1, '/');
    if (parent->Type() == GfxTextureType::Cube)
        name.append(std::to_string(static_cast<uint32_t>(surface->Face()))).append(1, ':');
    return name.append(std::to_string(surface->Level()));
}

} // namespace

NullDevice::NullDevice(NullRecorder& recorder, const GfxPresentParams& params) : recorder(recorder), params(params)
{
    MakeScreenSurfaces();
}

// The surfaces are reset here in the body because their release calls back into ResourceReleased,
// which still needs the id set, the bindings and the recorder. The bindings are cleared first so
// that the callback finds no pointer to a dying surface.
NullDevice::~NullDevice()
{
    renderTargets = {};
    depthSurface = nullptr;
    autoDepth.reset();
    backBuffer.reset();
}

// Builds the back buffer and the optional depth surface from params and binds them, for the
// constructor and for Reset. Ids are taken straight from nextId instead of through NewId(true),
// which keeps these surfaces out of defaultPoolIds; if they were in it, Reset would find the set
// non-empty and refuse to run.
void NullDevice::MakeScreenSurfaces()
{
    renderTargets = {};
    const GfxSurfaceDesc colour{params.width, params.height, params.backBufferFormat, kGfxUsageRenderTarget,
                                GfxPool::Default};
    // The old screen surfaces go while their ids are still the screen ids, so they are not recorded.
    backBuffer = std::make_unique<GfxSurface>(Sink(), nextId++, colour, nullptr, GfxCubeFace::PositiveX, 0);
    backBufferId = backBuffer->Id();
    renderTargets[0] = backBuffer.get();
    autoDepth.reset();
    if (params.autoDepthStencil) {
        const GfxSurfaceDesc depth{params.width, params.height, params.depthStencilFormat, kGfxUsageDepthStencil,
                                   GfxPool::Default};
        autoDepth = std::make_unique<GfxSurface>(Sink(), nextId++, depth, nullptr, GfxCubeFace::PositiveX, 0);
        autoDepthId = autoDepth->Id();
    }
    // Null when params ask for no automatic depth surface; depth and stencil clears are then
    // invalid until SetDepthStencilSurface binds one.
    depthSurface = autoDepth.get();
}

// One counter serves all resource kinds, so an id names a single resource across the recording.
// The create methods call this after their checks pass, so a refused create uses up no number.
uint32_t NullDevice::NewId(bool defaultPool)
{
    const uint32_t id = nextId++;
    if (defaultPool)
        defaultPoolIds.insert(id);
    return id;
}

// Gives the first verdict on a call. The recorder is asked even when the arguments are bad, and
// its failure is returned in place of InvalidCall. Callers compute argumentsValid beforehand, so
// that expression has to cope with null or out-of-range input by itself.
GfxResult NullDevice::Begin(const char* call, bool argumentsValid)
{
    const GfxResult injected = recorder.Check(call);
    if (injected != GfxResult::Ok)
        return injected;
    return argumentsValid ? GfxResult::Ok : GfxResult::InvalidCall;
}

GfxResult NullDevice::TestCooperativeLevel()
{
    GfxResult r = Begin("TestCooperativeLevel", true);
    // The state is read from the recorder, so a lost device is reported here without this call
    // changing anything.
    if (r == GfxResult::Ok)
        r = recorder.DeviceState();
    recorder.Record("TestCooperativeLevel -> %s", GfxName(r));
    return r;
}

GfxResult NullDevice::Reset(const GfxPresentParams& newParams)
{
    // Default-pool textures and buffers, depth surfaces and queries must all be released first: a
    // single live query leaves one id in the set and makes this InvalidCall.
    GfxResult r = Begin("Reset", newParams.width > 0 && newParams.height > 0 && defaultPoolIds.empty());
    // A device still in the DeviceLost state cannot be reset. Any other state passes, and a
    // successful reset turns it into Ok below.
    if (r == GfxResult::Ok && recorder.DeviceState() == GfxResult::DeviceLost)
        r = GfxResult::DeviceLost;
    recorder.Record("Reset %ux%u -> %s", newParams.width, newParams.height, GfxName(r));
    if (r != GfxResult::Ok)
        return r;
    // Stored first because MakeScreenSurfaces reads the sizes and formats from params. A failed
    // reset returns above and keeps the old params and screen surfaces.
    params = newParams;
    MakeScreenSurfaces();
    recorder.SetDeviceState(GfxResult::Ok);
    return r;
}

GfxResult NullDevice::BeginScene()
{
    const GfxResult r = Begin("BeginScene", !inScene);
    // A BeginScene inside an open scene is refused but leaves that scene open, so a single
    // EndScene still closes it.
    inScene = inScene || r == GfxResult::Ok;
    recorder.Record("BeginScene -> %s", GfxName(r));
    return r;
}

GfxResult NullDevice::EndScene()
{
    const GfxResult r = Begin("EndScene", inScene);
    if (r == GfxResult::Ok)
        inScene = false;
    recorder.Record("EndScene -> %s", GfxName(r));
    return r;
}

GfxResult NullDevice::Present()
{
    GfxResult r = Begin("Present", !inScene);
    // Any state other than Ok is reported as DeviceLost here; TestCooperativeLevel is the call
    // that tells the states apart.
    if (r == GfxResult::Ok && recorder.DeviceState() != GfxResult::Ok)
        r = GfxResult::DeviceLost;
    recorder.Record("Present -> %s", GfxName(r));
    return r;
}

// Has no result to return, so it skips Begin and cannot be made to fail. Three entries of the red
// ramp, the first, a middle one and the last, stand for the whole ramp in the recording.
void NullDevice::SetGammaRamp(const GfxGammaRamp& ramp)
{
    gammaRamp = ramp;
    recorder.Record("SetGammaRamp %u %u %u", ramp.red[0], ramp.red[128], ramp.red[255]);
}

GfxResult NullDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                    GfxFormat format, GfxPool pool, std::unique_ptr<GfxTexture>& out)
{
    // The create methods empty out before checking anything, so a failed call leaves null and not
    // the caller's earlier resource. That resource is released at this point, ahead of the line
    // for the new one.
    out.reset();
    const GfxResult r = Begin("CreateTexture", GfxCallRules::TextureArgs(width, height, levels, usage, format, pool));
    if (r != GfxResult::Ok) {
        recorder.Record("CreateTexture %ux%u -> %s", width, height, GfxName(r));
        return r;
    }
    out = std::make_unique<GfxTexture>(Sink(), NewId(pool == GfxPool::Default), GfxTextureType::Texture2D, width,
                                       height, levels, usage, format, pool);
    // The level count is read back from the texture and not taken from the argument, so the
    // recording shows what the texture really holds.
    recorder.Record("CreateTexture #%u %ux%u levels=%u usage=%x %s %s", out->Id(), width, height, out->Levels(),
                    usage, GfxName(format), GfxName(pool));
    return r;
}

GfxResult NullDevice::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, GfxFormat format,
                                        GfxPool pool, std::unique_ptr<GfxTexture>& out)
{
    out.reset();
    // A cube is checked as a square texture, with edge passed as both width and height.
    const GfxResult r = Begin("CreateCubeTexture", GfxCallRules::TextureArgs(edge, edge, levels, usage, format, pool));
    if (r != GfxResult::Ok) {
        recorder.Record("CreateCubeTexture %u -> %s", edge, GfxName(r));
        return r;
    }
    out = std::make_unique<GfxTexture>(Sink(), NewId(pool == GfxPool::Default), GfxTextureType::Cube, edge, edge,
                                       levels, usage, format, pool);
    recorder.Record("CreateCubeTexture #%u %u levels=%u usage=%x %s %s", out->Id(), edge, out->Levels(), usage,
                    GfxName(format), GfxName(pool));
    return r;
}

GfxResult NullDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, GfxFormat format,
                                                std::unique_ptr<GfxSurface>& out)
{
    out.reset();
    const bool valid = width > 0 && height > 0 && GfxFormatInfo::Of(format).isDepth;
    const GfxResult r = Begin("CreateDepthStencilSurface", valid);
    if (r != GfxResult::Ok) {
        recorder.Record("CreateDepthStencilSurface %ux%u -> %s", width, height, GfxName(r));
        return r;
    }
    const GfxSurfaceDesc desc{width, height, format, kGfxUsageDepthStencil, GfxPool::Default};
    // Depth surfaces are placed in the default pool, so their ids are tracked and hold back Reset
    // until they are released.
    out = std::make_unique<GfxSurface>(Sink(), NewId(true), desc, nullptr, GfxCubeFace::PositiveX, 0);
    recorder.Record("CreateDepthStencilSurface #%u %ux%u %s", out->Id(), width, height, GfxName(format));
    return r;
}

GfxResult NullDevice::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, GfxFormat format, GfxPool pool,
                                                  std::unique_ptr<GfxSurface>& out)
{
    out.reset();
    // The default pool is refused here, which is why NewId(false) below is right: such a surface
    // never stands in the way of Reset.
    const bool valid = width > 0 && height > 0 && GfxCallRules::IsTextureFormat(format) && pool != GfxPool::Default;
    const GfxResult r = Begin("CreateOffscreenPlainSurface", valid);
    if (r != GfxResult::Ok) {
        recorder.Record("CreateOffscreenPlainSurface %ux%u -> %s", width, height, GfxName(r));
        return r;
    }
    const GfxSurfaceDesc desc{width, height, format, 0, pool};
    out = std::make_unique<GfxSurface>(Sink(), NewId(false), desc, nullptr, GfxCubeFace::PositiveX, 0);
    recorder.Record("CreateOffscreenPlainSurface #%u %ux%u %s %s", out->Id(), width, height, GfxName(format),
                    GfxName(pool));
    return r;
}

GfxResult NullDevice::CreateVertexBuffer(uint32_t size, uint32_t usage, GfxPool pool,
                                         std::unique_ptr<GfxVertexBuffer>& out)
{
    out.reset();
    const GfxResult r = Begin("CreateVertexBuffer", GfxCallRules::BufferArgs(size, usage, pool));
    if (r != GfxResult::Ok) {
        recorder.Record("CreateVertexBuffer %u -> %s", size, GfxName(r));
        return r;
    }
    out = std::make_unique<GfxVertexBuffer>(Sink(), NewId(pool == GfxPool::Default), size, usage, pool);
    recorder.Record("CreateVertexBuffer #%u %u usage=%x %s", out->Id(), size, usage, GfxName(pool));
    return r;
}

GfxResult NullDevice::CreateIndexBuffer(uint32_t size, uint32_t usage, GfxPool pool,
                                        std::unique_ptr<GfxIndexBuffer>& out)
{
    out.reset();
    // Indices are 16 bits wide, so the size must be a whole number of 2-byte entries: 6 bytes pass
    // and 7 are refused.
    const GfxResult r = Begin("CreateIndexBuffer", GfxCallRules::BufferArgs(size, usage, pool) && size % 2 == 0);
    if (r != GfxResult::Ok) {
        recorder.Record("CreateIndexBuffer %u -> %s", size, GfxName(r));
        return r;
    }
    out = std::make_unique<GfxIndexBuffer>(Sink(), NewId(pool == GfxPool::Default), size, usage, pool);
    recorder.Record("CreateIndexBuffer #%u %u usage=%x %s", out->Id(), size, usage, GfxName(pool));
    return r;
}

GfxResult NullDevice::CreateVertexDecl(std::span<const GfxVertexElement> elements,
                                       std::unique_ptr<GfxVertexDecl>& out)
{
    out.reset();
    const GfxResult r = Begin("CreateVertexDecl", GfxCallRules::DeclElements(elements));
    if (r != GfxResult::Ok) {
        recorder.Record("CreateVertexDecl -> %s", GfxName(r));
        return r;
    }
    out = std::make_unique<GfxVertexDecl>(Sink(), NewId(false), elements);
    // Each element adds a space, its usage name and index, then type, stream and offset. An
    // element with usage index 0 in stream 0 at byte 12 has 0 after its usage name and ends in
    // "@0+12".
    std::string text;
    for (const GfxVertexElement& e : elements) {
        text += ' ';
        text += GfxName(e.usage);
        text += std::to_string(e.usageIndex) + ':' + GfxName(e.type) + '@' + std::to_string(e.stream) + '+' +
                std::to_string(e.offset);
    }
    recorder.Record("CreateVertexDecl #%u%s", out->Id(), text.c_str());
    return r;
}

GfxResult NullDevice::CreateProgram(const GfxProgramCode& code, std::unique_ptr<GfxProgram>& out, std::string& log)
{
    out.reset();
    log.clear();
    // Nothing is compiled; a program counts as valid when its entry point and text are both
    // non-empty.
    const GfxResult r = Begin("CreateProgram", !code.entryPoint.empty() && !code.text.empty());
    if (r != GfxResult::Ok) {
        // Begin itself yields InvalidCall for bad arguments, so a CompileError can come just from
        // the recorder. The log is filled for that case and stays empty for the other failures.
        if (r == GfxResult::CompileError)
            log = "null device: compilation refused";
        recorder.Record("CreateProgram %s %s -> %s", GfxName(code.stage), code.entryPoint.c_str(), GfxName(r));
        return r;
    }
    out = std::make_unique<GfxProgram>(Sink(), NewId(false), code.stage, code.entryPoint);
    recorder.Record("CreateProgram #%u %s %s", out->Id(), GfxName(code.stage), code.entryPoint.c_str());
    return r;
}

bool NullDevice::CreatesProgramsOnAnyThread() const
{
    return recorder.programsOnAnyThread;
}

GfxResult NullDevice::CreateQuery(GfxQueryType type, std::unique_ptr<GfxQuery>& out)
{
    out.reset();
    // Occlusion is the one type accepted, and the recorder's caps can switch it off, which lets a
    // caller be run as if queries were missing.
    const GfxResult r = Begin("CreateQuery", type == GfxQueryType::Occlusion && recorder.caps.occlusionQueries);
    if (r != GfxResult::Ok) {
        recorder.Record("CreateQuery -> %s", GfxName(r));
        return r;
    }
    // Queries are tracked like default-pool resources although they have no pool argument, so they
    // too must be released before Reset.
    out = std::make_unique<GfxQuery>(Sink(), NewId(true), type);
    recorder.Record("CreateQuery #%u Occlusion", out->Id());
    return r;
}

GfxResult NullDevice::SetRenderTarget(uint32_t index, GfxSurface* surface)
{
    // Slot 0 must hold a surface, while the higher slots accept null to unbind. SetViewport
    // depends on this, since it reads slot 0 without a null check. The index is tested here and
    // the array is written after an Ok result, so a bad index does not reach it.
    const bool valid = index < kGfxMaxRenderTargets && (surface != nullptr || index > 0) &&
                       (surface == nullptr || (surface->Desc().usage & kGfxUsageRenderTarget) != 0);
    const GfxResult r = Begin("SetRenderTarget", valid);
    recorder.Record("SetRenderTarget %u %s -> %s", index, SurfaceName(surface).c_str(), GfxName(r));
    if (r == GfxResult::Ok)
        renderTargets[index] = surface;
    return r;
}

GfxResult NullDevice::SetDepthStencilSurface(GfxSurface* surface)
{
    // Null is valid and unbinds the depth surface; after that a Clear with the depth or stencil
    // flag is refused.
    const bool valid = surface == nullptr || (surface->Desc().usage & kGfxUsageDepthStencil) != 0;
    const GfxResult r = Begin("SetDepthStencilSurface", valid);
    recorder.Record("SetDepthStencilSurface %s -> %s", SurfaceName(surface).c_str(), GfxName(r));
    if (r == GfxResult::Ok)
        depthSurface = surface;
    return r;
}

GfxResult NullDevice::SetViewport(const GfxViewport& v)
{
    // Slot 0 is never null here: SetRenderTarget refuses null for it, and ResourceReleased puts
    // the back buffer back when the bound surface goes.
    const GfxSurfaceDesc& target = renderTargets[0]->Desc();
    // The sums are made in 64 bits because 32 bits would wrap: x = 0xFFFFFFFF with width 2 would
    // come out as 1 and pass. The rectangle may touch the edge, so x = 640 with width 640 fits a
    // target 1280 wide. A NaN depth bound fails its comparison and is refused.
    const bool valid = v.width > 0 && v.height > 0 && uint64_t{v.x} + v.width <= target.width &&
                       uint64_t{v.y} + v.height <= target.height && v.minZ >= 0.0f && v.maxZ <= 1.0f;
    const GfxResult r = Begin("SetViewport", valid);
    recorder.Record("SetViewport %u %u %u %u %g %g -> %s", v.x, v.y, v.width, v.height, double{v.minZ},
                    double{v.maxZ}, GfxName(r));
    return r;
}

GfxResult NullDevice::SetRenderState(GfxRenderState state, uint32_t value)
{
    const GfxResult r = Begin("SetRenderState", GfxCallRules::RenderStateValue(state, value));
    recorder.Record("SetRenderState %s %u -> %s", GfxName(state), value, GfxName(r));
    return r;
}

GfxResult NullDevice::SetSamplerState(uint32_t stage, GfxSamplerState state, uint32_t value)
{
    const GfxResult r =
        Begin("SetSamplerState", stage < kGfxMaxStages && GfxCallRules::SamplerStateValue(state, value));
    recorder.Record("SetSamplerState %u %s %u -> %s", stage, GfxName(state), value, GfxName(r));
    return r;
}

GfxResult NullDevice::SetTexture(uint32_t stage, GfxTexture* texture)
{
    // The texture is recorded but not kept, so ResourceReleased has no texture binding to clear. A
    // null texture is valid and shows as id 0.
    const GfxResult r = Begin("SetTexture", stage < kGfxMaxStages);
    recorder.Record("SetTexture %u #%u -> %s", stage, texture ? texture->Id() : 0, GfxName(r));
    return r;
}

GfxResult NullDevice::SetTextureStageState(uint32_t stage, GfxTextureStageState state, uint32_t value)
{
    // TextureTransformFlags is the one state accepted. The value is recorded but not checked.
    const GfxResult r = Begin("SetTextureStageState",
                              stage < kGfxMaxStages && state == GfxTextureStageState::TextureTransformFlags);
    recorder.Record("SetTextureStageState %u TextureTransformFlags %u -> %s", stage, value, GfxName(r));
    return r;
}

GfxResult NullDevice::SetClipPlane(uint32_t index, const float plane[4])
{
    // The plane's four numbers do not reach the recording; the pointer is merely tested for null.
    const GfxResult r = Begin("SetClipPlane", index < kGfxMaxClipPlanes && plane != nullptr);
    recorder.Record("SetClipPlane %u -> %s", index, GfxName(r));
    return r;
}

GfxResult NullDevice::SetVertexDecl(GfxVertexDecl* newDecl)
{
    // Null is accepted and unbinds the declaration, after which CheckDraw refuses draws until a
    // new one is set.
    const GfxResult r = Begin("SetVertexDecl", true);
    recorder.Record("SetVertexDecl #%u -> %s", newDecl ? newDecl->Id() : 0, GfxName(r));
    if (r == GfxResult::Ok)
        decl = newDecl;
    return r;
}

GfxResult NullDevice::SetStreamSource(uint32_t stream, GfxVertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    // Offset and stride matter just when a buffer is given; a null buffer unbinds the stream
    // whatever they are. An offset equal to the buffer size is refused, since no byte would be
    // left to read.
    const bool valid = stream < kGfxMaxStreams && (buffer == nullptr || (stride > 0 && offset < buffer->Size()));
    const GfxResult r = Begin("SetStreamSource", valid);
    recorder.Record("SetStreamSource %u #%u %u %u -> %s", stream, buffer ? buffer->Id() : 0, offset, stride,
                    GfxName(r));
    if (r == GfxResult::Ok) {
        // The three arrays change together, because DrawPrimitive reads the buffer, offset and
        // stride of stream 0 as one set.
        streams[stream] = buffer;
        streamOffsets[stream] = offset;
        streamStrides[stream] = stride;
    }
    return r;
}

GfxResult NullDevice::SetIndices(GfxIndexBuffer* buffer)
{
    const GfxResult r = Begin("SetIndices", true);
    recorder.Record("SetIndices #%u -> %s", buffer ? buffer->Id() : 0, GfxName(r));
    if (r == GfxResult::Ok)
        indices = buffer;
    return r;
}

GfxResult NullDevice::SetVertexProgram(GfxProgram* program)
{
    // Null is tested first so that Stage() is not called on it. A pixel program is refused here,
    // as a vertex program is in SetPixelProgram.
    const GfxResult r =
        Begin("SetVertexProgram", program == nullptr || program->Stage() == GfxProgramStage::Vertex);
    recorder.Record("SetVertexProgram #%u -> %s", program ? program->Id() : 0, GfxName(r));
    if (r == GfxResult::Ok)
        vertexProgram = program;
    return r;
}

GfxResult NullDevice::SetPixelProgram(GfxProgram* program)
{
    const GfxResult r = Begin("SetPixelProgram", program == nullptr || program->Stage() == GfxProgramStage::Pixel);
    recorder.Record("SetPixelProgram #%u -> %s", program ? program->Id() : 0, GfxName(r));
    if (r == GfxResult::Ok)
        pixelProgram = program;
    return r;
}

GfxResult NullDevice::SetVertexConstants(uint32_t firstRegister, const float* data, uint32_t count)
{
    // The 64-bit sum keeps a huge firstRegister from wrapping to a small number. A range that ends
    // exactly at the register limit is valid, and so is a count of 0 with a non-null pointer.
    const bool valid = data != nullptr && uint64_t{firstRegister} + count <= kGfxVertexConstantRegisters;
    const GfxResult r = Begin("SetVertexConstants", valid);
    recorder.Record("SetVertexConstants %u %u -> %s", firstRegister, count, GfxName(r));
    // Values are handed over after the check has passed, so the recorder gets a non-null pointer
    // and a range within the limit. Pixel constants have no such step: just their range is
    // recorded.
    if (r == GfxResult::Ok)
        recorder.RecordShownVertexValues(firstRegister, data, count);
    return r;
}

GfxResult NullDevice::SetPixelConstants(uint32_t firstRegister, const float* data, uint32_t count)
{
    const bool valid = data != nullptr && uint64_t{firstRegister} + count <= kGfxPixelConstantRegisters;
    const GfxResult r = Begin("SetPixelConstants", valid);
    recorder.Record("SetPixelConstants %u %u -> %s", firstRegister, count, GfxName(r));
    return r;
}

GfxResult NullDevice::Clear(std::span<const GfxRect> rects, uint32_t flags, GfxColor color, float z,
                            uint32_t stencil)
{
    // Depth and stencil share one surface, so either flag needs depthSurface to be bound.
    const bool depthNeeded = (flags & (kGfxClearZBuffer | kGfxClearStencil)) != 0;
    // The flags must use at least one of the three lowest bits and no others: 0 and 8 are both
    // refused. The rectangles are not examined, and their number alone is recorded.
    const bool valid = flags != 0 && (flags & ~7u) == 0 && (!depthNeeded || depthSurface != nullptr);
    const GfxResult r = Begin("Clear", valid);
    recorder.Record("Clear rects=%zu flags=%x color=%08x z=%g stencil=%u -> %s", rects.size(), flags, color,
                    double{z}, stencil, GfxName(r));
    return r;
}

// Holds the conditions common to the three draw calls: a declaration, both programs and a non-zero
// amount to draw. Each draw calls it after Begin has returned Ok, so a failure from the recorder
// is not overwritten. Streams and indices are left to the callers, since DrawPrimitiveUp needs
// neither.
GfxResult NullDevice::CheckDraw(GfxPrimitive type, uint32_t primitiveCount) const
{
    if (decl == nullptr || vertexProgram == nullptr || pixelProgram == nullptr || primitiveCount == 0 ||
        GfxCallRules::VertexCount(type, primitiveCount) == 0)
        return GfxResult::InvalidCall;
    return GfxResult::Ok;
}

GfxResult NullDevice::DrawPrimitive(GfxPrimitive type, uint32_t startVertex, uint32_t primitiveCount)
{
    GfxResult r = Begin("DrawPrimitive", streams[0] != nullptr);
    if (r == GfxResult::Ok)
        r = CheckDraw(type, primitiveCount);
    recorder.Record("DrawPrimitive %s %u %u -> %s", GfxName(type), startVertex, primitiveCount, GfxName(r));
    // Strips that passed the checks also have their vertex data shown. Begin has already ensured
    // that streams[0] is bound, so it can be used here without another test.
    if (r == GfxResult::Ok && type == GfxPrimitive::TriangleStrip)
        recorder.RecordShownStripVertices(streams[0]->Bytes(), streamOffsets[0], streamStrides[0], startVertex,
                                          GfxCallRules::VertexCount(type, primitiveCount));
    return r;
}

GfxResult NullDevice::DrawIndexedPrimitive(GfxPrimitive type, int32_t baseVertex, uint32_t minIndex,
                                           uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount)
{
    // This is one past the last index read, and twice that is the byte count needed. With
    // startIndex 6 and a VertexCount of 6 it is 12, so the index buffer must hold at least 24
    // bytes. The sum is 64-bit so that a large startIndex cannot wrap and pass.
    const uint64_t lastIndex = uint64_t{startIndex} + GfxCallRules::VertexCount(type, primitiveCount);
    GfxResult r = Begin("DrawIndexedPrimitive",
                        streams[0] != nullptr && indices != nullptr && lastIndex * 2 <= indices->Size());
    if (r == GfxResult::Ok)
        r = CheckDraw(type, primitiveCount);
    // baseVertex, minIndex and vertexCount are recorded as given and play no part in the checks.
    recorder.Record("DrawIndexedPrimitive %s %d %u %u %u %u -> %s", GfxName(type), baseVertex, minIndex,
                    vertexCount, startIndex, primitiveCount, GfxName(r));
    return r;
}

GfxResult NullDevice::DrawPrimitiveUp(GfxPrimitive type, uint32_t primitiveCount, const void* vertices,
                                      uint32_t stride)
{
    // Vertices come from the caller's memory, so no stream has to be bound. They are not read: the
    // recording holds the count and stride.
    GfxResult r = Begin("DrawPrimitiveUp", vertices != nullptr && stride > 0);
    if (r == GfxResult::Ok)
        r = CheckDraw(type, primitiveCount);
    recorder.Record("DrawPrimitiveUp %s %u stride=%u -> %s", GfxName(type), primitiveCount, stride, GfxName(r));
    // Runs after failed calls as well. A later DrawPrimitive or DrawIndexedPrimitive is refused
    // until SetStreamSource binds stream 0 again.
    streams[0] = nullptr;
    return r;
}

GfxResult NullDevice::StretchRect(GfxSurface& source, const GfxRect*, GfxSurface& target, const GfxRect*,
                                  GfxTextureFilter filter)
{
    // Both surfaces need the render target usage. The rectangles are unnamed parameters because
    // they are neither checked nor recorded, and no pixels are copied.
    const bool valid = (source.Desc().usage & kGfxUsageRenderTarget) != 0 &&
                       (target.Desc().usage & kGfxUsageRenderTarget) != 0;
    const GfxResult r = Begin("StretchRect", valid);
    recorder.Record("StretchRect %s %s %s -> %s", SurfaceName(&source).c_str(), SurfaceName(&target).c_str(),
                    GfxName(filter), GfxName(r));
    return r;
}

GfxResult NullDevice::GetRenderTargetData(GfxSurface& renderTarget, GfxSurface& target)
{
    const GfxSurfaceDesc& a = renderTarget.Desc();
    const GfxSurfaceDesc& b = target.Desc();
    // The target must be lockable, not locked at the moment, and equal to the source in size and
    // format, as there is no scaling or conversion. Its contents stay as they were, because
    // nothing was rendered to copy.
    const bool valid = (a.usage & kGfxUsageRenderTarget) != 0 && target.IsLockable() && !target.IsLocked() &&
                       a.width == b.width && a.height == b.height && a.format == b.format;
    const GfxResult r = Begin("GetRenderTargetData", valid);
    recorder.Record("GetRenderTargetData %s %s -> %s", SurfaceName(&renderTarget).c_str(), SurfaceName(&target).c_str(),
                    GfxName(r));
    return r;
}

GfxResult NullDevice::ColorFill(GfxSurface& surface, const GfxRect*, GfxColor color)
{
    const GfxResult r = Begin("ColorFill", (surface.Desc().usage & kGfxUsageRenderTarget) != 0);
    recorder.Record("ColorFill %s %08x -> %s", SurfaceName(&surface).c_str(), color, GfxName(r));
    return r;
}

GfxResult NullDevice::IssueQuery(GfxQuery& query, GfxQueryIssue issue)
{
    // Begin and End must alternate: a second Begin in a row is refused, and so is an End without a
    // Begin before it.
    const bool valid = issue == GfxQueryIssue::Begin ? !query.begun : query.begun;
    const GfxResult r = Begin("IssueQuery", valid);
    recorder.Record("IssueQuery #%u %s -> %s", query.Id(), GfxName(issue), GfxName(r));
    if (r == GfxResult::Ok) {
        // Begin sets begun and clears issued, and End does the reverse. Starting a query again
        // therefore takes away its earlier result until the next End.
        query.begun = issue == GfxQueryIssue::Begin;
        query.issued = issue == GfxQueryIssue::End;
    }
    return r;
}

GfxResult NullDevice::GetQueryData(GfxQuery& query, uint32_t& samples, bool flush)
{
    // A result can be read once End has been issued, and read again until the next Begin. It is
    // ready at once, so flush is recorded and changes nothing.
    const GfxResult r = Begin("GetQueryData", query.issued);
    // The count is the recorder's preset number and not a measurement; samples keeps its old value
    // when the call fails.
    if (r == GfxResult::Ok)
        samples = recorder.querySamples;
    recorder.Record("GetQueryData #%u flush=%d -> %s", query.Id(), flush ? 1 : 0, GfxName(r));
    return r;
}

// Stands for the upload a real back end would do after an unlock. The size is that of the whole
// surface, even if a smaller part was changed.
void NullDevice::SurfaceUnlocked(GfxSurface& surface)
{
    recorder.Record("Upload %s %ux%u", SurfaceName(&surface).c_str(), surface.Desc().width, surface.Desc().height);
}

void NullDevice::BufferUnlocked(GfxBuffer& buffer, uint32_t offset, uint32_t size)
{
    // Written as offset+size in bytes, so "0+64" means the first 64 bytes.
    recorder.Record("Upload #%u %u+%u", buffer.Id(), offset, size);
}

// Removes what the device still holds of a resource that is going away. Bindings are matched by
// id, which is enough because ids come from one counter and are not reused.
void NullDevice::ResourceReleased(GfxResourceKind kind, uint32_t id, uint32_t)
{
    // Does nothing for ids that were not tracked, such as those of programs or screen surfaces.
    defaultPoolIds.erase(id);
    for (GfxSurface*& target : renderTargets) {
        // A bound target may be a level or face of a texture, so the parent's id is compared too;
        // releasing texture 3 unbinds "#3/1" as well as "#3/0".
        if (target != nullptr && (target->Id() == id || (target->Parent() && target->Parent()->Id() == id)))
            target = nullptr;
    }
    // Keeps slot 0 filled, as SetViewport requires. While the device is being destroyed backBuffer
    // may already be null, and the slot then stays null.
    if (renderTargets[0] == nullptr)
        renderTargets[0] = backBuffer.get();
    if (depthSurface != nullptr && depthSurface->Id() == id)
        depthSurface = nullptr;
    // Once any of these is cleared, the draws that need it are refused with InvalidCall until
    // something new is bound.
    if (decl != nullptr && decl->Id() == id)
        decl = nullptr;
    if (vertexProgram != nullptr && vertexProgram->Id() == id)
        vertexProgram = nullptr;
    if (pixelProgram != nullptr && pixelProgram->Id() == id)
        pixelProgram = nullptr;
    if (indices != nullptr && indices->Id() == id)
        indices = nullptr;
    for (GfxVertexBuffer*& stream : streams) {
        if (stream != nullptr && stream->Id() == id)
            stream = nullptr;
    }
    // The device makes and drops the screen surfaces itself, so their release is left out and the
    // recording shows the releases of resources the caller created.
    if (kind != GfxResourceKind::Surface || (id != backBufferId && id != autoDepthId))
        recorder.Record("Release #%u", id);
}

} // namespace host
