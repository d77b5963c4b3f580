/*
 * Lists, as constant tables, which vertex and pixel programs the lit geometry uses for each
 * lighting mode, geometry class, pass and material. A row pairs passes and materials with a flag
 * rule and two programs; a block ties a mode and class to a row table, a mask of its rows, and the
 * programs and vertex declarations that fill the rows' placeholders. Several classes can therefore
 * share one table and differ only in their block. The masks count rows by position, so inserting
 * or moving a row in a shared table means updating them.
 */
#include "platform/device/ShaderEntryRows.h"

// The lit geometry: meshes (class 0), one- and four-bone skins (2, 4), morphing skins (5, 6), the
// "vh_rbase" mesh (7), the morphing mesh (8) and the vertex-coloured mesh (9).

namespace {

constexpr ShaderFlagRule kLitAll = ShaderFlagRule::All;
// Each row with this rule adds "bEnvmapAlpha" or "bEnvmapScreen" to both its programs. The
// lighting mode 7 tables have no such row.
constexpr ShaderFlagRule kLitBit1 = ShaderFlagRule::AllWithBit1;
// The depth-only rows of pass 2, "vh_zonly" with "ph_zonly", take this rule and have empty flag
// lists. Other rows, such as the mode 7 mesh shadows, combine it with "@gen".
constexpr ShaderFlagRule kLitOne = ShaderFlagRule::One;
// Goes with material 7 only. Those rows name "vh_water" in "mesh.vhl" directly and are tagged
// "water", so a block that selects them needs a water declaration.
constexpr ShaderFlagRule kLitWater = ShaderFlagRule::Water;

// Extra programs of row A8, two vertex and two pixel. Entries at the same position belong
// together: the first pair carries "bOmni12", the second "bOmni34", so a flag changed on one side
// must change on the other. The row's own programs carry "bOmni" alone. Both the skin and the
// morphing-skin masks keep A8, so each of their blocks has to supply an omni vertex program for
// "@O".
constexpr ShaderExtraPasses kLitOmniPasses = {
    {{"@O", "", {"@gen", "bOmni", "bOmni12"}}, {"@O", "", {"@gen", "bOmni", "bOmni34"}}},
    {{"pixel.phl", "ph_base_omni", {"@gen", "bOmni", "bOmni12"}},
     {"pixel.phl", "ph_base_omni", {"@gen", "bOmni", "bOmni34"}}},
};

// The same two pairs for row A9, with "bEnvmapScreen" added to all four programs to match the
// row's own flags. A9 is in neither skin mask, so these reach only the class 0 blocks of lighting
// modes 0 and 1.
constexpr ShaderExtraPasses kLitOmniScreenPasses = {
    {{"@O", "", {"@gen", "bOmni", "bOmni12", "bEnvmapScreen"}},
     {"@O", "", {"@gen", "bOmni", "bOmni34", "bEnvmapScreen"}}},
    {{"pixel.phl", "ph_base_omni", {"@gen", "bOmni", "bOmni12", "bEnvmapScreen"}},
     {"pixel.phl", "ph_base_omni", {"@gen", "bOmni", "bOmni34", "bEnvmapScreen"}}},
};

// Lighting modes 0 and 1, rows A1 to A14.
constexpr ShaderEntryRow kLitPlainRows[] = {
    {ShaderPasses({0}), ShaderMaterials({0}), kLitAll, {"@V", "", {"@gen"}}, {"pixel.phl", "ph_base", {"@gen"}}, "main"},
    {ShaderPasses({0}), ShaderMaterials({1}), kLitBit1, {"@V", "", {"@gen", "bEnvmapAlpha"}},
     {"pixel.phl", "ph_base", {"@gen", "bEnvmapAlpha"}}, "main"},
    {ShaderPasses({0}), ShaderMaterials({2}), kLitBit1, {"@V", "", {"@gen", "bEnvmapScreen"}},
     {"pixel.phl", "ph_base", {"@gen", "bEnvmapScreen"}}, "main"},
    {ShaderPasses({0}), ShaderMaterials({7}), kLitWater, {"mesh.vhl", "vh_water", {"@gen"}},
     {"water.phl", "ph_water", {"@gen"}}, "water"},
    {ShaderPasses({0}), ShaderMaterials({14}), kLitOne, {"@V", "", {"@gen"}}, {"pixel.phl", "ph_base", {"@gen"}}, "main"},
    {ShaderPasses({2}), ShaderMaterials({0}), kLitOne, {"mesh.vhl", "vh_zonly", {}}, {"zonly.phl", "ph_zonly", {}}, "main"},
    {ShaderPasses({2}), ShaderMaterials({13}), kLitAll, {"mesh.vhl", "vh_refraction", {"@gen"}},
     {"refractive.phl", "ph_zonly", {"@gen"}}, "main"},
    {ShaderPasses({3}), ShaderMaterials({0}), kLitAll, {"@V", "", {"@gen", "bOmni"}},
     {"pixel.phl", "ph_base", {"@gen", "bOmni"}}, "main", &kLitOmniPasses},
    {ShaderPasses({3}), ShaderMaterials({2}), kLitBit1, {"@V", "", {"@gen", "bOmni", "bEnvmapScreen"}},
     {"pixel.phl", "ph_base", {"@gen", "bOmni", "bEnvmapScreen"}}, "main", &kLitOmniScreenPasses},
    {ShaderPasses({3}), ShaderMaterials({7}), kLitWater, {"mesh.vhl", "vh_water", {"@gen"}},
     {"water.phl", "ph_water", {"@gen"}}, "water"},
    {ShaderPasses({5}), ShaderMaterials({13}), kLitAll, {"mesh.vhl", "vh_refraction", {"@gen"}},
     {"refractive.phl", "ph_base", {"@gen"}}, "main"},
    {ShaderPasses({6}), ShaderMaterials({0}), kLitAll, {"@V", "", {"@gen"}}, {"pixel.phl", "ph_base", {"@gen"}}, "main"},
    {ShaderPasses({7}), ShaderMaterials({0}), kLitOne, {"@S", "", {"@gen"}}, {"shadow.phl", "ph_shadow", {"@gen"}},
     "shadow"},
    {ShaderPasses({7}), ShaderMaterials({1}), kLitBit1, {"@S", "", {"@gen", "bEnvmapAlpha", "bShadowNoUV"}},
     {"shadow.phl", "ph_shadow", {"@gen", "bEnvmapAlpha", "bShadowNoUV"}}, "shadow"},
};

// Rows A1, A2, A8, A12, A13, A14 (skins) and A1, A8, A12, A13 (morphing skins).
constexpr uint32_t kLitSkinRows = (1u << 0) | (1u << 1) | (1u << 7) | (1u << 11) | (1u << 12) | (1u << 13);
// Bit n selects the row at index n, so A8 is bit 7 and the mask comes to 0x1881. Like the skin
// mask above, it leaves out the rows that name "mesh.vhl" outright (A4, A6, A7, A10 and A11),
// because those would pair a mesh vertex program with skinned vertices. Compared with the skins it
// also drops A2 and A14, the two "bEnvmapAlpha" rows.
constexpr uint32_t kLitMorphRows = (1u << 0) | (1u << 7) | (1u << 11) | (1u << 12);

// Lighting mode 3, rows B1 to B9; "@pre" is "bGouraud" for the vertex-coloured mesh.
constexpr ShaderEntryRow kLitVertexLightRows[] = {
    {ShaderPasses({0}), ShaderMaterials({0}), kLitAll, {"@V", "", {"@pre", "@gen"}},
     {"base.phl", "ph_base", {"@pre", "@gen"}}, "main"},
    {ShaderPasses({0}), ShaderMaterials({1}), kLitBit1, {"@V", "", {"@pre", "@gen", "bEnvmapAlpha"}},
     {"base.phl", "ph_base", {"@pre", "@gen", "bEnvmapAlpha"}}, "main"},
    {ShaderPasses({0}), ShaderMaterials({7}), kLitWater, {"mesh.vhl", "vh_water", {"@pre", "@gen"}},
     {"water.phl", "ph_water", {"@pre", "@gen"}}, "water"},
    {ShaderPasses({0}), ShaderMaterials({14}), kLitOne, {"@V", "", {"@pre", "@gen"}},
     {"base.phl", "ph_base", {"@pre", "@gen"}}, "main"},
    {ShaderPasses({2}), ShaderMaterials({0}), kLitOne, {"mesh.vhl", "vh_zonly", {}}, {"zonly.phl", "ph_zonly", {}}, "main"},
    {ShaderPasses({3}), ShaderMaterials({0}), kLitAll, {"@V", "", {"@pre", "@gen", "bOmni"}},
     {"base.phl", "ph_base", {"@pre", "@gen", "bOmni"}}, "main"},
    {ShaderPasses({3}), ShaderMaterials({1}), kLitBit1, {"@V", "", {"@pre", "@gen", "bOmni", "bEnvmapAlpha"}},
     {"base.phl", "ph_base", {"@pre", "@gen", "bOmni", "bEnvmapAlpha"}}, "main"},
    {ShaderPasses({3}), ShaderMaterials({7}), kLitWater, {"mesh.vhl", "vh_water", {"@pre", "@gen"}},
     {"water.phl", "ph_water", {"@pre", "@gen"}}, "water"},
    {ShaderPasses({6}), ShaderMaterials({0}), kLitAll, {"@V", "", {"@pre", "@gen"}},
     {"base.phl", "ph_base", {"@pre", "@gen"}}, "main"},
};

// Rows B1, B2, B6, B7, B9 (skins), B1, B9 (morphing skins) and B1 (the "vh_rbase" mesh).
constexpr uint32_t kLitVertexLightSkinRows = (1u << 0) | (1u << 1) | (1u << 5) | (1u << 6) | (1u << 8);
// Bits 0 and 8, or 0x101: passes 0 and 6 with material 0. Unlike its counterpart for modes 0 and
// 1, this mask has no pass 3 row, so morphing skins get no "bOmni" variant from this table.
constexpr uint32_t kLitVertexLightMorphRows = (1u << 0) | (1u << 8);
// Serves both shared tables, since A1 and B1 are each the pass 0, material 0 row and take their
// vertex program from the block. Whatever stands first in either table is what class 7 receives in
// that mode.
constexpr uint32_t kLitFirstRow = 1u << 0;

// The materials whose rows pass "@mat" to the pixel program as a group. The mesh and morphing-mesh
// tables use this set for passes 0 and 3, the four-bone table for pass 4. The other rows spell out
// their numbers, partly because the groups split there: in the mesh G-buffer rows 17 and 20 add
// "bBroken" while 18 and 19 do not. A material added here therefore does not reach every pass.
constexpr uint32_t kLitCarMaterials = ShaderMaterials({17, 18, 19, 20});

// Lighting mode 7, class 0 (mesh).
constexpr ShaderEntryRow kLitScatMeshRows[] = {
    {ShaderPasses({0}), ShaderMaterials({0, 24}), kLitAll,
     {"scat_mesh.vhl", "vh_base", {"@gen", "-bSpecular", "-bOcclusion"}}, {"scat_mesh.phl", "ph_base", {"@gen"}}, "main"},
    {ShaderPasses({0}), kLitCarMaterials, kLitAll, {"scat_mesh.vhl", "vh_car", {"@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_base", {"@gen", "@mat"}}, "main"},
    {ShaderPasses({3}), ShaderMaterials({0}), kLitAll,
     {"scat_mesh.vhl", "vh_base", {"-bDirt", "bOmni", "@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_base", {"-bDirt", "bOmni", "@gen"}}, "main"},
    {ShaderPasses({3}), kLitCarMaterials, kLitAll,
     {"scat_mesh.vhl", "vh_car", {"-bDirt", "bOmni", "@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_base", {"-bDirt", "bOmni", "@gen", "@mat"}}, "main"},
    {ShaderPasses({3}), ShaderMaterials({24}), kLitAll,
     {"scat_mesh.vhl", "vh_base", {"@gen", "-bSpecular", "-bOcclusion"}}, {"scat_mesh.phl", "ph_base", {"@gen"}},
     "shadow"},
    {ShaderPasses({4}), ShaderMaterials({0, 18, 19, 24}), kLitAll,
     {"scat_mesh.vhl", "vh_gbuffer_base", {"@gen", "-bSpecular", "-bOcclusion", "-bDirt", "-bCubemap"}},
     {"scat_mesh.phl", "ph_gbuffer", {"@gen", "-bSpecular", "-bOcclusion", "-bDirt", "-bCubemap"}}, "main"},
    {ShaderPasses({4}), ShaderMaterials({17, 20}), kLitAll,
     {"scat_mesh.vhl", "vh_gbuffer_base", {"@gen", "bBroken", "-bSpecular", "-bOcclusion", "-bDirt", "-bCubemap"}},
     {"scat_mesh.phl", "ph_gbuffer", {"@gen", "bBroken", "-bSpecular", "-bOcclusion", "-bDirt", "-bCubemap"}}, "main"},
    {ShaderPasses({7}), ShaderMaterials({0, 17, 18, 19, 20}), kLitOne, {"mesh_shadow.vhl", "vh_shadow", {"@gen"}},
     {"shadow.phl", "ph_shadow", {"@gen", "@shadow"}}, "shadow"},
};

// Lighting mode 7, class 8 (morphing mesh).
constexpr ShaderEntryRow kLitScatMorphRows[] = {
    {ShaderPasses({0}), ShaderMaterials({0}), kLitAll, {"scat_mesh.vhl", "vh_mbase", {"@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_base", {"@gen"}}, "main"},
    {ShaderPasses({0}), kLitCarMaterials, kLitAll, {"scat_mesh.vhl", "vh_mcar", {"@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_base", {"@gen", "@mat"}}, "main"},
    {ShaderPasses({3}), ShaderMaterials({0}), kLitOne, {"scat_mesh.vhl", "vh_mbase", {"bOmni", "@gen"}},
     {"scat_mesh.phl", "ph_base", {"bOmni", "@gen"}}, "main"},
    {ShaderPasses({3}), kLitCarMaterials, kLitAll,
     {"scat_mesh.vhl", "vh_mcar", {"-bDirt", "bOmni", "@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_base", {"-bDirt", "bOmni", "@gen", "@mat"}}, "main"},
    {ShaderPasses({4}), ShaderMaterials({0}), kLitAll,
     {"scat_mesh.vhl", "vh_gbuffer_mbase", {"@gen", "-bSpecular", "-bOcclusion", "-bDirt", "-bCubemap"}},
     {"scat_mesh.phl", "ph_gbuffer", {"@gen", "-bSpecular", "-bOcclusion", "-bDirt", "-bCubemap"}}, "main"},
    {ShaderPasses({4}), ShaderMaterials({18, 19}), kLitAll,
     {"scat_mesh.vhl", "vh_gbuffer_mcar", {"@gen", "-bSpecular", "-bOcclusion", "-bDirt", "-bCubemap"}},
     {"scat_mesh.phl", "ph_gbuffer", {"@gen", "-bSpecular", "-bOcclusion", "-bDirt", "-bCubemap"}}, "main"},
    {ShaderPasses({4}), ShaderMaterials({17, 20}), kLitAll,
     {"scat_mesh.vhl", "vh_gbuffer_mcar", {"@gen", "bBroken", "-bSpecular", "-bOcclusion", "-bDirt", "-bCubemap"}},
     {"scat_mesh.phl", "ph_gbuffer", {"@gen", "bBroken", "-bSpecular", "-bOcclusion", "-bDirt", "-bCubemap"}}, "main"},
    {ShaderPasses({7}), ShaderMaterials({0, 17, 18, 19, 20}), kLitOne, {"mesh_shadow.vhl", "vh_mshadow", {"@gen"}},
     {"shadow.phl", "ph_shadow", {"@gen", "@shadow"}}, "main"},
};

// Lighting mode 7, class 7 ("vh_rbase" mesh; its loop runs over the 10 combinations of mask 0x146).
constexpr ShaderEntryRow kLitScatRbaseRows[] = {
    {ShaderPasses({0}), ShaderMaterials({0}), kLitAll, {"scat_mesh.vhl", "vh_rbase", {"@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_base", {"@gen"}}, "main"},
    {ShaderPasses({0}), ShaderMaterials({23}), kLitAll,
     {"scat_mesh.vhl", "vh_rbase_alpha0", {"@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_alpha0", {"@gen"}}, "main"},
    {ShaderPasses({3}), ShaderMaterials({0}), kLitAll, {"scat_mesh.vhl", "vh_rbase", {"@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_base", {"@gen"}}, "main"},
    {ShaderPasses({3}), ShaderMaterials({23}), kLitAll,
     {"scat_mesh.vhl", "vh_rbase_alpha0", {"@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_alpha0", {"@gen"}}, "main"},
    {ShaderPasses({4}), ShaderMaterials({0}), kLitAll,
     {"scat_mesh.vhl", "vh_rbase_gbuffer", {"@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_gbuffer", {"@gen"}}, "main"},
    {ShaderPasses({7}), ShaderMaterials({0}), kLitOne,
     {"mesh_shadow.vhl", "vh_rshadow", {"@gen", "-bSpecular", "-bOcclusion"}}, {"shadow.phl", "ph_shadow", {"@gen"}},
     "shadow"},
};

// Lighting mode 7, class 2 (one-bone skin).
constexpr ShaderEntryRow kLitScatSkin1Rows[] = {
    {ShaderPasses({0}), ShaderMaterials({0, 18, 19}), kLitAll,
     {"scat_skin.vhl", "vh_blend1", {"@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_base", {"@gen", "@mat"}}, "main"},
    {ShaderPasses({3}), ShaderMaterials({0, 18, 19}), kLitAll,
     {"scat_skin.vhl", "vh_blend1", {"-bDirt", "bOmni", "@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_base", {"-bDirt", "bOmni", "@gen", "@mat"}}, "main"},
    {ShaderPasses({4}), ShaderMaterials({0, 17, 18, 19}), kLitAll,
     {"scat_skin.vhl", "vh_blend1_gbuffer", {"@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_gbuffer", {"@gen", "@mat"}}, "main"},
    {ShaderPasses({7}), ShaderMaterials({0, 18, 19}), kLitAll, {"skin_shadow.vhl", "vh_blend1_shadow", {"@gen"}},
     {"shadow.phl", "ph_shadow", {"@gen"}}, "main"},
    {ShaderPasses({7}), ShaderMaterials({17, 20}), kLitOne, {"skin_shadow.vhl", "vh_blend1_shadow", {"@gen"}},
     {"shadow.phl", "ph_shadow", {"@gen", "@shadow"}}, "main"},
};

// Lighting mode 7, class 4 (four-bone skin).
constexpr ShaderEntryRow kLitScatSkin4Rows[] = {
    {ShaderPasses({0}), ShaderMaterials({0, 17, 18, 19, 20}), kLitAll,
     {"scat_skin.vhl", "vh_blend4", {"@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_base", {"@gen", "@mat"}}, "main"},
    {ShaderPasses({3}), ShaderMaterials({0, 17, 18, 19, 20}), kLitAll,
     {"scat_skin.vhl", "vh_blend4", {"-bDirt", "bOmni", "@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_base", {"-bDirt", "bOmni", "@gen", "@mat"}}, "main"},
    {ShaderPasses({4}), ShaderMaterials({0}), kLitAll,
     {"scat_skin.vhl", "vh_blend4_gbuffer", {"@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_gbuffer", {"@gen", "-bSpecular", "-bOcclusion"}}, "main"},
    {ShaderPasses({4}), kLitCarMaterials, kLitAll,
     {"scat_skin.vhl", "vh_blend4_gbuffer", {"@gen", "-bSpecular", "-bOcclusion"}},
     {"scat_mesh.phl", "ph_gbuffer", {"@gen", "@mat"}}, "main"},
    {ShaderPasses({7}), ShaderMaterials({0, 17, 18, 19, 20}), kLitOne, {"skin_shadow.vhl", "vh_blend4_shadow", {"@gen"}},
     {"shadow.phl", "ph_shadow", {"@gen", "@shadow"}}, "main"},
};

// The declarations are held as text; nothing is called here.
constexpr const char* kLitMeshDecl = "VertexND_Z::GetDecl()";
// Needed by blocks whose selection includes the rows tagged "water". The skin blocks mask those
// rows out and give nullptr instead.
constexpr const char* kLitMeshWaterDecl = "VertexND_Z::GetWaterDecl()";
// For rows tagged "shadow", which in the mode 7 mesh table include the pass 3 row of material 24
// as well as the shadow pass. The skin blocks of mode 1 repeat their main declaration in this
// place, because their masks keep A13.
constexpr const char* kLitMeshShadowDecl = "VertexND_Z::GetShadowDecl()";

// Also used by the vertex-coloured mesh in mode 3, which differs through its "bGouraud" prefix and
// its declarations, not through another entry point.
constexpr ShaderBlockProgram kLitMeshBase = {"mesh.vhl", "vh_base"};
constexpr ShaderBlockProgram kLitMeshOmni = {"mesh.vhl", "vh_base_omni"};
// Fills "@S" for the class 0 blocks of modes 0 and 1. The mode 7 mesh table names the same program
// in its own row, so a change here does not carry over to it.
constexpr ShaderBlockProgram kLitMeshShadow = {"mesh_shadow.vhl", "vh_shadow"};

// The three programs of a block stand for "@V", "@O" and "@S" in its rows. For mode 1, class 2,
// row A1 becomes "vh_blend1" of "skin.vhl" with "ph_base", and A13 becomes "vh_blend1_shadow" of
// "skin_shadow.vhl". An empty program is fine only while no selected row uses its placeholder: the
// mode 3 rows use just "@V", and the mode 7 rows name every vertex program themselves. A row mask
// of 0 goes with the whole table. Fields left off the end take the struct's defaults.
constexpr ShaderClassBlock kLitBlocks[] = {
    // Lighting modes 1 and 0 (mode 0 has its own class-0 entries and shares the others).
    {1, 0, kLitPlainRows, 0, kLitMeshBase, kLitMeshOmni, kLitMeshShadow, kLitMeshDecl, kLitMeshWaterDecl,
     kLitMeshShadowDecl},
    {0, 0, kLitPlainRows, 0, kLitMeshBase, kLitMeshOmni, kLitMeshShadow, kLitMeshDecl, kLitMeshWaterDecl,
     kLitMeshShadowDecl},
    {1, 2, kLitPlainRows, kLitSkinRows, {"skin.vhl", "vh_blend1"}, {"skin.vhl", "vh_blend1_omni"},
     {"skin_shadow.vhl", "vh_blend1_shadow"}, "Vertex1Blend_Z::GetDecl()", nullptr, "Vertex1Blend_Z::GetDecl()"},
    {1, 4, kLitPlainRows, kLitSkinRows, {"skin.vhl", "vh_blend4"}, {"skin.vhl", "vh_blend4_omni"},
     {"skin_shadow.vhl", "vh_blend4_shadow"}, "Vertex4Blend_Z::GetDecl()", nullptr, "Vertex4Blend_Z::GetDecl()"},
    {1, 5, kLitPlainRows, kLitMorphRows, {"skin.vhl", "vh_blend1_morph"}, {"skin.vhl", "vh_blend1_morph_omni"},
     {"skin_shadow.vhl", "vh_blend1_morph_shadow"}, "Vertex1Blend_Z::GetMorphDecl()", nullptr,
     "Vertex1Blend_Z::GetMorphDecl()"},
    {1, 6, kLitPlainRows, kLitMorphRows, {"skin.vhl", "vh_blend4_morph"}, {"skin.vhl", "vh_blend4_morph_omni"},
     {"skin_shadow.vhl", "vh_blend4_morph_shadow"}, "Vertex4Blend_Z::GetMorphDecl()", nullptr,
     "Vertex4Blend_Z::GetMorphDecl()"},
    {1, 7, kLitPlainRows, kLitFirstRow, {"mesh.vhl", "vh_rbase"}, {}, {}, kLitMeshDecl, nullptr, kLitMeshShadowDecl},

    // Lighting mode 3 (mode 2 shares or copies it).
    {3, 0, kLitVertexLightRows, 0, kLitMeshBase, {}, {}, kLitMeshDecl, kLitMeshWaterDecl, kLitMeshShadowDecl},
    {3, 2, kLitVertexLightRows, kLitVertexLightSkinRows, {"skin.vhl", "vh_blend1"}, {}, {}, "Vertex1Blend_Z::GetDecl()"},
    {3, 4, kLitVertexLightRows, kLitVertexLightSkinRows, {"skin.vhl", "vh_blend4"}, {}, {}, "Vertex4Blend_Z::GetDecl()"},
    {3, 5, kLitVertexLightRows, kLitVertexLightMorphRows, {"skin.vhl", "vh_blend1_morph"}, {}, {},
     "Vertex1Blend_Z::GetMorphDecl()"},
    {3, 6, kLitVertexLightRows, kLitVertexLightMorphRows, {"skin.vhl", "vh_blend4_morph"}, {}, {},
     "Vertex4Blend_Z::GetMorphDecl()"},
    {3, 7, kLitVertexLightRows, kLitFirstRow, {"mesh.vhl", "vh_rbase"}, {}, {}, kLitMeshDecl},
    {3, 9, kLitVertexLightRows, 0, kLitMeshBase, {}, {}, "VertexGouraud_Z::GetDecl()", "VertexGouraud_Z::GetWaterDecl()",
     nullptr, "bGouraud"},

    // Lighting mode 7 (mode 6 is its copy without "bShadowMap").
    {7, 0, kLitScatMeshRows, 0, {}, {}, {}, kLitMeshDecl, nullptr, kLitMeshShadowDecl},
    {7, 8, kLitScatMorphRows, 0, {}, {}, {}, "VertexND_Z::GetMorphDecl()"},
    {7, 7, kLitScatRbaseRows, 0, {}, {}, {}, kLitMeshDecl, nullptr, kLitMeshShadowDecl},
    {7, 2, kLitScatSkin1Rows, 0, {}, {}, {}, "Vertex1Blend_Z::GetDecl()"},
    {7, 4, kLitScatSkin4Rows, 0, {}, {}, {}, "Vertex4Blend_Z::GetDecl()"},
};

} // namespace

// The span views a constant table with static storage, so it stays valid for the whole run and the
// caller has nothing to free.
std::span<const ShaderClassBlock> LitGeometryShaderBlocks()
{
    return kLitBlocks;
}
