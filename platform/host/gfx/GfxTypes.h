#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

/// The vocabulary of the graphics device layer: result codes, formats, pools, usages, render and
/// sampler states with their values, and the small structures the device calls take. The layer
/// keeps the shape of a Direct3D 9 device so that the renderer above it reads as written for one;
/// every value here is ours, and the back ends translate them.
namespace host {

/// Result of every device call that can fail. Ok and Pending are the two successes.
enum class GfxResult : uint8_t {
    Ok,
    Pending,        ///< a query whose answer is not there yet
    Fail,           ///< the back end refused or failed the call
    InvalidCall,    ///< wrong arguments or a call in the wrong state
    NotAvailable,   ///< the format, state or feature is not offered
    OutOfMemory,
    DeviceLost,
    DeviceNotReset,
    CompileError,
};

inline bool Succeeded(GfxResult r) { return r == GfxResult::Ok || r == GfxResult::Pending; }

enum class GfxFormat : uint8_t {
    Unknown,
    A8R8G8B8,       ///< bytes B, G, R, A
    X8R8G8B8,       ///< bytes B, G, R, unused (read as 255)
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    L8,
    R32F,
    G16R16F,
    A16B16G16R16F,  ///< half floats R, G, B, A
    A32B32G32R32F,  ///< floats R, G, B, A
    Dxt1,
    Dxt3,
    Dxt5,
    D16,
    D24X8,
    D24S8,
    D32,
    Index16,
};
constexpr uint32_t kGfxFormatCount = static_cast<uint32_t>(GfxFormat::Index16) + 1;

enum class GfxPool : uint8_t { Default, Managed, SystemMem, Scratch };

/// Usage bits of textures and buffers.
constexpr uint32_t kGfxUsageRenderTarget = 0x1;
constexpr uint32_t kGfxUsageDepthStencil = 0x2;
constexpr uint32_t kGfxUsageDynamic = 0x4;
constexpr uint32_t kGfxUsageWriteOnly = 0x8;

/// Lock bits of surfaces and buffers.
constexpr uint32_t kGfxLockReadOnly = 0x1;
constexpr uint32_t kGfxLockDiscard = 0x2;
constexpr uint32_t kGfxLockNoOverwrite = 0x4;

/// Clear bits.
constexpr uint32_t kGfxClearTarget = 0x1;
constexpr uint32_t kGfxClearZBuffer = 0x2;
constexpr uint32_t kGfxClearStencil = 0x4;

enum class GfxResourceType : uint8_t { Surface, Texture, CubeTexture };
enum class GfxTextureType : uint8_t { Texture2D, Cube };
enum class GfxCubeFace : uint8_t { PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

enum class GfxPrimitive : uint8_t { LineList, TriangleList, TriangleStrip, TriangleFan };

enum class GfxRenderState : uint8_t {
    ZEnable,
    ZWriteEnable,
    ZFunc,                  ///< GfxCmp
    ColorWriteEnable,       ///< bits 0 red, 1 green, 2 blue, 3 alpha
    AlphaBlendEnable,
    SrcBlend,               ///< GfxBlend
    DestBlend,              ///< GfxBlend
    BlendOp,                ///< GfxBlendOp
    AlphaTestEnable,
    AlphaRef,               ///< 0..255
    AlphaFunc,              ///< GfxCmp
    CullMode,               ///< GfxCull
    FillMode,               ///< GfxFill
    StencilEnable,
    TwoSidedStencilMode,
    StencilFunc,            ///< GfxCmp, clockwise faces (and all faces when one-sided)
    StencilRef,
    StencilMask,
    StencilWriteMask,
    StencilFail,            ///< GfxStencilOp
    StencilZFail,
    StencilPass,
    CcwStencilFunc,         ///< counter-clockwise faces in two-sided mode
    CcwStencilFail,
    CcwStencilZFail,
    CcwStencilPass,
    DepthBias,              ///< float bits, in depth-buffer units of 0..1
    SlopeScaleDepthBias,    ///< float bits
    ClipPlaneEnable,        ///< bit i enables clip plane i
    // Fixed-function states: accepted and kept, no effect while programs draw.
    ShadeMode,
    DitherEnable,
    NormalizeNormals,
    Lighting,
    Clipping,
    FogVertexMode,
    ColorVertex,
    Ambient,
    MultisampleAntialias,
    DiffuseMaterialSource,
    SpecularMaterialSource,
    SpecularEnable,
};
constexpr uint32_t kGfxRenderStateCount = static_cast<uint32_t>(GfxRenderState::SpecularEnable) + 1;

enum class GfxCmp : uint8_t { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class GfxBlend : uint8_t {
    Zero = 1, One, SrcColor, InvSrcColor, SrcAlpha, InvSrcAlpha, DestAlpha, InvDestAlpha, DestColor, InvDestColor
};
enum class GfxBlendOp : uint8_t { Add = 1, Subtract, RevSubtract, Min, Max };
enum class GfxCull : uint8_t { None = 1, Cw, Ccw };
enum class GfxFill : uint8_t { Point = 1, Wireframe, Solid };
enum class GfxStencilOp : uint8_t { Keep = 1, Zero, Replace, IncrSat, DecrSat, Invert, Incr, Decr };

enum class GfxSamplerState : uint8_t {
    AddressU,       ///< GfxTextureAddress
    AddressV,
    AddressW,
    MagFilter,      ///< GfxTextureFilter
    MinFilter,
    MipFilter,
    MipMapLodBias,  ///< float bits
    MaxMipLevel,    ///< most detailed level used
    MaxAnisotropy,
};
constexpr uint32_t kGfxSamplerStateCount = static_cast<uint32_t>(GfxSamplerState::MaxAnisotropy) + 1;

/// Texture stage states of the fixed-function stages: accepted and kept, no effect while programs
/// draw (the renderer still sets them to their neutral values).
enum class GfxTextureStageState : uint8_t {
    TextureTransformFlags,  ///< 0 disables the texture coordinate transform
};

enum class GfxTextureFilter : uint8_t { None, Point, Linear, Anisotropic };
enum class GfxTextureAddress : uint8_t { Wrap = 1, Mirror, Clamp };

enum class GfxDeclType : uint8_t {
    Float1, Float2, Float3, Float4,
    Color,          ///< 4 bytes B, G, R, A read as normalised (r, g, b, a)
    UByte4, UByte4N,
    Short2, Short4, Short2N, Short4N,
    Float16x2, Float16x4,
};
enum class GfxDeclUsage : uint8_t { Position, BlendWeight, BlendIndices, Normal, TexCoord, Tangent, Binormal, Color };

/// One element of a vertex declaration: where an input of the vertex program is found.
struct GfxVertexElement {
    uint16_t stream = 0;
    uint16_t offset = 0;
    GfxDeclType type = GfxDeclType::Float3;
    GfxDeclUsage usage = GfxDeclUsage::Position;
    uint8_t usageIndex = 0;
};

enum class GfxProgramStage : uint8_t { Vertex, Pixel };
enum class GfxQueryType : uint8_t { Occlusion };
enum class GfxQueryIssue : uint8_t { Begin, End };

/// Colour as a 32-bit word 0xAARRGGBB.
using GfxColor = uint32_t;

/// A rectangle in pixels, top-left origin, right and bottom exclusive.
struct GfxRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

/// Pixel rectangle of the render target that draws land in, with its depth range.
struct GfxViewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

struct GfxLockedRect {
    void* bits = nullptr;
    int32_t pitch = 0;
};

struct GfxGammaRamp {
    std::array<uint16_t, 256> red{};
    std::array<uint16_t, 256> green{};
    std::array<uint16_t, 256> blue{};

