/*
 * Checks the shader variant table built on the null back end: its size, the sets that lookups
 * return, its release and rebuild, and the command line tool over it. The fixture writes stub
 * sources to a temporary folder and opens the table on them; its tests then go from a five-number
 * key through FindShaderSet to the programs and the declaration of a set. The plain tests make
 * their own folders and tables, since they need missing sources, two renderers or just
 * RunShaderTable. Expected counts and texts are exact, and totals such as 17099 keys and 69
 * compilations recur in several tests, so a change to the table must be carried through them
 * together.
 */
#include "tools/shader/ShaderTable.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every source file the variant table names; the null back end compiles by preprocessing alone, so
// a one-line stub is a whole program.
const char* const kStubShaderNames[] = {
    "base.phl", "base.vhl", "decal.phl", "decal.vhl", "flare.vhl", "fx.phl", "fx_blur.phl", "ground.phl",
    "ground.vhl", "ground_element.phl", "ground_element.vhl", "ground_gmesh.phl", "ground_gmesh.vhl",
    "ground_rotshape.phl", "ground_rotshape.vhl", "ground_water.phl", "ground_water.vhl", "mesh.vhl",
    "mesh_shadow.vhl", "mesh_volume.vhl", "omni.phl", "omni.vhl", "particle.vhl", "pixel.phl", "rain.vhl",
    "refractive.phl", "rotshape.vhl", "rotshape_shadow.vhl", "sand.phl", "sand.vhl", "scat_mesh.phl",
    "scat_mesh.vhl", "scat_part.phl", "scat_part.vhl", "scat_rotshape.phl", "scat_rotshape.vhl", "scat_skin.vhl",
    "sfx.phl", "sfx.vhl", "sfx2d.phl", "sfx2d.vhl", "shadow.phl", "shadow_volume.phl", "skin.vhl",
    "skin_shadow.vhl", "skin_volume.vhl", "smoke.phl", "smoke.vhl", "snow.vhl", "supercell.phl", "supercell.vhl",
    "tornado.phl", "tornado.vhl", "vizquery.vhl", "warp.phl", "warp.vhl", "water.phl", "wind.vhl", "zonly.phl",
};

/// A folder of stub shader sources with the table's file names.
class StubShaderFolder {
public:
    StubShaderFolder()
    {
        std::filesystem::create_directories(temp / "Shaders");
        for (const char* name : kStubShaderNames)
            temp.Write(std::string("Shaders/") + name, std::string("// ") + name + "\n");
    }
    // The returned path ends in a slash, like the other folder strings that these tests hand to
    // Open and RunShaderTable.
    std::string Path() const { return temp / "Shaders/"; }

private:
    TempFolder temp;
};

// GoogleTest makes a new fixture object for each test, so a test that releases or rebuilds the
// table leaves the next one unaffected.
class ShaderTableTest : public ::testing::Test {
protected:
    // Declared before the table, so the folder is filled before the table exists and is removed
    // only after the table is destroyed.
    StubShaderFolder shaders;
    NullShaderTable table;

    // A fatal failure here makes GoogleTest skip the test body, so the tests can take an open
    // table for granted.
    void SetUp() override { ASSERT_TRUE(table.Open(shaders.Path())); }

    // Builds the path in the order the table nests its keys and ends it with -1. The result is
    // null when nothing is found; otherwise it points at the table's own set, so two results can
    // be compared by address to tell a shared set from an equal copy.
    const ShaderSet* Find(int32_t mode, int32_t geometryClass, int32_t pass, int32_t material, int32_t flags)
    {
        const int32_t path[] = {mode, geometryClass, pass, material, flags, -1};
        return table.Renderer().GetShaderSets().FindShaderSet(path);
    }

    // Gives source, entry point and flags as one string, with a space after the entry point even
    // when there are no flags. A program without flags therefore reads "mesh.vhl vh_base " with a
    // trailing space, and the expected texts must keep it.
    static std::string Program(const ShaderDecl_Z* program)
    {
        if (program == nullptr)
            return "none";
        return std::string(program->sourceName) + " " + program->entryPoint + " " + program->flagText;
    }
};

} // namespace

