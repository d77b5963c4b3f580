/*
 * Turns enum values into fixed text by using each value as an index into a table of names. Every
 * overload keeps its own table and passes it to Lookup, which handles values outside it. The
 * tables follow the numeric order of their enums, so inserting or moving an enumerator means
 * editing the matching table at the same place. The returned pointers refer to string literals, so
 * callers may keep them and must not free them.
 */
#include "platform/host/gfx/GfxNames.h"

#include <iterator>

namespace host {

namespace {

// The array size N is deduced from the table, so the bound follows the table's length. first is
// the enum value that maps to entry 0; the overloads here leave it at 0.
template <class E, size_t N> const char* Lookup(E value, const char* const (&names)[N], uint32_t first = 0)
{
    // Unsigned arithmetic lets one comparison catch both ends: a value below first wraps to a huge
    // index and yields "?" just like one past the end.
    const uint32_t i = static_cast<uint32_t>(value) - first;
    return i < N ? names[i] : "?";
}

} // namespace

const char* GfxName(GfxResult value)
{
    // Indexed from 0: value 3 gives "InvalidCall", and 9 or more gives "?".
    static const char* const names[] = {"Ok", "Pending", "Fail", "InvalidCall", "NotAvailable",
                                        "OutOfMemory", "DeviceLost", "DeviceNotReset", "CompileError"};
    return Lookup(value, names);
}

const char* GfxName(GfxFormat value)
{
    static const char* const names[] = {"Unknown", "A8R8G8B8", "X8R8G8B8", "R5G6B5", "X1R5G5B5", "A1R5G5B5",
                                        "A4R4G4B4", "L8", "R32F", "G16R16F", "A16B16G16R16F", "A32B32G32R32F",
                                        "Dxt1", "Dxt3", "Dxt5", "D16", "D24X8", "D24S8", "D32", "Index16"};
    // Stops the build when the table and the format count differ. It compares lengths only, so two
    // swapped names would still compile.
    static_assert(std::size(names) == kGfxFormatCount);
    return Lookup(value, names);
}

const char* GfxName(GfxPool value)
{
    static const char* const names[] = {"Default", "Managed", "SystemMem", "Scratch"};
    return Lookup(value, names);
}

const char* GfxName(GfxPrimitive value)
{
    static const char* const names[] = {"LineList", "TriangleList", "TriangleStrip", "TriangleFan"};
    return Lookup(value, names);
}

const char* GfxName(GfxRenderState value)
{
    static const char* const names[] = {
        "ZEnable", "ZWriteEnable", "ZFunc", "ColorWriteEnable", "AlphaBlendEnable", "SrcBlend", "DestBlend",
        "BlendOp", "AlphaTestEnable", "AlphaRef", "AlphaFunc", "CullMode", "FillMode", "StencilEnable",
        "TwoSidedStencilMode", "StencilFunc", "StencilRef", "StencilMask", "StencilWriteMask", "StencilFail",
        "StencilZFail", "StencilPass", "CcwStencilFunc", "CcwStencilFail", "CcwStencilZFail", "CcwStencilPass",
        "DepthBias", "SlopeScaleDepthBias", "ClipPlaneEnable", "ShadeMode", "DitherEnable", "NormalizeNormals",
        "Lighting", "Clipping", "FogVertexMode", "ColorVertex", "Ambient", "MultisampleAntialias",
        "DiffuseMaterialSource", "SpecularMaterialSource", "SpecularEnable"};
    // With this many entries a forgotten name would shift all later ones, which the length check
    // catches.
    static_assert(std::size(names) == kGfxRenderStateCount);
    return Lookup(value, names);
}

const char* GfxName(GfxSamplerState value)
{
    static const char* const names[] = {"AddressU", "AddressV", "AddressW", "MagFilter", "MinFilter",
                                        "MipFilter", "MipMapLodBias", "MaxMipLevel", "MaxAnisotropy"};
    static_assert(std::size(names) == kGfxSamplerStateCount);
    return Lookup(value, names);
}

const char* GfxName(GfxTextureFilter value)
{
    static const char* const names[] = {"None", "Point", "Linear", "Anisotropic"};
    return Lookup(value, names);
}

const char* GfxName(GfxDeclType value)
{
    // No length check guards this table: a value past "Float16x4" prints as "?".
    static const char* const names[] = {"Float1", "Float2", "Float3", "Float4", "Color", "UByte4", "UByte4N",
                                        "Short2", "Short4", "Short2N", "Short4N", "Float16x2", "Float16x4"};
    return Lookup(value, names);
}

const char* GfxName(GfxDeclUsage value)
{
    static const char* const names[] = {"Position", "BlendWeight", "BlendIndices", "Normal",
                                        "TexCoord", "Tangent", "Binormal", "Color"};
    return Lookup(value, names);
}

const char* GfxName(GfxProgramStage value)
{
    static const char* const names[] = {"Vertex", "Pixel"};
    return Lookup(value, names);
}

const char* GfxName(GfxResourceType value)
{
    static const char* const names[] = {"Surface", "Texture", "CubeTexture"};
    return Lookup(value, names);
}

const char* GfxName(GfxQueryIssue value)
{
    static const char* const names[] = {"Begin", "End"};
    return Lookup(value, names);
}

} // namespace host
