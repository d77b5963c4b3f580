#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

// The shader variant table's entries as data: each row below reads like a line of the entry tables
// and the builder (ShaderVariantTable.cpp) interprets it. Flag strings are passed in row order; a
// string starting with "@" stands for text the builder supplies:
//   "@gen"     the entry's generated flag text (mode text plus feature tokens, or its pass-6 form)
//   "@pre"     the block's first string ("bGouraud" for the vertex-coloured mesh), nothing otherwise
//   "@mat"     the material tokens of the entry's material type
//   "@shadow"  the shadow tokens of the entry's material type
//   "@x"       the block's own pixel strings; "@x3" the same without "bNoSlice3"
// A program source "@V", "@O" or "@S" is the block's main, omni or shadow vertex program, "@pp" the
// post-process pixel program of the entry's pass.

/// Which feature combinations a row is registered under.
enum class ShaderFlagRule : uint8_t {
    All,            ///< every combination valid for the mode and class (a loop)
    AllWithBit1,    ///< the valid combinations with bit 1 (environment map) set
    One,            ///< combination 1 with the mode text as generated text
    Water,          ///< combination 3 when it is valid, with its generated text
};

struct ShaderProgramRow {
    const char* source = nullptr;           ///< null: the row has no program here
    const char* entryPoint = "";
    std::array<const char*, 8> strings{};   ///< ends at the first null
};

/// Passes 1 and 2 of the three-pass omni sets.
struct ShaderExtraPasses {
    ShaderProgramRow vertex[2];
    ShaderProgramRow pixel[2];
};

struct ShaderEntryRow {
    uint64_t passes;            ///< bit p: registered for pass p
    uint32_t materials;         ///< bit m: registered for material type m
    ShaderFlagRule flags;
    ShaderProgramRow vertex;
    ShaderProgramRow pixel;
    const char* declaration;    ///< "main", "water", "shadow" (the block's) or a layout's name
    const ShaderExtraPasses* extra = nullptr;
};

/// The vertex program a block gives the "@V", "@O" and "@S" rows.
struct ShaderBlockProgram {
    const char* source = nullptr;
    const char* entryPoint = "";
};

/// The rows of one geometry class in one lighting mode (mode -1: the entries that are the same in
/// every mode, whose generated text is empty in modes 0 to 5 and "bCompil" in modes 6 and 7).
struct ShaderClassBlock {
    int32_t mode;
    int32_t geometryClass;
    std::span<const ShaderEntryRow> rows;
    uint32_t rowMask = 0;       ///< bit i: rows[i] belongs to the class; 0: every row
    ShaderBlockProgram main{};
    ShaderBlockProgram omni{};
    ShaderBlockProgram shadow{};
    const char* mainDeclaration = nullptr;
    const char* waterDeclaration = nullptr;
    const char* shadowDeclaration = nullptr;
    const char* prefix = nullptr;
    std::array<const char*, 2> pixelStrings{};
};

constexpr uint64_t ShaderPasses(std::initializer_list<int> passes)
{
    uint64_t bits = 0;
    for (int pass : passes)
        bits |= uint64_t{1} << pass;
    return bits;
}

constexpr uint64_t ShaderPassRange(int first, int last)
{
    uint64_t bits = 0;
    for (int pass = first; pass <= last; ++pass)
        bits |= uint64_t{1} << pass;
    return bits;
}

constexpr uint32_t ShaderMaterials(std::initializer_list<int> materials)
{
    uint32_t bits = 0;
    for (int material : materials)
        bits |= uint32_t{1} << material;
    return bits;
}

/// The entries of the lit geometry (meshes, skins, morphs, vertex-coloured meshes).
std::span<const ShaderClassBlock> LitGeometryShaderBlocks();
/// The entries of shapes, particles, world surfaces, effects and screen programs.
std::span<const ShaderClassBlock> WorldShaderBlocks();
/// The post-process pixel program of passes 42 to 49; null source for another pass.
ShaderBlockProgram PostProcessProgram(int32_t pass);