TEST_F(ShaderTableTest, TheBuiltTableHasItsKeysSetsProgramsAndDeclarations)
{
    const ShaderTableStats stats = CountShaderTable(table.Renderer());
    EXPECT_EQ(stats.keys, 17099u);
    // Indexed by mode. The eight numbers add up to the 17099 keys above, so a changed count here
    // needs the same change in the total.
    const uint32_t byMode[] = {3113, 3594, 155, 155, 58, 58, 4983, 4983};
    for (int mode = 0; mode < 8; ++mode)
        EXPECT_EQ(stats.keysByMode[mode], byMode[mode]) << "mode " << mode;
    // There are fewer sets than keys because several keys can lead to one set. Sets with one pass
    // and with three passes account for the whole: 13992 + 1120 = 15112, which leaves none with
    // two.
    EXPECT_EQ(stats.sets, 15112u);
    EXPECT_EQ(stats.setsByPassCount[1], 13992u);
    EXPECT_EQ(stats.setsByPassCount[3], 1120u);
    EXPECT_EQ(stats.vertexPrograms, 6703u);
    EXPECT_EQ(stats.pixelPrograms, 4916u);
    EXPECT_EQ(stats.declarations, 32u);
    // Just 34 + 35 = 69 programs are compiled when the table is opened; the remaining ones are
    // entries that have not been compiled yet.
    EXPECT_EQ(stats.compiledVertexPrograms, 34u);
    EXPECT_EQ(stats.compiledPixelPrograms, 35u);
    EXPECT_EQ(stats.pixelNameMapSlots, 0u) << "the name maps are emptied and freed";
    EXPECT_EQ(stats.vertexNameMapSlots, 0u);
    EXPECT_EQ(stats.compileProgress, 0.0f);
    EXPECT_EQ(table.Renderer().capabilities.occlusionQueries, 1);
    EXPECT_NE(table.Renderer().GetOcclusionQuery(), nullptr);
}

