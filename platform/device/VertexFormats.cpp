/*
 * Defines the memory layouts of the engine's vertices as constant element lists and hands them out
 * through one getter per layout. Each list gives the stream, byte offset, type and usage of its
 * elements and closes with kVertexDeclEnd; two compile-time checks after it pin its element count
 * and its bytes per stream. The getters return views of these static arrays, so a list keeps one
 * address for the whole run, which VertexDeclRegistry needs because it uses that address as its
 * key. A table at the end pairs each getter with its printed name, so that all layouts can be
 * walked.
 */
#include "platform/device/VertexFormats.h"

#include <initializer_list>
#include <iterator>

namespace {

// Builds one element in a form that can be written as a table row. The field between type and
// usage is 0 in every element made here, so it is not a parameter.
constexpr VertexElement9 VertexAt(uint16_t stream, uint16_t offset, uint8_t type, uint8_t usage, uint8_t index)
{
    return {stream, offset, type, 0, usage, index};
}

// True when stream 0, 1, 2 and so on span exactly the given byte counts and the stream after the
// last one is unused. Being constexpr, it lets the static_asserts below stop the build when an
// offset or type is edited without its total. For {36, 16} it wants 36 bytes in stream 0, 16 in
// stream 1 and 0 in stream 2.
constexpr bool VertexListCovers(std::span<const VertexElement9> list, std::initializer_list<uint32_t> bytes)
{
    uint16_t stream = 0;
    for (uint32_t b : bytes) {
        // The position in the braces is the stream number, so the counts must be given in stream
        // order, without skipping one.
        if (VertexDeclStreamBytes(list, stream++) != b)
            return false;
    }
    // By now stream equals the number of counts given. This test catches an element added on a
    // further stream that the braces do not mention.
    return VertexDeclStreamBytes(list, stream) == 0;
}

// VertexND_Z::GetDecl()
constexpr VertexElement9 kVertexNDDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Color, VertexDeclUsage::Position, 1),
    VertexAt(0, 16, VertexDeclType::Color, VertexDeclUsage::Normal, 0),
    VertexAt(0, 20, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 28, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 1),
    kVertexDeclEnd,
};
// The count leaves out the end marker: the array has 6 rows and 5 elements. It is checked apart
// from the bytes because dropping a middle row, such as the Color at 12, would still leave the
// layout ending at 36.
static_assert(VertexDeclElements(kVertexNDDecl).size() == 5);
// The last element starts at 28 and a Float2 takes 8 bytes, so the vertex ends at 36.
static_assert(VertexListCovers(kVertexNDDecl, {36}));

// VertexND_Z::GetShadowDecl()
constexpr VertexElement9 kVertexNDShadowDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 16, VertexDeclType::Color, VertexDeclUsage::Normal, 0),
    VertexAt(0, 20, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 28, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 1),
    kVertexDeclEnd,
};
// One less than kVertexNDDecl, as the Color at offset 12 is not read. The other offsets stay as
// they were, so both lists fit the same 36-byte vertex.
static_assert(VertexDeclElements(kVertexNDShadowDecl).size() == 4);
// The four elements add up to only 32 bytes; the total is 36 because the hole from 12 to 16
// counts. Closing that hole by moving the later offsets down would read the wrong bytes from a
// vertex laid out as in kVertexNDDecl.
static_assert(VertexListCovers(kVertexNDShadowDecl, {36}));

// VertexND_Z::GetWaterDecl()
constexpr VertexElement9 kVertexNDWaterDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Color, VertexDeclUsage::Position, 1),
    VertexAt(0, 16, VertexDeclType::Color, VertexDeclUsage::Normal, 0),
    VertexAt(0, 20, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 28, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 1),
    VertexAt(1, 0, VertexDeclType::Float4, VertexDeclUsage::Position, 4),
    kVertexDeclEnd,
};
// The five elements of kVertexNDDecl plus one Float4 on stream 1.
static_assert(VertexDeclElements(kVertexNDWaterDecl).size() == 6);
// Offsets start again at 0 in each stream, so the Float4 at offset 0 of stream 1 makes 16 bytes
// there and adds nothing to the 36 of stream 0.
static_assert(VertexListCovers(kVertexNDWaterDecl, {36, 16}));

// VertexND_Z::GetMorphDecl()
constexpr VertexElement9 kVertexNDMorphDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 16, VertexDeclType::Color, VertexDeclUsage::Normal, 0),
    VertexAt(0, 20, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 28, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 1),
    VertexAt(1, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 2),
    kVertexDeclEnd,
};
// Stream 0 matches the shadow list, without the Color at 12; the fifth element is the Float3 on
// stream 1, told apart from the base position by usage index 2.
static_assert(VertexDeclElements(kVertexNDMorphDecl).size() == 5);
// Stream 1 holds one tightly packed Float3 per vertex, 12 bytes, while stream 0 keeps its full 36
// including the hole at 12.
static_assert(VertexListCovers(kVertexNDMorphDecl, {36, 12}));