    /// The ramp a device starts with: entry i is i * 257.
    static GfxGammaRamp Identity()
    {
        GfxGammaRamp ramp;
        for (uint32_t i = 0; i < 256; ++i)
            ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<uint16_t>(i * 257);
        return ramp;
    }
};

/// What a device is created with and reset to.
struct GfxPresentParams {
    uint32_t width = 0;
    uint32_t height = 0;
    GfxFormat backBufferFormat = GfxFormat::A8R8G8B8;
    bool autoDepthStencil = true;
    GfxFormat depthStencilFormat = GfxFormat::D24S8;
    uint32_t multisample = 0;
    bool windowed = true;
};

/// What the adapter offers. Shader versions are major << 8 | minor.
struct GfxCaps {
    uint32_t vertexShaderVersion = 0;
    uint32_t pixelShaderVersion = 0;
    bool hardwareTransform = false;
    bool twoSidedStencil = false;
    uint32_t simultaneousRenderTargets = 1;
    uint32_t maxAnisotropy = 1;
    uint32_t maxTextureSize = 0;
    uint32_t clipPlanes = 0;
    bool occlusionQueries = false;
    /// Highest multisample count of a back buffer that the device honours; 0 for none.
    uint32_t maxMultisamples = 0;
};

/// Names the adapter and its driver; the shader disk cache keys its files with them.
struct GfxAdapterInfo {
    std::string description;
    std::string driver;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
};

struct GfxDisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    GfxFormat format = GfxFormat::X8R8G8B8;
};

/// Preprocessed source of one program: the flag macros and included files already expanded.
/// This text is what the shader disk cache stores as the program's byte code.
struct GfxProgramCode {
    GfxProgramStage stage = GfxProgramStage::Vertex;
    std::string entryPoint;     ///< a void function of the source, run by the program's main
    std::string text;
};

constexpr uint32_t kGfxMaxStages = 16;
constexpr uint32_t kGfxMaxRenderTargets = 4;
constexpr uint32_t kGfxMaxStreams = 16;
constexpr uint32_t kGfxMaxClipPlanes = 6;
constexpr uint32_t kGfxVertexConstantRegisters = 256;
constexpr uint32_t kGfxPixelConstantRegisters = 224;

/// A float render-state or sampler-state value travels as its bits.
inline uint32_t GfxFloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float GfxBitsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <class E> constexpr uint32_t GfxValue(E e) { return static_cast<uint32_t>(e); }

} // namespace host
