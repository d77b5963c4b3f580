/*
 * Holds the constant tables that describe which vertex and pixel programs are registered for each
 * pass of the non-lit geometry classes, and looks up post-process pixel programs by pass. The row
 * arrays name passes, programs and flag strings; kWorldBlocks then binds each array to a lighting
 * mode and a geometry class and supplies the layouts and pixel strings that rows refer to by
 * placeholder. One row array can therefore serve several classes. The screen rows for passes 42 to
 * 49 leave their pixel program as "@pp", the placeholder for what PostProcessProgram gives for the
 * pass. The data is constexpr with static storage, so the spans handed out stay valid for the
 * whole run.
 */
#include "platform/device/ShaderEntryRows.h"

#include <iterator>

// Rotating shapes and particles, the ground, sky and water surfaces of the scat modes, the effect
// programs and the entries that are the same in every lighting mode. Unless a row says otherwise an
// entry has material type 0 and feature flags 1.

namespace {

// Combination 1 is the base bit alone. No mode mask in ShaderFeatureText.cpp contains that bit and
// it has no token group, so "@gen" is just the mode text: "bVLight" in mode 3, "bShadowMap" in
// mode 7.
constexpr ShaderFlagRule kWorldOne = ShaderFlagRule::One;
// A bit mask, not a material number: material type 0 becomes bit 0, so the value is 1.
constexpr uint32_t kWorldMaterial0 = ShaderMaterials({0});

// Fixes material and flag rule so that a row states only what varies. The default "main" defers
// the layout to the block's mainDeclaration, so a row used by a block without one has to name its
// layout here. A row for other materials must be written out as a plain ShaderEntryRow, as the
// first one of kWorldScreen2D is.
constexpr ShaderEntryRow WorldRow(uint64_t passes, ShaderProgramRow vertex, ShaderProgramRow pixel,
                                  const char* declaration = "main")
{
    return {passes, kWorldMaterial0, kWorldOne, vertex, pixel, declaration};
}

// The layout is given by name as text; nothing is called here. The spelling therefore has to match
// the layout's name exactly, and the compiler cannot check it.
constexpr const char* kWorldSfxDecl = "SpecialEffectsVertex_Z::GetDecl()";
constexpr const char* kWorldPartialPrecision = "bNoPartialPrecision";

// Rotating shapes drawn with "vh_normal" (class 11) and "vh_front" (class 12), particles (class 13).
constexpr ShaderEntryRow kWorldShapeNormalPlain[] = {
    WorldRow(ShaderPasses({0}), {"rotshape.vhl", "vh_normal", {"bVLight"}}, {"base.phl", "ph_base", {"bVLight"}}),
    WorldRow(ShaderPasses({9}), {"rotshape.vhl", "vh_normal_viz", {"bVLight"}}, {"base.phl", "ph_base", {"bVLight"}}),
    WorldRow(ShaderPasses({7}), {"rotshape_shadow.vhl", "vh_normal_shadow", {"bVLight"}}, {"shadow.phl", "ph_shadow", {}}),
};
// Mode 3's text is already "bVLight", so "@gen" yields the flag that the plain table has to spell
// out, mode 1's text being empty. There is no pass 7 row here, so these shapes get no shadow
// program from this table.
constexpr ShaderEntryRow kWorldShapeNormalVertexLight[] = {
    WorldRow(ShaderPasses({0}), {"rotshape.vhl", "vh_normal", {"@gen"}}, {"base.phl", "ph_base", {"@gen"}}),
    WorldRow(ShaderPasses({9}), {"rotshape.vhl", "vh_normal_viz", {"@gen"}}, {"base.phl", "ph_base", {"@gen"}}),
};
// Passes 0 and 3 name the same programs and strings. The shadow row writes "bVLight" literally on
// the vertex side because mode 7's generated text is "bShadowMap" and would not bring it in.
constexpr ShaderEntryRow kWorldShapeNormalScat[] = {
    WorldRow(ShaderPasses({0}), {"scat_rotshape.vhl", "vh_normal", {"@gen"}}, {"scat_rotshape.phl", "ph_base", {"@gen"}}),
    WorldRow(ShaderPasses({3}), {"scat_rotshape.vhl", "vh_normal", {"@gen"}}, {"scat_rotshape.phl", "ph_base", {"@gen"}}),
    WorldRow(ShaderPasses({7}), {"rotshape_shadow.vhl", "vh_normal_shadow", {"bVLight"}},
             {"shadow.phl", "ph_shadow", {"@gen"}}),
};
// Matches kWorldShapeNormalPlain row for row; only the vertex entry points differ. A change to
// passes, pixel programs or flags that should hold for both kinds of shape has to be made in both
// tables.
constexpr ShaderEntryRow kWorldShapeFrontPlain[] = {
    WorldRow(ShaderPasses({0}), {"rotshape.vhl", "vh_front", {"bVLight"}}, {"base.phl", "ph_base", {"bVLight"}}),
    WorldRow(ShaderPasses({9}), {"rotshape.vhl", "vh_front_viz", {"bVLight"}}, {"base.phl", "ph_base", {"bVLight"}}),
    WorldRow(ShaderPasses({7}), {"rotshape_shadow.vhl", "vh_front_shadow", {"bVLight"}}, {"shadow.phl", "ph_shadow", {}}),
};
constexpr ShaderEntryRow kWorldShapeFrontVertexLight[] = {
    WorldRow(ShaderPasses({0}), {"rotshape.vhl", "vh_front", {"@gen"}}, {"base.phl", "ph_base", {"@gen"}}),
    WorldRow(ShaderPasses({9}), {"rotshape.vhl", "vh_front_viz", {"@gen"}}, {"base.phl", "ph_base", {"@gen"}}),
};
// As in the other shape tables, the pixel side is the same as for class 11, so the two classes
// differ only in how their vertices are expanded by "vh_front" or "vh_normal".
constexpr ShaderEntryRow kWorldShapeFrontScat[] = {
    WorldRow(ShaderPasses({0}), {"scat_rotshape.vhl", "vh_front", {"@gen"}}, {"scat_rotshape.phl", "ph_base", {"@gen"}}),
    WorldRow(ShaderPasses({3}), {"scat_rotshape.vhl", "vh_front", {"@gen"}}, {"scat_rotshape.phl", "ph_base", {"@gen"}}),
    WorldRow(ShaderPasses({7}), {"rotshape_shadow.vhl", "vh_front_shadow", {"bVLight"}},
             {"shadow.phl", "ph_shadow", {"@gen"}}),
};
// Pass 0 is the only pass registered for particles, in this table and in the two below, so they
// have neither the pass 7 shadow row nor the pass 9 row of the plain shapes.
constexpr ShaderEntryRow kWorldParticlePlain[] = {
    WorldRow(ShaderPasses({0}), {"particle.vhl", "vh_particle", {"bVLight"}}, {"base.phl", "ph_base", {"bVLight"}}),
};
constexpr ShaderEntryRow kWorldParticleVertexLight[] = {
    WorldRow(ShaderPasses({0}), {"particle.vhl", "vh_particle", {"@gen"}}, {"base.phl", "ph_base", {"@gen"}}),
};
constexpr ShaderEntryRow kWorldParticleScat[] = {
    WorldRow(ShaderPasses({0}), {"scat_part.vhl", "vh_base", {"@gen"}}, {"scat_part.phl", "ph_base", {"@gen"}}),
};

// Surfaces of the scat modes; "@x" is the ground class's pixel strings (X) or the ground rotating
// shape's (Y).
constexpr ShaderEntryRow kWorldSky[] = {
    WorldRow(ShaderPasses({0}), {"warp.vhl", "vh_sky", {"@gen"}}, {"warp.phl", "ph_sky", {"@gen"}}),
    WorldRow(ShaderPasses({4}), {"warp.vhl", "vh_sky_gbuffer", {"@gen", "bCompression"}},
             {"warp.phl", "ph_gbuffer", {"@gen", "bCompression"}}),
};
// Unlike kWorldSky this has no pass 4 row, so class 31 has no g-buffer program.
constexpr ShaderEntryRow kWorldSkySun[] = {
    WorldRow(ShaderPasses({0}), {"warp.vhl", "vh_skysun", {"@gen"}}, {"warp.phl", "ph_skysun", {"@gen"}}),
};
// Shared by classes 32 to 37, which differ only through "@x". For class 35 the pass 0 pixel list
// ends in "bNoSlice3" and "bNoDecal", while pass 4 uses "@x3" and keeps just "bNoDecal". The
// vertex lists hold no "@x", so all six classes ask for the same vertex programs. Pass 7 names
// "shadow" and so takes the block's shadow layout instead of its main one.
constexpr ShaderEntryRow kWorldGround[] = {
    WorldRow(ShaderPasses({0}), {"ground.vhl", "vh_base", {"@gen", "bCompression"}},
             {"ground.phl", "ph_base", {"@gen", "bCompression", "@x"}}),
    WorldRow(ShaderPasses({3}), {"ground.vhl", "vh_base", {"bOmni", "@gen", "bCompression"}},
             {"ground.phl", "ph_base", {"bOmni", "@gen", "bCompression", "@x"}}),
    WorldRow(ShaderPasses({4}), {"ground.vhl", "vh_gbuffer", {"@gen", "bCompression"}},
             {"ground.phl", "ph_gbuffer", {"@gen", "bCompression", "@x3"}}),
    WorldRow(ShaderPasses({7}), {"ground.vhl", "vh_shadow", {"@gen", "bShadowNoUV"}},
             {"shadow.phl", "ph_shadow", {"@gen", "bShadowNoUV", "@x"}}, "shadow"),
};
// Shared by classes 38 to 40. Only the pass 0 pixel program reads "@x", so the block's "bNoSlice"
// strings have no effect on the g-buffer and shadow rows, which come out the same for the three
// classes.
constexpr ShaderEntryRow kWorldGroundShape[] = {
    WorldRow(ShaderPasses({0}), {"ground_rotshape.vhl", "vh_base", {"@gen"}},
             {"ground_rotshape.phl", "ph_base", {"@gen", "@x"}}),
    WorldRow(ShaderPasses({4}), {"ground_rotshape.vhl", "vh_gbuffer", {"@gen"}},
             {"ground_rotshape.phl", "ph_gbuffer", {"@gen"}}),
    WorldRow(ShaderPasses({7}), {"ground_rotshape.vhl", "vh_shadow", {"@gen"}}, {"shadow.phl", "ph_shadow", {"@gen"}},
             "shadow"),
};
// No pass 4 row: ground elements, like the ground mesh below, are registered for the base and
// shadow passes only. "bShadowNoUV" is given to both programs of the shadow row so that they agree
// on what passes between them.
constexpr ShaderEntryRow kWorldGroundElement[] = {
    WorldRow(ShaderPasses({0}), {"ground_element.vhl", "vh_base", {"@gen"}}, {"ground_element.phl", "ph_base", {"@gen"}}),
    WorldRow(ShaderPasses({7}), {"ground_element.vhl", "vh_shadow", {"@gen", "bShadowNoUV"}},
             {"shadow.phl", "ph_shadow", {"@gen", "bShadowNoUV"}}, "shadow"),
};
constexpr ShaderEntryRow kWorldGroundMesh[] = {
    WorldRow(ShaderPasses({0}), {"ground_gmesh.vhl", "vh_base", {"@gen"}}, {"ground_gmesh.phl", "ph_base", {"@gen"}}),
    WorldRow(ShaderPasses({7}), {"ground_gmesh.vhl", "vh_shadow", {"@gen", "bShadowNoUV"}},
             {"shadow.phl", "ph_shadow", {"@gen", "bShadowNoUV"}}, "shadow"),
};
// "bCubemap" and "bCompression" are written out because combination 1 has neither feature bit and
// "@gen" would never supply them. "bCubemap" goes to the pixel program alone. The three water
// tables below follow the same pattern with other entry points.
constexpr ShaderEntryRow kWorldWaterLake[] = {
    WorldRow(ShaderPasses({0}), {"ground_water.vhl", "vh_water_lake", {"@gen", "bCompression"}},
             {"ground_water.phl", "ph_water_lake", {"@gen", "bCompression", "bCubemap"}}),
};
constexpr ShaderEntryRow kWorldWaterRiver[] = {
    WorldRow(ShaderPasses({0}), {"ground_water.vhl", "vh_water_river", {"@gen", "bCompression"}},
             {"ground_water.phl", "ph_water_river", {"@gen", "bCompression", "bCubemap"}}),
};
constexpr ShaderEntryRow kWorldWaterOcean[] = {
    WorldRow(ShaderPasses({0}), {"ground_water.vhl", "vh_water_ocean", {"@gen", "bCompression"}},
             {"ground_water.phl", "ph_water_ocean", {"@gen", "bCompression", "bCubemap"}}),
};
constexpr ShaderEntryRow kWorldWaterPuddle[] = {
    WorldRow(ShaderPasses({0}), {"ground_water.vhl", "vh_water_puddle", {"@gen", "bCompression"}},
             {"ground_water.phl", "ph_water_puddle", {"@gen", "bCompression", "bCubemap"}}),
};

// Effects of the scat modes only.
constexpr ShaderEntryRow kWorldScatEffects[] = {
    WorldRow(ShaderPasses({11}), {"sfx.vhl", "vh_billboard_soft", {"@gen"}}, {"sfx.phl", "ph_billboard_soft", {"@gen"}},
             kWorldSfxDecl),
    // The particle drawer's batches: particles written once at birth, animated by their program.
    WorldRow(ShaderPasses({14}), {"particle.vhl", "vh_particle_drawer", {"@gen"}},
             {"sfx.phl", "ph_billboard_soft", {"@gen"}}, "SpecialEffectsVertexStatic_Z::GetDecl()"),
    WorldRow(ShaderPasses({18}), {"snow.vhl", "vh_snow", {"@gen"}}, {"sfx.phl", "ph_sfxBase", {"@gen"}}, kWorldSfxDecl),
    WorldRow(ShaderPasses({21, 22}), {"smoke.vhl", "vh_smoke", {"@gen"}}, {"smoke.phl", "ph_smoke", {"@gen"}},
             kWorldSfxDecl),
};

// The entries that are the same in every lighting mode, in their registration order.
constexpr ShaderEntryRow kWorldOmniLight[] = {
    WorldRow(ShaderPasses({0}), {"omni.vhl", "main", {"@gen"}}, {"omni.phl", "main", {"@gen"}}, "Vertex2D_Z::GetDecl()"),
};
constexpr ShaderEntryRow kWorldWarp[] = {
    WorldRow(ShaderPasses({0}), {"warp.vhl", "vh_warp", {"@gen"}}, {"warp.phl", "ph_warp", {"@gen"}},
             "VertexND_Z::GetDecl()"),
};
// Shares its pixel program with kWorldSkinVolume; the two differ in vertex source and in layout,
// the skinned one using "VertexVolume1Blend_Z::GetDecl()".
constexpr ShaderEntryRow kWorldMeshVolume[] = {
    WorldRow(ShaderPasses({0}), {"mesh_volume.vhl", "vh_volume", {"@gen"}},
             {"shadow_volume.phl", "ph_shadow_volume", {"@gen"}}, "VertexVolume_Z::GetDecl()"),
};
constexpr ShaderEntryRow kWorldSkinVolume[] = {
    WorldRow(ShaderPasses({0}), {"skin_volume.vhl", "vh_volume", {"@gen"}},
             {"shadow_volume.phl", "ph_shadow_volume", {"@gen"}}, "VertexVolume1Blend_Z::GetDecl()"),
};
// "bVLight" is literal because the generated text of an every-mode block carries no lighting flag:
// it is empty in modes 0 to 5 and "bCompil" in modes 6 and 7. NormalizeShaderFlags drops "bCompil"
// from the text and reports it through compileAtOnce, so both cases normalise to "bVLight#".
constexpr ShaderEntryRow kWorldFlare[] = {
    WorldRow(ShaderPasses({0}), {"flare.vhl", "vh_flare", {"bVLight", "@gen"}}, {"base.phl", "ph_base", {"bVLight", "@gen"}},
             "VertexFlare_Z::GetDecl()"),
};
constexpr ShaderEntryRow kWorldVisibility[] = {
    WorldRow(ShaderPasses({0}), {"vizquery.vhl", "vh_vizquery", {"bVLight", "@gen"}},
             {"base.phl", "ph_base_one", {"bVLight", "@gen"}}, "Vertex3D_Z::GetDecl()"),
};
// Class 15 also receives kWorldScatEffects in mode 7. The two tables share no pass: that one has
// 11, 14, 18, 21 and 22, and together they cover 0, 3 and 11 to 39. Keep them disjoint when adding
// an effect, or one pass would have two entries in mode 7. Rows stand in registration order, not
// in pass order.
constexpr ShaderEntryRow kWorldEffects[] = {
    WorldRow(ShaderPasses({0, 3}), {"base.vhl", "vh_3d", {"@gen"}}, {"base.vhl", "ph_3d", {"@gen"}}, "Vertex3D_Z::GetDecl()"),
    WorldRow(ShaderPasses({30}), {"sfx.vhl", "vh_billboard", {"@gen"}}, {"sfx.phl", "ph_billboard", {"@gen"}}, kWorldSfxDecl),
    WorldRow(ShaderPasses({15}), {"sfx.vhl", "vh_soft_nolighting", {"@gen"}}, {"sfx.phl", "ph_soft_nolighting", {"@gen"}},
             kWorldSfxDecl),
    WorldRow(ShaderPasses({12, 13}), {"sfx.vhl", "vh_billboard_soft", {"@gen"}}, {"sfx.phl", "ph_soft_large", {"@gen"}},
             kWorldSfxDecl),
    WorldRow(ShaderPasses({16}), {"rain.vhl", "vh_rain", {"@gen"}}, {"sfx.phl", "ph_sfxBase", {"@gen"}}, kWorldSfxDecl),
    WorldRow(ShaderPasses({17}), {"rain.vhl", "vh_splash", {"@gen"}}, {"sfx.phl", "ph_sfxBase", {"@gen"}}, kWorldSfxDecl),
    WorldRow(ShaderPasses({19}), {"sand.vhl", "vh_sand", {"@gen"}}, {"sand.phl", "ph_sand", {"@gen"}}, kWorldSfxDecl),
    WorldRow(ShaderPasses({20}), {"sand.vhl", "vh_sandstorm", {"bNormal", "@gen"}},
             {"sand.phl", "ph_sandstorm", {"bNormal", "@gen"}}, "SandStormVertex_Z::GetDecl()"),
    WorldRow(ShaderPasses({24}), {"supercell.vhl", "vh_supercell", {"@gen"}}, {"supercell.phl", "ph_supercell", {"@gen"}},
             "Vertex3D_Z::GetDecl()"),
    WorldRow(ShaderPasses({25}), {"wind.vhl", "vh_wind", {"@gen"}}, {"sfx.phl", "ph_sfxBase", {"@gen"}}, kWorldSfxDecl),
    WorldRow(ShaderPasses({26}), {"wind.vhl", "vh_debris", {"@gen"}}, {"sfx.phl", "ph_sfxScattering", {"@gen"}},
             kWorldSfxDecl),
    WorldRow(ShaderPasses({28}), {"sfx2d.vhl", "vh_sfx2d", {"@gen"}}, {"sfx2d.phl", "ph_sfx2d", {"@gen"}},
             "Vertex3D_Z::GetDecl()"),
    WorldRow(ShaderPasses({29}), {"sfx2d.vhl", "vh_billboard2d", {"@gen"}}, {"sfx2d.phl", "ph_sfx2d", {"@gen"}},
             "Vertex3D_Z::GetDecl()"),
    WorldRow(ShaderPasses({23}), {"sfx.vhl", "vh_lightning", {"@gen"}}, {"sfx.phl", "ph_lightning", {"@gen"}}, kWorldSfxDecl),
    WorldRow(ShaderPasses({32}), {"sfx.vhl", "vh_screendirt", {"@gen"}}, {"sfx.phl", "ph_screendirt", {"@gen"}},
             kWorldSfxDecl),
    WorldRow(ShaderPasses({33}), {"sfx.vhl", "vh_screendirt", {"@gen"}}, {"sfx.phl", "ph_screenmud", {"@gen"}},
             kWorldSfxDecl),
    WorldRow(ShaderPasses({34}), {"sfx.vhl", "vh_screenwater", {"bNormal", "bCompression", "@gen"}},
             {"sfx.phl", "ph_screenwater", {"bNormal", "bCompression", "@gen"}}, kWorldSfxDecl),
    WorldRow(ShaderPasses({35}), {"tornado.vhl", "vh_tornado", {"bNormal", "bCompression", "@gen"}},
             {"tornado.phl", "ph_tornado", {"bNormal", "bCompression", "@gen"}}, "TornadoVertex_Z::GetDecl()"),
    WorldRow(ShaderPasses({36}), {"tornado.vhl", "vh_tornadosmoke", {"@gen"}}, {"tornado.phl", "ph_tornadosmoke", {"@gen"}},
             "TornadoSmokeVertex_Z::GetDecl()"),
    WorldRow(ShaderPasses({37}), {"tornado.vhl", "vh_tornadobasesmoke", {"@gen"}},
             {"tornado.phl", "ph_tornadosoftsmoke", {"@gen"}}, "TornadoSmokeVertex_Z::GetDecl()"),
    WorldRow(ShaderPasses({38}), {"tornado.vhl", "vh_tornadoclouds", {"@gen"}},
             {"tornado.phl", "ph_tornadoclouds", {"@gen"}}, "TornadoVertex_Z::GetDecl()"),
    WorldRow(ShaderPasses({31}), {"sfx.vhl", "vh_sfxBase", {"@gen"}}, {"sfx.phl", "ph_sfxBase", {"@gen"}}, kWorldSfxDecl),
    WorldRow(ShaderPasses({39}), {"sfx.vhl", "vh_cloud", {"@gen"}}, {"sfx.phl", "ph_sfxScattering", {"@gen"}},
             kWorldSfxDecl),
    // The strips of the wheel tracks (the effects' 56-byte vertices), in every mode.
    WorldRow(ShaderPasses({27}), {"decal.vhl", "vh_decal", {"@gen", "bNormal", "bCompression"}},
             {"decal.phl", "ph_decal", {"@gen", "bNormal", "bCompression"}}, "SpecialEffectsTrailVertex_Z::GetDecl()"),
};
// The first row is written out because it covers three material types: bits 0, 11 and 22 give the
// mask 0x400801, whatever order they are listed in. The last row pairs one vertex program with
// eight passes, and "@pp" picks a different pixel program for each of them.
constexpr ShaderEntryRow kWorldScreen2D[] = {
    {ShaderPasses({0, 3}), ShaderMaterials({0, 22, 11}), kWorldOne, {"base.vhl", "vh_2d", {"@gen"}},
     {"base.vhl", "ph_2d", {"@gen"}}, "Vertex2D_Z::GetDecl()"},
    WorldRow(ShaderPasses({57}), {"base.vhl", "vh_2d_useralpha", {"@gen"}}, {"base.vhl", "ph_2d_useralpha", {"@gen"}},
             "Vertex2D_Z::GetDecl()"),
    WorldRow(ShaderPassRange(42, 49), {"base.vhl", "vh_2d", {"@gen"}}, {"@pp", "", {kWorldPartialPrecision, "@gen"}},
             "Vertex2D_Z::GetDecl()"),
};
// Differs from kWorldScreen2D in its vertex entry point and has no rows for pass 3 or pass 57. Its
// post-process range must stay equal to the one above, since both rely on the same program list.
constexpr ShaderEntryRow kWorldScreen2DNormal[] = {
    WorldRow(ShaderPasses({0}), {"base.vhl", "vh_2d_norm", {"@gen"}}, {"base.vhl", "ph_2d", {"@gen"}},
             "Vertex2D_Z::GetDecl()"),
    WorldRow(ShaderPassRange(42, 49), {"base.vhl", "vh_2d_norm", {"@gen"}},
             {"@pp", "", {kWorldPartialPrecision, "@gen"}}, "Vertex2D_Z::GetDecl()"),
};
// "bYellowGouraud" is given to the vertex program of pass 3 only. The pixel strings of both rows
// are identical, so the two passes use the same pixel variant.
constexpr ShaderEntryRow kWorldGouraud[] = {
    WorldRow(ShaderPasses({0}), {"mesh.vhl", "vh_base", {"bVLight", "bGouraud", "bNoFog", "@gen"}},
             {"base.phl", "ph_base", {"bVLight", "bGouraud", "bNoFog", "@gen"}}, "VertexGouraud_Z::GetDecl()"),
    WorldRow(ShaderPasses({3}), {"mesh.vhl", "vh_base", {"bVLight", "bGouraud", "bYellowGouraud", "bNoFog", "@gen"}},
             {"base.phl", "ph_base", {"bVLight", "bGouraud", "bNoFog", "@gen"}}, "VertexGouraud_Z::GetDecl()"),
};

// The position is the key: element i serves pass 42 + i, so "ph_lumavg" at index 3 belongs to pass
// 45. Inserting or removing an element in the middle shifts every later pass. A ninth program
// would also need the pass ranges of both screen tables widened.
constexpr ShaderBlockProgram kWorldPostProcess[] = {
    {"fx.phl", "ph_tonemapping"}, {"fx.phl", "ph_lumadaptationinit"}, {"fx.phl", "ph_lumlogavg"},
    {"fx.phl", "ph_lumavg"},      {"fx.phl", "ph_lumadaptation"},     {"fx.phl", "ph_hdrbloominit"},
    {"fx.phl", "ph_hdrbloom"},    {"fx_blur.phl", "ph_motionblur"},
};
// Has to equal the start of the ShaderPassRange calls in the screen tables; otherwise a pass would
// be paired with its neighbour's program.
constexpr int32_t kWorldFirstPostProcessPass = 42;

// Sets only the fields this data needs. The block's main, omni and shadow programs, its water
// layout and its prefix stay null, so rows used here must not refer to "@V", "@O", "@S" or
// "water". The block keeps a view of the rows and no copy, so the array passed in has to outlive
// it.
constexpr ShaderClassBlock WorldBlock(int32_t mode, int32_t geometryClass, std::span<const ShaderEntryRow> rows,
                            const char* mainDeclaration = nullptr, const char* shadowDeclaration = nullptr,
                            std::array<const char*, 2> pixelStrings = {})
{
    // The three listed members are set here and the rest take their default initialisers. In
    // particular rowMask stays 0, which means that every row of the array belongs to the class.
    ShaderClassBlock block{mode, geometryClass, rows};
    block.mainDeclaration = mainDeclaration;
    block.shadowDeclaration = shadowDeclaration;
    block.pixelStrings = pixelStrings;
    return block;
}

constexpr const char* kWorldGroundDecl = "GroundVertex_Z::GetDecl()";
// Reached only by rows whose declaration is "shadow"; in kWorldGround that is the pass 7 row.
constexpr const char* kWorldGroundShadowDecl = "GroundVertex_Z::GetShadowDecl()";
constexpr const char* kWorldShapeDecl = "RotshapeVertex_Z::GetDecl()";
constexpr const char* kWorldShapeShadowDecl = "RotshapeVertex_Z::GetShadowDecl()";
constexpr const char* kWorldWaterDecl = "GroundWaterVertex_Z::GetDecl()";
// A marker and not a mode that can be looked up: ModeTextOf returns null for -1.
constexpr int32_t kWorldEveryMode = -1;

// Joins the tables to their keys: mode, class, rows, main layout, shadow layout, pixel strings.
// Shapes and particles have separate blocks for modes 1, 3 and 7, surfaces have one for mode 7,
// and the last group applies to every mode. Blocks without a layout argument use tables in which
// each row names its own. A single pixel string leaves the second array element null.
constexpr ShaderClassBlock kWorldBlocks[] = {
    WorldBlock(1, 11, kWorldShapeNormalPlain, "Vertex3D_Z::GetDecl()"),
    WorldBlock(3, 11, kWorldShapeNormalVertexLight, "Vertex3D_Z::GetDecl()"),
    WorldBlock(7, 11, kWorldShapeNormalScat, "Vertex3D_Z::GetDecl()"),
    WorldBlock(1, 12, kWorldShapeFrontPlain, "Vertex3D_Z::GetDecl()"),
    WorldBlock(3, 12, kWorldShapeFrontVertexLight, "Vertex3D_Z::GetDecl()"),
    WorldBlock(7, 12, kWorldShapeFrontScat, "Vertex3D_Z::GetDecl()"),
    WorldBlock(1, 13, kWorldParticlePlain, "VertexParticle_Z::GetDecl()"),
    WorldBlock(3, 13, kWorldParticleVertexLight, "VertexParticle_Z::GetDecl()"),
    WorldBlock(7, 13, kWorldParticleScat, "VertexParticle_Z::GetDecl()"),

    WorldBlock(7, 30, kWorldSky, "SkyVertex_Z::GetDecl()"),
    WorldBlock(7, 31, kWorldSkySun, "SkyVertex_Z::GetDecl()"),
    WorldBlock(7, 32, kWorldGround, kWorldGroundDecl, kWorldGroundShadowDecl),
    WorldBlock(7, 33, kWorldGround, kWorldGroundDecl, kWorldGroundShadowDecl, {"bNoSlice3"}),
    WorldBlock(7, 34, kWorldGround, kWorldGroundDecl, kWorldGroundShadowDecl, {"bNoDecal"}),
    WorldBlock(7, 35, kWorldGround, kWorldGroundDecl, kWorldGroundShadowDecl, {"bNoSlice3", "bNoDecal"}),
    WorldBlock(7, 36, kWorldGround, kWorldGroundDecl, kWorldGroundShadowDecl, {"bNoWetness"}),
    WorldBlock(7, 37, kWorldGround, kWorldGroundDecl, kWorldGroundShadowDecl, {"bNoDecal", "bNoWetness"}),
    WorldBlock(7, 38, kWorldGroundShape, kWorldShapeDecl, kWorldShapeShadowDecl),
    WorldBlock(7, 39, kWorldGroundShape, kWorldShapeDecl, kWorldShapeShadowDecl, {"bNoSlice3"}),
    WorldBlock(7, 40, kWorldGroundShape, kWorldShapeDecl, kWorldShapeShadowDecl, {"bNoSlice2", "bNoSlice3"}),
    WorldBlock(7, 41, kWorldGroundElement, "GroundElementVertex_Z::GetDecl()", "GroundElementVertex_Z::GetShadowDecl()"),
    WorldBlock(7, 42, kWorldGroundMesh, "GlobalMeshVertex_Z::GetDecl()", "GlobalMeshVertex_Z::GetShadowDecl()"),
    WorldBlock(7, 19, kWorldWaterLake, kWorldWaterDecl),
    WorldBlock(7, 20, kWorldWaterRiver, kWorldWaterDecl),
    WorldBlock(7, 21, kWorldWaterOcean, kWorldWaterDecl),
    WorldBlock(7, 22, kWorldWaterPuddle, kWorldWaterDecl),
    WorldBlock(7, 15, kWorldScatEffects),

    WorldBlock(kWorldEveryMode, 23, kWorldOmniLight),
    WorldBlock(kWorldEveryMode, 10, kWorldWarp),
    WorldBlock(kWorldEveryMode, 1, kWorldMeshVolume),
    WorldBlock(kWorldEveryMode, 3, kWorldSkinVolume),
    WorldBlock(kWorldEveryMode, 14, kWorldFlare),
    WorldBlock(kWorldEveryMode, 18, kWorldVisibility),
    WorldBlock(kWorldEveryMode, 15, kWorldEffects),
    WorldBlock(kWorldEveryMode, 16, kWorldScreen2D),
    WorldBlock(kWorldEveryMode, 17, kWorldScreen2DNormal),
    WorldBlock(kWorldEveryMode, 43, kWorldGouraud),
};

} // namespace

// Returns a view of the static array; nothing is copied and repeated calls give the same blocks.
std::span<const ShaderClassBlock> WorldShaderBlocks()
{
    return kWorldBlocks;
}

// Turns a pass into an index into kWorldPostProcess. Pass 45 gives 45 - 42 = 3 and so "ph_lumavg".
// Pass 41 gives -1 and pass 50 gives 8, both outside the eight elements, and return a program
// whose source is null, which callers have to test for.
ShaderBlockProgram PostProcessProgram(int32_t pass)
{
    const int32_t index = pass - kWorldFirstPostProcessPass;
    // The size is cast to a signed type so that both comparisons are made on signed values and a
    // pass below 42 is seen as negative.
    if (index < 0 || index >= static_cast<int32_t>(std::size(kWorldPostProcess)))
        return {};
    return kWorldPostProcess[index];
}