// Vertex1Blend_Z::GetDecl()
constexpr VertexElement9 kVertex1BlendDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Color, VertexDeclUsage::Position, 1),
    VertexAt(0, 16, VertexDeclType::Color, VertexDeclUsage::Normal, 0),
    VertexAt(0, 20, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 28, VertexDeclType::Float4, VertexDeclUsage::BlendIndices, 0),
    VertexAt(0, 44, VertexDeclType::Float1, VertexDeclUsage::Position, 2),
    kVertexDeclEnd,
};
// There is no second TexCoord here: the bytes from 28 on, which hold it in kVertexNDDecl, carry
// BlendIndices instead, so the two layouts agree only up to offset 28.
static_assert(VertexDeclElements(kVertex1BlendDecl).size() == 6);
// The Float4 at 28 ends at 44 and the Float1 there adds 4, which gives 48.
static_assert(VertexListCovers(kVertex1BlendDecl, {48}));

// Vertex1Blend_Z::GetMorphDecl()
constexpr VertexElement9 kVertex1BlendMorphDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Color, VertexDeclUsage::Position, 1),
    VertexAt(0, 16, VertexDeclType::Color, VertexDeclUsage::Normal, 0),
    VertexAt(0, 20, VertexDeclType::Short2N, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 24, VertexDeclType::UByte4, VertexDeclUsage::BlendIndices, 0),
    VertexAt(0, 28, VertexDeclType::Float1, VertexDeclUsage::Position, 2),
    VertexAt(1, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 3),
    VertexAt(2, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 4),
    VertexAt(3, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 5),
    VertexAt(4, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 6),
    kVertexDeclEnd,
};
// Six elements on stream 0 and one on each of the streams 1 to 4. Their usage indices 3 to 6
// follow on from the 2 used on stream 0, so no two Position elements share an index.
static_assert(VertexDeclElements(kVertex1BlendMorphDecl).size() == 10);
// Stream 0 is a different, smaller vertex than that of kVertex1BlendDecl: Short2N takes 4 bytes
// instead of 8 and UByte4 takes 4 instead of 16, so 48 shrinks to 32. A buffer filled for one list
// cannot be read with the other.
static_assert(VertexListCovers(kVertex1BlendMorphDecl, {32, 12, 12, 12, 12}));

// Vertex4Blend_Z::GetDecl()
constexpr VertexElement9 kVertex4BlendDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Color, VertexDeclUsage::Position, 1),
    VertexAt(0, 16, VertexDeclType::Color, VertexDeclUsage::Normal, 0),
    VertexAt(0, 20, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 28, VertexDeclType::Float4, VertexDeclUsage::BlendIndices, 0),
    VertexAt(0, 44, VertexDeclType::Float4, VertexDeclUsage::Position, 2),
    kVertexDeclEnd,
};
// The elements match kVertex1BlendDecl up to offset 44; only the last one differs, a Float4 in
// place of a Float1 under the same usage, Position 2.
static_assert(VertexDeclElements(kVertex4BlendDecl).size() == 6);
// 44 plus the 16 bytes of the Float4 gives 60, 12 more than the one-blend vertex.
static_assert(VertexListCovers(kVertex4BlendDecl, {60}));

// Vertex4Blend_Z::GetMorphDecl()
constexpr VertexElement9 kVertex4BlendMorphDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Color, VertexDeclUsage::Position, 1),
    VertexAt(0, 16, VertexDeclType::Color, VertexDeclUsage::Normal, 0),
    VertexAt(0, 20, VertexDeclType::Short2N, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 24, VertexDeclType::UByte4, VertexDeclUsage::BlendIndices, 0),
    VertexAt(0, 28, VertexDeclType::UByte4, VertexDeclUsage::Position, 2),
    VertexAt(1, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 4),
    VertexAt(2, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 5),
    VertexAt(3, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 6),
    VertexAt(4, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 7),
    kVertexDeclEnd,
};
// The four extra streams use Position 4 to 7 here, but 3 to 6 in kVertex1BlendMorphDecl. Index 3
// is left unused, so a shader input written for one list does not line up with the other.
static_assert(VertexDeclElements(kVertex4BlendMorphDecl).size() == 10);
// Position 2 is a UByte4 of 4 bytes at 28, the same size as the Float1 in the one-blend morph
// list. Both therefore span 32 bytes, yet those last 4 bytes have different meanings.
static_assert(VertexListCovers(kVertex4BlendMorphDecl, {32, 12, 12, 12, 12}));