TEST_F(ShaderTableTest, LookupsFindTheEntriesOfEachMode)
{
    // The key holds mode, geometry class, pass, material and flags, in the order Find takes them.
    // The vertex and pixel texts are in the form that Program returns.
    struct Case {
        int32_t key[5];
        const char* vertex;
        const char* pixel;
        const char* declaration;
    };
    // Flag names stand in alphabetical order, ignoring case, and each ends in "#"; the comparison
    // is exact, so another order would fail. Some rows differ in one key number to show its
    // effect: {6, 0, 0, 17, 1} and {7, 0, 0, 17, 1} find the same programs, but mode 7 adds
    // bShadowMap to both. A source name does not tell the stage: the pixel program of {5, 16, 0,
    // 0, 1} comes from base.vhl.
    const Case cases[] = {
        {{1, 0, 0, 0, 0}, "mesh.vhl vh_base ", "pixel.phl ph_base ", "VertexND_Z::GetDecl()"},
        {{1, 0, 0, 0, 2}, "mesh.vhl vh_base bEnvmap#", "pixel.phl ph_base bEnvmap#", "VertexND_Z::GetDecl()"},
        {{1, 0, 6, 0, 19}, "mesh.vhl vh_base bNoDiffuse#bNoDLight#bNoFog#bOmni#",
         "pixel.phl ph_base bNoDiffuse#bNoDLight#bNoFog#bOmni#", "VertexND_Z::GetDecl()"},
        {{0, 0, 6, 0, 19}, "mesh.vhl vh_base bNoDiffuse#bNoDLight#bNoFog#bOmni#bRadiosityNormal#",
         "pixel.phl ph_base bNoDiffuse#bNoDLight#bNoFog#bOmni#bRadiosityNormal#", "VertexND_Z::GetDecl()"},
        {{2, 0, 0, 0, 1}, "mesh.vhl vh_base bRadiosity#bVLight#", "base.phl ph_base bRadiosity#bVLight#",
         "VertexND_Z::GetDecl()"},
        {{3, 0, 0, 0, 9}, "mesh.vhl vh_base bSpecular#bVLight#", "base.phl ph_base bSpecular#bVLight#",
         "VertexND_Z::GetDecl()"},
        {{3, 9, 0, 0, 17}, "mesh.vhl vh_base bGouraud#bSpecular#bVLight#", "base.phl ph_base bGouraud#bSpecular#bVLight#",
         "VertexGouraud_Z::GetDecl()"},
        {{6, 0, 0, 17, 1}, "scat_mesh.vhl vh_car ", "scat_mesh.phl ph_base bBroken#bColoured#", "VertexND_Z::GetDecl()"},
        {{7, 0, 0, 17, 1}, "scat_mesh.vhl vh_car bShadowMap#", "scat_mesh.phl ph_base bBroken#bColoured#bShadowMap#",
         "VertexND_Z::GetDecl()"},
        {{7, 0, 0, 0, 17}, "scat_mesh.vhl vh_base bShadowMap#", "scat_mesh.phl ph_base bShadowMap#bSpecular#",
         "VertexND_Z::GetDecl()"},
        {{7, 0, 3, 24, 1}, "scat_mesh.vhl vh_base bShadowMap#", "scat_mesh.phl ph_base bShadowMap#",
         "VertexND_Z::GetShadowDecl()"},
        {{7, 11, 7, 0, 1}, "rotshape_shadow.vhl vh_normal_shadow bVLight#", "shadow.phl ph_shadow bShadowMap#",
         "Vertex3D_Z::GetDecl()"},
        {{6, 11, 7, 0, 1}, "rotshape_shadow.vhl vh_normal_shadow bVLight#", "shadow.phl ph_shadow ",
         "Vertex3D_Z::GetDecl()"},
        {{6, 33, 7, 0, 1}, "ground.vhl vh_shadow bShadowNoUV#", "shadow.phl ph_shadow bNoSlice3#bShadowNoUV#",
         "GroundVertex_Z::GetShadowDecl()"},
        {{7, 35, 4, 0, 1}, "ground.vhl vh_gbuffer bCompression#bShadowMap#",
         "ground.phl ph_gbuffer bCompression#bNoDecal#bShadowMap#", "GroundVertex_Z::GetDecl()"},
        {{4, 15, 35, 0, 1}, "tornado.vhl vh_tornado bCompression#bNormal#", "tornado.phl ph_tornado bCompression#bNormal#",
         "TornadoVertex_Z::GetDecl()"},
        {{6, 15, 35, 0, 1}, "tornado.vhl vh_tornado bCompression#bNormal#", "tornado.phl ph_tornado bCompression#bNormal#",
         "TornadoVertex_Z::GetDecl()"},
        {{5, 16, 0, 0, 1}, "base.vhl vh_2d ", "base.vhl ph_2d ", "Vertex2D_Z::GetDecl()"},
        {{7, 17, 49, 0, 1}, "base.vhl vh_2d_norm ", "fx_blur.phl ph_motionblur bNoPartialPrecision#",
         "Vertex2D_Z::GetDecl()"},
    };
    for (const Case& c : cases) {
        // Adds the key to the failure messages of this turn of the loop, as the checks below do
        // not name the row themselves.
        SCOPED_TRACE(testing::Message() << c.key[0] << " " << c.key[1] << " " << c.key[2] << " " << c.key[3] << " "
                                        << c.key[4]);
        const ShaderSet* set = Find(c.key[0], c.key[1], c.key[2], c.key[3], c.key[4]);
        // A missing set ends the whole test here, before it is dereferenced, so the rows after it
        // go unchecked.
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->passCount, 1);
        EXPECT_EQ(Program(set->vertexPrograms[0]), c.vertex);
        EXPECT_EQ(Program(set->pixelPrograms[0]), c.pixel);
        ASSERT_NE(set->vertexDeclaration, nullptr);
        EXPECT_STREQ(set->vertexDeclaration->name, c.declaration);
    }
}

