/*
 * Renders a packed mesh block off screen and saves the picture. DrawFormat42BlockToTga opens an
 * adapter, Prepare creates the device and uploads the block into buffers, Draw issues one indexed
 * draw and copies the back buffer to system memory, and the TGA is written from that copy. The
 * Drawing carries the objects between these steps, which must run in this order. A step that fails
 * without its own message leaves error empty, and a general one is filled in.
 */
#include "tools/meshtool/BlockImage.h"

#include "platform/host/gfx/GfxImageFile.h"
#include "platform/host/gfx/GfxDevice.h"
#include "platform/host/gfx/GfxIndexBuffer.h"
#include "platform/host/gfx/GfxProgram.h"
#include "platform/host/gfx/GfxSurface.h"
#include "platform/host/gfx/GfxVertexBuffer.h"
#include "platform/host/gfx/GfxVertexDecl.h"
#include "platform/host/gfx/GlAdapter.h"

#include <cstring>
#include <memory>

namespace {

using namespace host;

// An oblique view of a mesh centred on the origin about one unit across: x to the right, y up,
// z tilted toward the viewer; Lambert lighting from above-left on the vertex colour.
constexpr const char* kVertexSource = "in vec3 aPosition0;\nin vec3 aNormal0;\nin vec4 aColor0;\nout vec4 vColor;\n"
                                      "void vs_rock() {\n"
                                      "  vec3 p = aPosition0;\n"
                                      "  float y = p.y * 0.9 + p.z * 0.45;\n"
                                      "  float z = p.z * 0.9 - p.y * 0.45;\n"
                                      "  gl_Position = vec4(p.x * 0.6, y * 0.6, 0.5 - z * 0.2, 1.0);\n"
                                      "  float light = max(dot(normalize(aNormal0), normalize(vec3(-0.4, 0.8, 0.45))), 0.0);\n"
                                      "  vColor = vec4(aColor0.rgb * (0.25 + 0.75 * light), 1.0);\n"
                                      "}\n";
// The function names vs_rock and ps_rock are the entry points passed to CreateProgram, and vColor
// links the two stages, so a rename has to be made in both places.
constexpr const char* kPixelSource = "in vec4 vColor;\nvoid ps_rock() { oColor0 = vColor; }\n";

// Owns all the graphics objects of one picture. Members are destroyed in reverse order of
// declaration, so the buffers, programs and surface go before the device that created them, and
// the device before its adapter; keep that order when adding a member.
struct Drawing {
    std::unique_ptr<GlAdapter> adapter;
    std::unique_ptr<GfxDevice> device;
    std::unique_ptr<GfxVertexDecl> decl;
    std::unique_ptr<GfxVertexBuffer> vertices;
    std::unique_ptr<GfxIndexBuffer> indices;
    std::unique_ptr<GfxProgram> vertexProgram;
    std::unique_ptr<GfxProgram> pixelProgram;
    std::unique_ptr<GfxSurface> readBack;
};

// Copies bytes from source into the locked buffer. The buffer must have been created with at least
// that size, as no check is made here.
bool Fill(GfxBuffer& buffer, const void* source, uint32_t bytes)
{
    void* data = nullptr;
    if (buffer.Lock(0, 0, data, 0) != GfxResult::Ok)
        return false;
    std::memcpy(data, source, bytes);
    return buffer.Unlock() == GfxResult::Ok;
}

// Creates what Draw needs, with a square back buffer and a read-back surface of the same size.
// When the device cannot be created it returns with error untouched.
bool Prepare(Drawing& d, const PrimitiveBlockResult& block, uint32_t size, std::string& error)
{
    GfxPresentParams params;
    params.width = size;
    params.height = size;
    if (d.adapter->CreateDevice(params, d.device) != GfxResult::Ok)
        return false;
    // Offsets follow the block's packed layout: position at 0, normal at 12, colour at 24 and uv
    // at 28, ending at 36 bytes. The shaders don't read the uv.
    const GfxVertexElement elements[] = {{0, 0, GfxDeclType::Float3, GfxDeclUsage::Position, 0},
                                         {0, 12, GfxDeclType::Float3, GfxDeclUsage::Normal, 0},
                                         {0, 24, GfxDeclType::Color, GfxDeclUsage::Color, 0},
                                         {0, 28, GfxDeclType::Float2, GfxDeclUsage::TexCoord, 0}};
    // A vertex takes 36 bytes and a triangle three 16-bit indices, 6 bytes. The indices follow the
    // vertices directly: with 24 vertices and 12 triangles, 864 bytes of vertices come first, then
    // 72 of indices.
    const uint32_t vertexBytes = 36u * block.vertexCount;
    const uint32_t indexBytes = 6u * block.triangleCount;
    std::string log;
    // The chain stops at the first failure, so each Fill runs only once its buffer exists.
    const bool ok =
        d.device->CreateVertexDecl(elements, d.decl) == GfxResult::Ok
        && d.device->CreateVertexBuffer(vertexBytes, kGfxUsageWriteOnly, GfxPool::Managed, d.vertices) == GfxResult::Ok
        && d.device->CreateIndexBuffer(indexBytes, kGfxUsageWriteOnly, GfxPool::Managed, d.indices) == GfxResult::Ok
        && Fill(*d.vertices, block.block, vertexBytes) && Fill(*d.indices, block.block + vertexBytes, indexBytes)
        && d.device->CreateProgram({GfxProgramStage::Vertex, "vs_rock", kVertexSource}, d.vertexProgram, log)
               == GfxResult::Ok
        && d.device->CreateProgram({GfxProgramStage::Pixel, "ps_rock", kPixelSource}, d.pixelProgram, log)
               == GfxResult::Ok
        && d.device->CreateOffscreenPlainSurface(size, size, GfxFormat::A8R8G8B8, GfxPool::SystemMem, d.readBack)
               == GfxResult::Ok;
    // A shader log becomes the error text, which keeps the caller from replacing it with the
    // general message.
    if (!log.empty())
        error = ">? shader: " + log + "\n";
    return ok;
}

// Records and submits the single draw, stopping at the first call that fails. Culling is off, so
// triangles show whichever way they wind, and the depth buffer is cleared to the far value 1. The
// stream stride of 36 must agree with the vertex declaration in Prepare.
bool Draw(Drawing& d, const PrimitiveBlockResult& block)
{
    GfxDevice& device = *d.device;
    return device.BeginScene() == GfxResult::Ok
           && device.Clear({}, kGfxClearTarget | kGfxClearZBuffer, 0xFF203040u, 1.0f, 0) == GfxResult::Ok
           && device.SetRenderState(GfxRenderState::CullMode, static_cast<uint32_t>(GfxCull::None)) == GfxResult::Ok
           && device.SetVertexDecl(d.decl.get()) == GfxResult::Ok
           && device.SetVertexProgram(d.vertexProgram.get()) == GfxResult::Ok
           && device.SetPixelProgram(d.pixelProgram.get()) == GfxResult::Ok
           && device.SetStreamSource(0, d.vertices.get(), 0, 36) == GfxResult::Ok
           && device.SetIndices(d.indices.get()) == GfxResult::Ok
           && device.DrawIndexedPrimitive(GfxPrimitive::TriangleList, 0, 0, block.vertexCount, 0,
                                          block.triangleCount)
                  == GfxResult::Ok
           && device.EndScene() == GfxResult::Ok
           && device.GetRenderTargetData(*device.GetBackBuffer(), *d.readBack) == GfxResult::Ok;
}

} // namespace

bool DrawFormat42BlockToTga(const PrimitiveBlockResult& block, uint32_t size, const std::string& path,
                            std::string& error)
{
    // Refused before any context is opened, as Prepare would otherwise read from a null block or
    // create empty buffers.
    if (!block.block || block.vertexCount == 0 || block.triangleCount == 0) {
        error = ">? nothing to draw: the mesh gives no block\n";
        return false;
    }
    Drawing d;
    std::string openError;
    if (GlAdapter::Open(nullptr, d.adapter, openError) != GfxResult::Ok) {
        error = ">? no headless OpenGL context: " + openError + "\n";
        return false;
    }
    if (!Prepare(d, block, size, error) || !Draw(d, block)) {
        if (error.empty())
            error = ">? the OpenGL back end refused the drawing\n";
        return false;
    }
    // The surface's own pitch is passed along, since its rows need not be exactly size times 4
    // bytes long.
    if (!GfxImageFile::WriteTga(path, size, size, d.readBack->Storage().data(), d.readBack->Pitch())) {
        error = ">? cannot write " + path + "\n";
        return false;
    }
    return true;
}