// VertexGouraud_Z::GetDecl()
constexpr VertexElement9 kVertexGouraudDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Color, VertexDeclUsage::Position, 1),
    VertexAt(0, 16, VertexDeclType::Color, VertexDeclUsage::Normal, 0),
    VertexAt(0, 20, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 28, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 1),
    VertexAt(0, 36, VertexDeclType::Color, VertexDeclUsage::Color, 0),
    kVertexDeclEnd,
};
// The five elements of kVertexNDDecl at the same offsets, with a Color appended at 36.
static_assert(VertexDeclElements(kVertexGouraudDecl).size() == 6);
// 36 plus the 4 bytes of the Color gives 40, so this vertex is one Color longer than the 36-byte
// one it extends.
static_assert(VertexListCovers(kVertexGouraudDecl, {40}));

// VertexGouraud_Z::GetWaterDecl()
constexpr VertexElement9 kVertexGouraudWaterDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Color, VertexDeclUsage::Position, 1),
    VertexAt(0, 16, VertexDeclType::Color, VertexDeclUsage::Normal, 0),
    VertexAt(0, 20, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 28, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 1),
    VertexAt(1, 0, VertexDeclType::Float4, VertexDeclUsage::Position, 4),
    kVertexDeclEnd,
};
// Row for row the same as kVertexNDWaterDecl: the Color at 36 is not listed. It is still an array
// of its own, so the registry, which compares addresses, makes a second entry for it.
static_assert(VertexDeclElements(kVertexGouraudWaterDecl).size() == 6);
// Stream 0 comes to 36 here against 40 in kVertexGouraudDecl, because the total stops at the last
// listed element. It is the span that is read, and not necessarily the size of a vertex in the
// buffer.
static_assert(VertexListCovers(kVertexGouraudWaterDecl, {36, 16}));

// VertexVolume_Z::GetDecl()
constexpr VertexElement9 kVertexVolumeDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Float3, VertexDeclUsage::Normal, 0),
    kVertexDeclEnd,
};
// The normal is a full Float3 here, where the mesh layouts above pack it into a 4-byte Color.
static_assert(VertexDeclElements(kVertexVolumeDecl).size() == 2);
// Two Float3 of 12 bytes each.
static_assert(VertexListCovers(kVertexVolumeDecl, {24}));

// VertexVolume1Blend_Z::GetDecl()
constexpr VertexElement9 kVertexVolume1BlendDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Float3, VertexDeclUsage::Position, 1),
    VertexAt(0, 24, VertexDeclType::Float3, VertexDeclUsage::Position, 2),
    VertexAt(0, 36, VertexDeclType::Float3, VertexDeclUsage::Position, 3),
    kVertexDeclEnd,
};
// All four are Position elements, so only the usage index, 0 to 3, tells them apart.
static_assert(VertexDeclElements(kVertexVolume1BlendDecl).size() == 4);
// Four Float3, each starting at 12 times its usage index: 0, 12, 24 and 36, ending at 48.
static_assert(VertexListCovers(kVertexVolume1BlendDecl, {48}));

// Vertex3D_Z::GetDecl()
constexpr VertexElement9 kVertex3DDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float4, VertexDeclUsage::Position, 0),
    VertexAt(0, 16, VertexDeclType::Float4, VertexDeclUsage::Color, 0),
    VertexAt(0, 32, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 0),
    kVertexDeclEnd,
};
// Position and Color are both Float4 here, unlike the Float3 and packed Color of kVertex2DDecl.
static_assert(VertexDeclElements(kVertex3DDecl).size() == 3);
// 16 + 16 + 8 = 40.
static_assert(VertexListCovers(kVertex3DDecl, {40}));

// Vertex2D_Z::GetDecl()
constexpr VertexElement9 kVertex2DDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Color, VertexDeclUsage::Color, 0),
    VertexAt(0, 16, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 0),
    kVertexDeclEnd,
};
// The packed Color needs 4 bytes, which puts the TexCoord at 16.
static_assert(VertexDeclElements(kVertex2DDecl).size() == 3);
// 12 + 4 + 8 = 24.
static_assert(VertexListCovers(kVertex2DDecl, {24}));

// VertexParticle_Z::GetDecl()
constexpr VertexElement9 kVertexParticleDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Float4, VertexDeclUsage::Color, 0),
    VertexAt(0, 28, VertexDeclType::Float3, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 40, VertexDeclType::Float1, VertexDeclUsage::BlendIndices, 0),
    kVertexDeclEnd,
};
// TexCoord is a Float3 and BlendIndices a single float, so neither has the type it has in the mesh
// layouts.
static_assert(VertexDeclElements(kVertexParticleDecl).size() == 4);
// The offsets run without a gap: 12, 28 and 40 follow from sizes 12, 16 and 12, and the closing
// Float1 ends at 44.
static_assert(VertexListCovers(kVertexParticleDecl, {44}));