// An omni set of modes 0 and 1 draws its first pass with the base entry points and the next two
// with the _omni ones, which differ only in bOmni12 and bOmni34. In mode 3 the same key gives a
// single pass.
TEST_F(ShaderTableTest, OmniPassesOfThePlainModesHaveThreePasses)
{
    const ShaderSet* set = Find(1, 0, 3, 0, 1);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->passCount, 3);
    const char* const vertex[] = {"mesh.vhl vh_base bOmni#", "mesh.vhl vh_base_omni bOmni#bOmni12#",
                                  "mesh.vhl vh_base_omni bOmni#bOmni34#"};
    const char* const pixel[] = {"pixel.phl ph_base bOmni#", "pixel.phl ph_base_omni bOmni#bOmni12#",
                                 "pixel.phl ph_base_omni bOmni#bOmni34#"};
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(Program(set->vertexPrograms[pass]), vertex[pass]);
        EXPECT_EQ(Program(set->pixelPrograms[pass]), pixel[pass]);
    }
    EXPECT_EQ(Find(0, 0, 3, 0, 1)->passCount, 3);
    EXPECT_EQ(Find(1, 6, 3, 0, 1)->passCount, 3);
    // Equal addresses show that asking for pass 3 ends at the set stored for pass 0.
    EXPECT_EQ(Find(1, 7, 3, 0, 1), Find(1, 7, 0, 0, 1)) << "class 7 has no omni pass: the last pass is taken";
    EXPECT_EQ(Find(3, 0, 3, 0, 1)->passCount, 1);
}

// Compares addresses, not contents: equality means that both modes lead to one set object, and
// inequality that each has its own.
TEST_F(ShaderTableTest, SharedModesFindTheVerySetsAndMissingClassesFindNothing)
{
    EXPECT_EQ(Find(0, 2, 0, 0, 1), Find(1, 2, 0, 0, 1));
    EXPECT_EQ(Find(0, 13, 0, 0, 1), Find(1, 13, 0, 0, 1));
    EXPECT_EQ(Program(Find(0, 13, 0, 0, 1)->vertexPrograms[0]), "particle.vhl vh_particle bVLight#");
    EXPECT_EQ(Find(2, 2, 3, 1, 19), Find(3, 2, 3, 1, 19));
    EXPECT_NE(Find(2, 0, 0, 0, 1), Find(3, 0, 0, 0, 1)) << "mode 2's meshes are copies";
    // The class must match exactly. Modes 4 and 5 do hold the larger classes 15 and 16, yet a
    // lookup of class 0 does not move on to them as a lookup of flags would.
    for (int32_t mode : {4, 5})
        for (int32_t geometryClass : {0, 2, 4, 5, 6, 7, 8, 9})
            EXPECT_EQ(Find(mode, geometryClass, 0, 0, 1), nullptr) << mode << " " << geometryClass;
    EXPECT_EQ(Find(0, 6, 0, 0, 1), nullptr);
    // Flags without an entry of their own take the next larger one, here 17 for 9. When nothing
    // larger exists the last entry is taken, as below, where 177 ends at 1.
    EXPECT_EQ(Find(3, 0, 0, 0, 9), Find(3, 0, 0, 0, 17)) << "combination 9 falls to the next larger key";
    EXPECT_EQ(Find(7, 8, 3, 0, 177), Find(7, 8, 3, 0, 1)) << "the morphing mesh's omni pass holds flags 1 only";
    // These compare the programs rather than the sets, so they hold even if each material has a
    // set of its own.
    for (int32_t material : {11, 22})
        EXPECT_EQ(Find(1, 16, 0, material, 1)->pixelPrograms[0], Find(1, 16, 0, 0, 1)->pixelPrograms[0]);
    EXPECT_EQ(Program(Find(2, 16, 57, 0, 1)->pixelPrograms[0]), "base.vhl ph_2d_useralpha ");
    EXPECT_EQ(Program(Find(2, 15, 0, 0, 1)->pixelPrograms[0]), "base.vhl ph_3d ");
}

