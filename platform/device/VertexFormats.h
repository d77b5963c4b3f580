#pragma once

#include <cstdint>
#include <span>

/// One element of a vertex layout in the Direct3D 9 vertex-element form the renderer's tables use:
/// stream, byte offset in the stream's vertex, type, method (always the default, 0), usage and usage
/// index. A list ends with kVertexDeclEnd. POSITION elements with an index above 0 carry a format's
/// own attributes (packed colours, blend data, extra positions) read as further position inputs.
struct VertexElement9 {
    uint16_t stream;
    uint16_t offset;
    uint8_t type;
    uint8_t method;
    uint8_t usage;
    uint8_t usageIndex;

    constexpr bool operator==(const VertexElement9&) const = default;
};

/// Element types (Direct3D's numbers).
namespace VertexDeclType {
constexpr uint8_t Float1 = 0, Float2 = 1, Float3 = 2, Float4 = 3, Color = 4, UByte4 = 5, Short2 = 6, Short4 = 7,
                  UByte4N = 8, Short2N = 9, Short4N = 10, Float16x2 = 15, Float16x4 = 16, Unused = 17;
}

/// Element usages (Direct3D's numbers).
namespace VertexDeclUsage {
constexpr uint8_t Position = 0, BlendWeight = 1, BlendIndices = 2, Normal = 3, TexCoord = 5, Color = 10;
}

constexpr VertexElement9 kVertexDeclEnd = {0xFF, 0, VertexDeclType::Unused, 0, 0, 0};

/// Bytes an element of the type takes; 0 for the end marker's type.
constexpr uint32_t VertexDeclTypeBytes(uint8_t type)
{
    switch (type) {
    case VertexDeclType::Float1:
    case VertexDeclType::Color:
    case VertexDeclType::UByte4:
    case VertexDeclType::UByte4N:
    case VertexDeclType::Short2:
    case VertexDeclType::Short2N:
    case VertexDeclType::Float16x2:
        return 4;
    case VertexDeclType::Float2:
    case VertexDeclType::Short4:
    case VertexDeclType::Short4N:
    case VertexDeclType::Float16x4:
        return 8;
    case VertexDeclType::Float3:
        return 12;
    case VertexDeclType::Float4:
        return 16;
    default:
        return 0;
    }
}

/// The elements of a list before its end marker.
constexpr std::span<const VertexElement9> VertexDeclElements(std::span<const VertexElement9> list)
{
    size_t n = 0;
    while (n < list.size() && !(list[n] == kVertexDeclEnd))
        ++n;
    return list.first(n);
}

/// Bytes of a vertex covered in one stream: the end of the stream's last element.
constexpr uint32_t VertexDeclStreamBytes(std::span<const VertexElement9> list, uint16_t stream)
{
    uint32_t end = 0;
    for (const VertexElement9& e : VertexDeclElements(list)) {
        const uint32_t elementEnd = e.offset + VertexDeclTypeBytes(e.type);
        if (e.stream == stream && elementEnd > end)
            end = elementEnd;
    }
    return end;
}

/// The 32 vertex layouts the renderer draws with, each returned by the function its declaration
/// name spells ("VertexND_Z::GetDecl()" is VertexND_Z::GetDecl). The lists never change.

struct VertexND_Z {
    static std::span<const VertexElement9> GetDecl();
    static std::span<const VertexElement9> GetShadowDecl();
    static std::span<const VertexElement9> GetWaterDecl();
    static std::span<const VertexElement9> GetMorphDecl();
};

struct Vertex1Blend_Z {
    static std::span<const VertexElement9> GetDecl();
    static std::span<const VertexElement9> GetMorphDecl();
};

struct Vertex4Blend_Z {
    static std::span<const VertexElement9> GetDecl();
    static std::span<const VertexElement9> GetMorphDecl();
};

struct VertexGouraud_Z {
    static std::span<const VertexElement9> GetDecl();
    static std::span<const VertexElement9> GetWaterDecl();
};

struct VertexVolume_Z {
    static std::span<const VertexElement9> GetDecl();
};

struct VertexVolume1Blend_Z {
    static std::span<const VertexElement9> GetDecl();
};

struct Vertex3D_Z {
    static std::span<const VertexElement9> GetDecl();
};

struct Vertex2D_Z {
    static std::span<const VertexElement9> GetDecl();
};

struct VertexParticle_Z {
    static std::span<const VertexElement9> GetDecl();
};

struct VertexFlare_Z {
    static std::span<const VertexElement9> GetDecl();
};

struct SpecialEffectsVertex_Z {
    static std::span<const VertexElement9> GetDecl();
};

struct SpecialEffectsVertexStatic_Z {
    static std::span<const VertexElement9> GetDecl();
};

struct SpecialEffectsTrailVertex_Z {
    static std::span<const VertexElement9> GetDecl();
};

struct SandStormVertex_Z {
    static std::span<const VertexElement9> GetDecl();
};

struct TornadoVertex_Z {
    static std::span<const VertexElement9> GetDecl();
};

struct TornadoSmokeVertex_Z {
    static std::span<const VertexElement9> GetDecl();
};

struct SkyVertex_Z {
    static std::span<const VertexElement9> GetDecl();
};

struct GroundVertex_Z {
    static std::span<const VertexElement9> GetDecl();
    static std::span<const VertexElement9> GetShadowDecl();
};

struct RotshapeVertex_Z {
    static std::span<const VertexElement9> GetDecl();
    static std::span<const VertexElement9> GetShadowDecl();
};

struct GroundElementVertex_Z {
    static std::span<const VertexElement9> GetDecl();
    static std::span<const VertexElement9> GetShadowDecl();
};

struct GlobalMeshVertex_Z {
    static std::span<const VertexElement9> GetDecl();
    static std::span<const VertexElement9> GetShadowDecl();
};

struct GroundWaterVertex_Z {
    static std::span<const VertexElement9> GetDecl();
};


/// A vertex layout with the name the shader variant table declares it under.
struct NamedVertexFormat {
    const char* name;
    std::span<const VertexElement9> (*elements)();
};

/// Every layout in the table's order.
std::span<const NamedVertexFormat> AllVertexFormats();