// VertexFlare_Z::GetDecl()
constexpr VertexElement9 kVertexFlareDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float4, VertexDeclUsage::Position, 0),
    VertexAt(0, 16, VertexDeclType::Float2, VertexDeclUsage::Position, 1),
    VertexAt(0, 24, VertexDeclType::Float3, VertexDeclUsage::Position, 2),
    kVertexDeclEnd,
};
// Three Position elements of different widths, four, two and three floats, told apart by indices 0
// to 2.
static_assert(VertexDeclElements(kVertexFlareDecl).size() == 3);
// 16 + 8 + 12 = 36. That equals the size of the kVertexNDDecl vertex by chance of the sums; the
// contents differ.
static_assert(VertexListCovers(kVertexFlareDecl, {36}));

// SpecialEffectsVertex_Z::GetDecl()
constexpr VertexElement9 kSpecialEffectsVertexDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float4, VertexDeclUsage::Position, 0),
    VertexAt(0, 16, VertexDeclType::Float16x4, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 24, VertexDeclType::Float16x4, VertexDeclUsage::TexCoord, 1),
    kVertexDeclEnd,
};
// Each TexCoord carries four half floats in 8 bytes, half of what a Float4 would take.
static_assert(VertexDeclElements(kSpecialEffectsVertexDecl).size() == 3);
// 16 + 8 + 8 = 32.
static_assert(VertexListCovers(kSpecialEffectsVertexDecl, {32}));

// SpecialEffectsVertexStatic_Z::GetDecl()
constexpr VertexElement9 kSpecialEffectsVertexStaticDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float4, VertexDeclUsage::Position, 0),
    VertexAt(0, 16, VertexDeclType::Float16x4, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 24, VertexDeclType::Float16x4, VertexDeclUsage::TexCoord, 1),
    VertexAt(0, 32, VertexDeclType::Float4, VertexDeclUsage::TexCoord, 2),
    VertexAt(0, 48, VertexDeclType::Float4, VertexDeclUsage::TexCoord, 3),
    VertexAt(0, 64, VertexDeclType::Float4, VertexDeclUsage::TexCoord, 4),
    VertexAt(0, 80, VertexDeclType::Float4, VertexDeclUsage::TexCoord, 5),
    VertexAt(0, 96, VertexDeclType::Float4, VertexDeclUsage::TexCoord, 6),
    kVertexDeclEnd,
};
// The three elements of kSpecialEffectsVertexDecl come first, unchanged, followed by five Float4
// in TexCoord 2 to 6.
static_assert(VertexDeclElements(kSpecialEffectsVertexStaticDecl).size() == 8);
// The added elements start at 32 and step by 16, so TexCoord n sits at 32 + 16 * (n - 2). TexCoord
// 6 is at 96 and ends at 112.
static_assert(VertexListCovers(kSpecialEffectsVertexStaticDecl, {112}));

// SpecialEffectsTrailVertex_Z::GetDecl()
constexpr VertexElement9 kSpecialEffectsTrailVertexDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float4, VertexDeclUsage::Position, 0),
    VertexAt(0, 16, VertexDeclType::Float16x4, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 24, VertexDeclType::Float16x4, VertexDeclUsage::TexCoord, 1),
    VertexAt(0, 32, VertexDeclType::Float4, VertexDeclUsage::TexCoord, 2),
    VertexAt(0, 48, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 3),
    kVertexDeclEnd,
};
// Shares its first four elements with the static list above, but TexCoord 3 is a Float2 here and a
// Float4 there.
static_assert(VertexDeclElements(kSpecialEffectsTrailVertexDecl).size() == 5);
// The Float2 at 48 closes the vertex at 56, so it is exactly half the 112 bytes of the static one.
static_assert(VertexListCovers(kSpecialEffectsTrailVertexDecl, {56}));

// SandStormVertex_Z::GetDecl()
constexpr VertexElement9 kSandStormVertexDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float4, VertexDeclUsage::Position, 0),
    VertexAt(0, 16, VertexDeclType::Float4, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 32, VertexDeclType::Float4, VertexDeclUsage::TexCoord, 1),
    VertexAt(0, 48, VertexDeclType::Float4, VertexDeclUsage::TexCoord, 2),
    VertexAt(0, 64, VertexDeclType::Float3, VertexDeclUsage::TexCoord, 3),
    kVertexDeclEnd,
};
// Full floats throughout: four Float4 and a closing Float3.
static_assert(VertexDeclElements(kSandStormVertexDecl).size() == 5);
// 4 * 16 = 64, then 12 for the Float3, gives 76. The size is no multiple of 16, so vertices after
// the first do not all start on a 16-byte boundary.
static_assert(VertexListCovers(kSandStormVertexDecl, {76}));