// Covers classes 32 to 37 in mode 6. Mode 7 does carry the flag there, as the row {7, 35, 4, 0, 1}
// of the lookup test shows.
TEST_F(ShaderTableTest, NoScatModeTextOfTheGroundCarriesTheShadowMapInModeSix)
{
    std::string dump = DumpShaderTable(table.Renderer());
    size_t groundLines = 0;
    size_t at = 0;
    // The prefix matches class 3 as well as 30 to 39, so the class is read and checked below.
    while ((at = dump.find("key 6 3", at)) != std::string::npos) {
        // An entry runs to the line break before the next key. For the last entry this is npos:
        // substr then stops at the end of the dump, and the next find from npos ends the loop.
        const size_t end = dump.find("\nkey", at + 1);
        const std::string entry = dump.substr(at, end - at);
        // The class starts at offset 6, after "key 6 ". Two characters are enough: "33" gives 33,
        // and "3 " gives 3, which the range check drops.
        const int32_t geometryClass = std::stoi(entry.substr(6, 2));
        if (geometryClass >= 32 && geometryClass <= 37) {
            ++groundLines;
            EXPECT_EQ(entry.find("bShadowMap"), std::string::npos) << entry;
        }
        at = end;
    }
    // Without this the test would pass on an empty search, for example after a change to the
    // wording of the dump.
    EXPECT_GT(groundLines, 0u);
}

TEST_F(ShaderTableTest, ABuildAfterTheReleaseGivesTheSameTable)
{
    D3D_Renderer_Z& renderer = table.Renderer();
    // Kept as text because the release empties the table, so sets and programs cannot be held
    // across it for comparison.
    const std::string first = DumpShaderTable(renderer);
    renderer.ReleaseShaderObjects();
    EXPECT_EQ(renderer.GetShaderSets().FirstTopNode(), nullptr);
    EXPECT_EQ(renderer.GetOcclusionQuery(), nullptr);
    EXPECT_EQ(renderer.GetShaders().PixelCount(), 0u);
    renderer.InitShaderVariantTable();
    EXPECT_EQ(DumpShaderTable(renderer), first);
    const ShaderTableStats stats = CountShaderTable(renderer);
    EXPECT_EQ(stats.keys, 17099u);
    // The rebuild compiles the 69 programs again, which needs the stub folder to be still in
    // place.
    EXPECT_EQ(stats.compiledVertexPrograms + stats.compiledPixelPrograms, 69u);
    EXPECT_EQ(stats.pixelNameMapSlots + stats.vertexNameMapSlots, 0u);
    EXPECT_NE(renderer.GetOcclusionQuery(), nullptr);
}

// Opening succeeds even though the folder was never created. A failed compilation empties a
// program slot but removes neither the key nor its set.
TEST(ShaderTableTool, MissingSourcesLeaveTheImmediateProgramsNullAndTheTableWhole)
{
    TempFolder empty;
    NullShaderTable table;
    ASSERT_TRUE(table.Open(empty / "none/"));
    const ShaderTableStats stats = CountShaderTable(table.Renderer());
    EXPECT_EQ(stats.keys, 17099u);
    EXPECT_EQ(stats.compiledVertexPrograms + stats.compiledPixelPrograms, 0u);
    const int32_t omniLight[] = {6, 23, 0, 0, 1, -1};
    const ShaderSet* set = table.Renderer().GetShaderSets().FindShaderSet(omniLight);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->vertexPrograms[0], nullptr) << "a failed immediate compilation stores null";
    // The same class in mode 1 has a program that is not compiled on opening, so the missing
    // source has not turned its slot into null.
    const int32_t plain[] = {1, 23, 0, 0, 1, -1};
    EXPECT_NE(table.Renderer().GetShaderSets().FindShaderSet(plain)->vertexPrograms[0], nullptr);
}