// TornadoVertex_Z::GetDecl()
constexpr VertexElement9 kTornadoVertexDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Float3, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 24, VertexDeclType::Float4, VertexDeclUsage::TexCoord, 1),
    VertexAt(0, 40, VertexDeclType::Float3, VertexDeclUsage::TexCoord, 2),
    VertexAt(0, 52, VertexDeclType::Float3, VertexDeclUsage::TexCoord, 3),
    kVertexDeclEnd,
};
// TexCoord 1 is the only Float4, which is why the step from 24 to 40 is 16 while the other steps
// are 12.
static_assert(VertexDeclElements(kTornadoVertexDecl).size() == 5);
// 12 + 12 + 16 + 12 + 12 = 64.
static_assert(VertexListCovers(kTornadoVertexDecl, {64}));

// TornadoSmokeVertex_Z::GetDecl()
constexpr VertexElement9 kTornadoSmokeVertexDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Float3, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 24, VertexDeclType::Float16x4, VertexDeclUsage::TexCoord, 1),
    VertexAt(0, 32, VertexDeclType::Float3, VertexDeclUsage::TexCoord, 2),
    VertexAt(0, 44, VertexDeclType::Float4, VertexDeclUsage::TexCoord, 3),
    kVertexDeclEnd,
};
// Has the same usages as kTornadoVertexDecl but other types: TexCoord 1 is half floats and
// TexCoord 3 a Float4, so the offsets part after 24.
static_assert(VertexDeclElements(kTornadoSmokeVertexDecl).size() == 5);
// The half floats save 8 bytes and the wider TexCoord 3 adds 4, which takes 64 down to 60.
static_assert(VertexListCovers(kTornadoSmokeVertexDecl, {60}));

// SkyVertex_Z::GetDecl()
constexpr VertexElement9 kSkyVertexDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Float16x2, VertexDeclUsage::TexCoord, 0),
    VertexAt(0, 16, VertexDeclType::Float16x2, VertexDeclUsage::TexCoord, 1),
    VertexAt(0, 20, VertexDeclType::Float16x2, VertexDeclUsage::TexCoord, 2),
    kVertexDeclEnd,
};
// Three pairs of half floats follow the position, each pair 4 bytes.
static_assert(VertexDeclElements(kSkyVertexDecl).size() == 4);
// 12 + 3 * 4 = 24.
static_assert(VertexListCovers(kSkyVertexDecl, {24}));

// GroundVertex_Z::GetDecl()
constexpr VertexElement9 kGroundVertexDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Color, VertexDeclUsage::Position, 1),
    VertexAt(0, 16, VertexDeclType::Float3, VertexDeclUsage::Position, 2),
    VertexAt(0, 28, VertexDeclType::Short4, VertexDeclUsage::Position, 3),
    VertexAt(0, 36, VertexDeclType::Color, VertexDeclUsage::Position, 4),
    VertexAt(0, 40, VertexDeclType::Color, VertexDeclUsage::Position, 5),
    VertexAt(0, 44, VertexDeclType::Color, VertexDeclUsage::Position, 6),
    VertexAt(0, 48, VertexDeclType::Short4, VertexDeclUsage::Position, 7),
    VertexAt(0, 56, VertexDeclType::Short4, VertexDeclUsage::Position, 8),
    VertexAt(0, 64, VertexDeclType::Short4, VertexDeclUsage::Position, 9),
    kVertexDeclEnd,
};
// Every element has usage Position, with indices 0 to 9 in offset order. The index is thus the
// only link between an element and its shader input, and renumbering one breaks that link.
static_assert(VertexDeclElements(kGroundVertexDecl).size() == 10);
// Short4 takes 8 bytes and Color 4: the three Colors run from 36 to 48, the last three Short4 from
// 48 to 72.
static_assert(VertexListCovers(kGroundVertexDecl, {72}));

// GroundVertex_Z::GetShadowDecl()
constexpr VertexElement9 kGroundVertexShadowDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Color, VertexDeclUsage::Position, 1),
    VertexAt(0, 16, VertexDeclType::Float3, VertexDeclUsage::Position, 2),
    VertexAt(0, 28, VertexDeclType::Short4, VertexDeclUsage::Position, 3),
    kVertexDeclEnd,
};
// The first four rows of kGroundVertexDecl with the same offsets and indices. A change to one of
// those rows must be made in both lists.
static_assert(VertexDeclElements(kGroundVertexShadowDecl).size() == 4);
// Ends at 36, where the Short4 at 28 closes, half the 72 bytes of the full vertex.
static_assert(VertexListCovers(kGroundVertexShadowDecl, {36}));

// RotshapeVertex_Z::GetDecl()
constexpr VertexElement9 kRotshapeVertexDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Short4, VertexDeclUsage::Position, 1),
    VertexAt(0, 20, VertexDeclType::Color, VertexDeclUsage::Position, 3),
    VertexAt(0, 24, VertexDeclType::UByte4, VertexDeclUsage::Position, 2),
    VertexAt(0, 28, VertexDeclType::Color, VertexDeclUsage::Normal, 0),
    VertexAt(0, 32, VertexDeclType::Color, VertexDeclUsage::Color, 0),
    kVertexDeclEnd,
};
// Index 3 at offset 20 comes before index 2 at offset 24. Rows follow the memory order, and
// sorting the indices without swapping the types would change what each input reads.
static_assert(VertexDeclElements(kRotshapeVertexDecl).size() == 6);
// 12 + 8 + 4 * 4 = 36: a Float3, a Short4 and four elements of 4 bytes.
static_assert(VertexListCovers(kRotshapeVertexDecl, {36}));

// RotshapeVertex_Z::GetShadowDecl()
constexpr VertexElement9 kRotshapeVertexShadowDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Short4, VertexDeclUsage::Position, 1),
    VertexAt(0, 20, VertexDeclType::Color, VertexDeclUsage::Position, 3),
    VertexAt(0, 24, VertexDeclType::UByte4, VertexDeclUsage::Position, 2),
    kVertexDeclEnd,
};
// The full list without its last two rows, the Normal and the Color. The swapped indices 3 and 2
// are kept, so both lists feed the same inputs.
static_assert(VertexDeclElements(kRotshapeVertexShadowDecl).size() == 4);
// The UByte4 at 24 is the last element read, so the span stops at 28 instead of 36.
static_assert(VertexListCovers(kRotshapeVertexShadowDecl, {28}));

// GroundElementVertex_Z::GetDecl()
constexpr VertexElement9 kGroundElementVertexDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Color, VertexDeclUsage::Position, 1),
    VertexAt(0, 16, VertexDeclType::Color, VertexDeclUsage::Position, 2),
    VertexAt(0, 20, VertexDeclType::Color, VertexDeclUsage::Position, 3),
    VertexAt(0, 24, VertexDeclType::Color, VertexDeclUsage::Position, 4),
    VertexAt(0, 28, VertexDeclType::Short2, VertexDeclUsage::Position, 5),
    VertexAt(0, 32, VertexDeclType::Short2, VertexDeclUsage::Position, 6),
    kVertexDeclEnd,
};
// After the Float3 come six elements of 4 bytes, four Colors and two Short2, with Position indices
// 1 to 6.
static_assert(VertexDeclElements(kGroundElementVertexDecl).size() == 7);
// 12 + 6 * 4 = 36.
static_assert(VertexListCovers(kGroundElementVertexDecl, {36}));

// GroundElementVertex_Z::GetShadowDecl()
constexpr VertexElement9 kGroundElementVertexShadowDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Color, VertexDeclUsage::Position, 1),
    kVertexDeclEnd,
};
// Keeps only the first two of the seven elements in the full list.
static_assert(VertexDeclElements(kGroundElementVertexShadowDecl).size() == 2);
// 12 + 4 = 16, against 36 for the full vertex.
static_assert(VertexListCovers(kGroundElementVertexShadowDecl, {16}));

// GlobalMeshVertex_Z::GetDecl()
constexpr VertexElement9 kGlobalMeshVertexDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Float3, VertexDeclUsage::Normal, 0),
    VertexAt(0, 24, VertexDeclType::Color, VertexDeclUsage::Color, 0),
    VertexAt(0, 28, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 0),
    kVertexDeclEnd,
};
// Here Color and TexCoord have usages of their own, whereas the ground layouts above put all their
// data under Position.
static_assert(VertexDeclElements(kGlobalMeshVertexDecl).size() == 4);
// 12 + 12 + 4 + 8 = 36.
static_assert(VertexListCovers(kGlobalMeshVertexDecl, {36}));

// GlobalMeshVertex_Z::GetShadowDecl()
constexpr VertexElement9 kGlobalMeshVertexShadowDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Float3, VertexDeclUsage::Normal, 0),
    kVertexDeclEnd,
};
// The first two rows of kGlobalMeshVertexDecl. They also equal kVertexVolumeDecl, but the separate
// array gives the registry a separate entry.
static_assert(VertexDeclElements(kGlobalMeshVertexShadowDecl).size() == 2);
// Color and TexCoord, from 24 to 36 in the full vertex, are left out.
static_assert(VertexListCovers(kGlobalMeshVertexShadowDecl, {24}));