TEST(ShaderTableTool, EveryRendererLoadsItsOwnImmediateProgramsIntoTheSameTable)
{
    // The table is built once a process and copied into each renderer: the failed loads of one
    // renderer empty none of another's slots, whichever was made first.
    TempFolder empty;
    NullShaderTable missing;
    // Opened first and kept alive, so that its failed loads would show up in the second table if
    // the two shared their slots.
    ASSERT_TRUE(missing.Open(empty / "none/"));
    StubShaderFolder stubs;
    NullShaderTable whole;
    ASSERT_TRUE(whole.Open(stubs.Path()));
    const ShaderTableStats missingStats = CountShaderTable(missing.Renderer());
    const ShaderTableStats wholeStats = CountShaderTable(whole.Renderer());
    EXPECT_EQ(missingStats.compiledVertexPrograms + missingStats.compiledPixelPrograms, 0u);
    EXPECT_EQ(wholeStats.compiledVertexPrograms + wholeStats.compiledPixelPrograms, 69u);
    EXPECT_EQ(wholeStats.keys, missingStats.keys);
    const int32_t omniLight[] = {6, 23, 0, 0, 1, -1};
    // Read after the second table was opened, so it also shows that successful loads there do not
    // fill the empty slots here.
    EXPECT_EQ(missing.Renderer().GetShaderSets().FindShaderSet(omniLight)->vertexPrograms[0], nullptr);
    const ShaderSet* loaded = whole.Renderer().GetShaderSets().FindShaderSet(omniLight);
    ASSERT_NE(loaded->vertexPrograms[0], nullptr);
    EXPECT_TRUE(loaded->vertexPrograms[0]->IsLoaded());
}

TEST(ShaderTableTool, StatsAndFindPrintTheirLines)
{
    StubShaderFolder shaders;
    std::string out;
    std::string error;
    ASSERT_EQ(RunShaderTable({"stats"}, shaders.Path(), out, error), kShaderTableOk) << error;
    EXPECT_NE(out.find("keys 17099\n"), std::string::npos);
    EXPECT_NE(out.find("sets 15112\n"), std::string::npos);
    EXPECT_NE(out.find("vertex programs 6703\npixel programs 4916\ndeclarations 32\n"), std::string::npos);
    EXPECT_NE(out.find("compilations 69 (34 vertex, 35 pixel)\n"), std::string::npos);
    EXPECT_NE(out.find("name map slots 0 pixel, 0 vertex\ncompile progress 0\n"), std::string::npos);

    out.clear();
    ASSERT_EQ(RunShaderTable({"--shaders", shaders.Path(), "find", "1", "0", "3", "0", "1"}, "unused/", out, error),
              kShaderTableOk);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // output begins with the text. Passes are numbered from 0, which makes "pass 2" below the last
    // of three.
    EXPECT_EQ(out.rfind("passes 3 declaration VertexND_Z::GetDecl()\n", 0), 0u) << out;
    EXPECT_NE(out.find("  pass 2 pixel pixel.phl ph_base_omni \"bOmni#bOmni34#\" pixel#ph_base_omni#"),
              std::string::npos);
    out.clear();
    // A key that finds nothing is a valid question: the tool answers "none" and still returns
    // kShaderTableOk.
    ASSERT_EQ(RunShaderTable({"find", "5", "0", "0", "0", "1"}, shaders.Path(), out, error), kShaderTableOk);
    EXPECT_EQ(out, "none\n");
}

TEST(ShaderTableTool, HelpPrintsTheUsage)
{
    std::string out;
    std::string error;
    EXPECT_EQ(RunShaderTable({"--help"}, "unused/", out, error), kShaderTableOk);
    EXPECT_EQ(out.rfind("usage: shadertable", 0), 0u);
    EXPECT_EQ(error, "");
}

// The lines are, in order: no words, an unknown command, a surplus argument, too few key numbers,
// a key that is not a number, a negative key, --shaders without a folder, and --shaders with a
// folder but no command. The negative key is -1, the value that ends a path in Find. A refused
// line must leave the normal output empty.
TEST(ShaderTableTool, WrongLinesAnswerWithOneErrorLine)
{
    const std::vector<std::vector<std::string>> lines = {
        {}, {"count"}, {"stats", "1"}, {"find", "1", "0"}, {"find", "1", "0", "0", "0", "x"},
        {"find", "1", "0", "0", "0", "-1"}, {"--shaders"}, {"--shaders", "x"}};
    for (const auto& words : lines) {
        std::string out;
        std::string error;
        EXPECT_EQ(RunShaderTable(words, "unused/", out, error), kShaderTableBadLine);
        EXPECT_EQ(out, "");
        EXPECT_EQ(error.rfind(">? shadertable: ", 0), 0u) << error;
    }
}