// GroundWaterVertex_Z::GetDecl()
constexpr VertexElement9 kGroundWaterVertexDecl[] = {
    VertexAt(0, 0, VertexDeclType::Float3, VertexDeclUsage::Position, 0),
    VertexAt(0, 12, VertexDeclType::Color, VertexDeclUsage::Color, 0),
    VertexAt(0, 16, VertexDeclType::Float2, VertexDeclUsage::TexCoord, 0),
    kVertexDeclEnd,
};
// The same rows as kVertex2DDecl, held in an array of its own, so a change to one list leaves the
// other as it is.
static_assert(VertexDeclElements(kGroundWaterVertexDecl).size() == 3);
// 12 + 4 + 8 = 24.
static_assert(VertexListCovers(kGroundWaterVertexDecl, {24}));

// Holds getter addresses, not spans, so a list is fetched only when its row is called. The name is
// plain text that the compiler cannot compare with the pointer beside it; edit both together.
constexpr NamedVertexFormat kAllVertexFormats[] = {
    {"VertexND_Z::GetDecl()", &VertexND_Z::GetDecl},
    {"VertexND_Z::GetShadowDecl()", &VertexND_Z::GetShadowDecl},
    {"VertexND_Z::GetWaterDecl()", &VertexND_Z::GetWaterDecl},
    {"VertexND_Z::GetMorphDecl()", &VertexND_Z::GetMorphDecl},
    {"Vertex1Blend_Z::GetDecl()", &Vertex1Blend_Z::GetDecl},
    {"Vertex1Blend_Z::GetMorphDecl()", &Vertex1Blend_Z::GetMorphDecl},
    {"Vertex4Blend_Z::GetDecl()", &Vertex4Blend_Z::GetDecl},
    {"Vertex4Blend_Z::GetMorphDecl()", &Vertex4Blend_Z::GetMorphDecl},
    {"VertexGouraud_Z::GetDecl()", &VertexGouraud_Z::GetDecl},
    {"VertexGouraud_Z::GetWaterDecl()", &VertexGouraud_Z::GetWaterDecl},
    {"VertexVolume_Z::GetDecl()", &VertexVolume_Z::GetDecl},
    {"VertexVolume1Blend_Z::GetDecl()", &VertexVolume1Blend_Z::GetDecl},
    {"Vertex3D_Z::GetDecl()", &Vertex3D_Z::GetDecl},
    {"Vertex2D_Z::GetDecl()", &Vertex2D_Z::GetDecl},
    {"VertexParticle_Z::GetDecl()", &VertexParticle_Z::GetDecl},
    {"VertexFlare_Z::GetDecl()", &VertexFlare_Z::GetDecl},
    {"SpecialEffectsVertex_Z::GetDecl()", &SpecialEffectsVertex_Z::GetDecl},
    {"SpecialEffectsVertexStatic_Z::GetDecl()", &SpecialEffectsVertexStatic_Z::GetDecl},
    {"SpecialEffectsTrailVertex_Z::GetDecl()", &SpecialEffectsTrailVertex_Z::GetDecl},
    {"SandStormVertex_Z::GetDecl()", &SandStormVertex_Z::GetDecl},
    {"TornadoVertex_Z::GetDecl()", &TornadoVertex_Z::GetDecl},
    {"TornadoSmokeVertex_Z::GetDecl()", &TornadoSmokeVertex_Z::GetDecl},
    {"SkyVertex_Z::GetDecl()", &SkyVertex_Z::GetDecl},
    {"GroundVertex_Z::GetDecl()", &GroundVertex_Z::GetDecl},
    {"GroundVertex_Z::GetShadowDecl()", &GroundVertex_Z::GetShadowDecl},
    {"RotshapeVertex_Z::GetDecl()", &RotshapeVertex_Z::GetDecl},
    {"RotshapeVertex_Z::GetShadowDecl()", &RotshapeVertex_Z::GetShadowDecl},
    {"GroundElementVertex_Z::GetDecl()", &GroundElementVertex_Z::GetDecl},
    {"GroundElementVertex_Z::GetShadowDecl()", &GroundElementVertex_Z::GetShadowDecl},
    {"GlobalMeshVertex_Z::GetDecl()", &GlobalMeshVertex_Z::GetDecl},
    {"GlobalMeshVertex_Z::GetShadowDecl()", &GlobalMeshVertex_Z::GetShadowDecl},
    {"GroundWaterVertex_Z::GetDecl()", &GroundWaterVertex_Z::GetDecl},
};
// Stops the build when a row is added or removed without changing the count. It does not notice a
// getter that was never given a row, nor one listed twice.
static_assert(std::size(kAllVertexFormats) == 32);

} // namespace

// The view covers the whole array, end marker included: its size is 6 for the 5 elements here.
// Pass it through VertexDeclElements before counting or looping over elements. The same holds for
// the getters below.
std::span<const VertexElement9> VertexND_Z::GetDecl()
{
    return kVertexNDDecl;
}

// Must return its own array and not a trimmed copy of the full list: a span over a local would
// dangle, and its address could not serve as a key.
std::span<const VertexElement9> VertexND_Z::GetShadowDecl()
{
    return kVertexNDShadowDecl;
}

std::span<const VertexElement9> VertexND_Z::GetWaterDecl()
{
    return kVertexNDWaterDecl;
}

std::span<const VertexElement9> VertexND_Z::GetMorphDecl()
{
    return kVertexNDMorphDecl;
}

std::span<const VertexElement9> Vertex1Blend_Z::GetDecl()
{
    return kVertex1BlendDecl;
}

std::span<const VertexElement9> Vertex1Blend_Z::GetMorphDecl()
{
    return kVertex1BlendMorphDecl;
}

std::span<const VertexElement9> Vertex4Blend_Z::GetDecl()
{
    return kVertex4BlendDecl;
}

std::span<const VertexElement9> Vertex4Blend_Z::GetMorphDecl()
{
    return kVertex4BlendMorphDecl;
}

std::span<const VertexElement9> VertexGouraud_Z::GetDecl()
{
    return kVertexGouraudDecl;
}

// Returning kVertexNDWaterDecl here would give the same layout but a different address, and the
// registry would then keep one entry under the first name.
std::span<const VertexElement9> VertexGouraud_Z::GetWaterDecl()
{
    return kVertexGouraudWaterDecl;
}

std::span<const VertexElement9> VertexVolume_Z::GetDecl()
{
    return kVertexVolumeDecl;
}

std::span<const VertexElement9> VertexVolume1Blend_Z::GetDecl()
{
    return kVertexVolume1BlendDecl;
}

std::span<const VertexElement9> Vertex3D_Z::GetDecl()
{
    return kVertex3DDecl;
}

std::span<const VertexElement9> Vertex2D_Z::GetDecl()
{
    return kVertex2DDecl;
}

std::span<const VertexElement9> VertexParticle_Z::GetDecl()
{
    return kVertexParticleDecl;
}

std::span<const VertexElement9> VertexFlare_Z::GetDecl()
{
    return kVertexFlareDecl;
}

std::span<const VertexElement9> SpecialEffectsVertex_Z::GetDecl()
{
    return kSpecialEffectsVertexDecl;
}

std::span<const VertexElement9> SpecialEffectsVertexStatic_Z::GetDecl()
{
    return kSpecialEffectsVertexStaticDecl;
}

std::span<const VertexElement9> SpecialEffectsTrailVertex_Z::GetDecl()
{
    return kSpecialEffectsTrailVertexDecl;
}

std::span<const VertexElement9> SandStormVertex_Z::GetDecl()
{
    return kSandStormVertexDecl;
}

std::span<const VertexElement9> TornadoVertex_Z::GetDecl()
{
    return kTornadoVertexDecl;
}

std::span<const VertexElement9> TornadoSmokeVertex_Z::GetDecl()
{
    return kTornadoSmokeVertexDecl;
}

std::span<const VertexElement9> SkyVertex_Z::GetDecl()
{
    return kSkyVertexDecl;
}

std::span<const VertexElement9> GroundVertex_Z::GetDecl()
{
    return kGroundVertexDecl;
}

std::span<const VertexElement9> GroundVertex_Z::GetShadowDecl()
{
    return kGroundVertexShadowDecl;
}

std::span<const VertexElement9> RotshapeVertex_Z::GetDecl()
{
    return kRotshapeVertexDecl;
}

std::span<const VertexElement9> RotshapeVertex_Z::GetShadowDecl()
{
    return kRotshapeVertexShadowDecl;
}

std::span<const VertexElement9> GroundElementVertex_Z::GetDecl()
{
    return kGroundElementVertexDecl;
}

std::span<const VertexElement9> GroundElementVertex_Z::GetShadowDecl()
{
    return kGroundElementVertexShadowDecl;
}

std::span<const VertexElement9> GlobalMeshVertex_Z::GetDecl()
{
    return kGlobalMeshVertexDecl;
}

std::span<const VertexElement9> GlobalMeshVertex_Z::GetShadowDecl()
{
    return kGlobalMeshVertexShadowDecl;
}

std::span<const VertexElement9> GroundWaterVertex_Z::GetDecl()
{
    return kGroundWaterVertexDecl;
}

// Rows come in the order of the table, which is also the order in which the lists are defined
// above.
std::span<const NamedVertexFormat> AllVertexFormats()
{
    return kAllVertexFormats;
}
