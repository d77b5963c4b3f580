/*
 * Checks how flag strings become the identity of a shader variant, and how the registry uses that
 * identity. NormalizeShaderFlags splits, sorts and filters the flags into one text, sums name keys
 * into the variant key and appends that key to the cache name. Declaring the same variant again
 * then yields the existing record, while names or flags that do not fit yield null. The records
 * must keep their addresses, because callers hold pointers to them.
 */
#include "engine/kernel/NameKey_Z.h"
#include "platform/device/ShaderDecl_Z.h"
#include "platform/device/ShaderFlags.h"
#include "platform/device/ShaderRegistry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Normalised {
    ShaderFlagStatus status;
    std::string flagText;
    uint32_t key;
    std::string cacheName;
    bool atOnce;
};

// Runs the normalisation on a local program and returns copies of its fields, so the result
// outlives the program. The cache name starts as "x#" to show that the key is appended to what is
// already there.
Normalised NormaliseFlags(std::vector<const char*> flags, const char* source = "mesh.vhl", const char* entry = "vh_base")
{
    VShaderDecl_Z program;
    std::strcpy(program.sourceName, source);
    std::strcpy(program.entryPoint, entry);
    std::strcpy(program.cacheName, "x#");
    bool atOnce = false;
    const ShaderFlagStatus status = NormalizeShaderFlags(program, flags, atOnce);
    return {status, program.flagText, program.variantKey, program.cacheName, atOnce};
}

// An unsigned sum that may wrap. Addition ignores order, so the names can be given in any
// sequence.
uint32_t FlagKeyOf(std::initializer_list<const char*> names)
{
    uint32_t key = 0;
    for (const char* n : names)
        key += NameKeyOf(n);
    return key;
}

} // namespace

TEST(ShaderFlags, OrderAndSeparatorsGiveOneFlagTextAndOneKey)
{
    const Normalised a = NormaliseFlags({"bEnvmap+bSpecular"});
    const Normalised b = NormaliseFlags({"bSpecular#bEnvmap"});
    EXPECT_EQ(a.flagText, "bEnvmap#bSpecular#");
    EXPECT_EQ(b.flagText, a.flagText);
    EXPECT_EQ(b.key, a.key);
    EXPECT_EQ(a.key, FlagKeyOf({"mesh.vhl", "vh_base", "bEnvmap", "bSpecular"}));
}

TEST(ShaderFlags, RepeatsRemovalsAndCompileAtOnceShapeTheText)
{
    struct Case {
        std::vector<const char*> flags;
        const char* text;
        bool atOnce;
    };
    // Names are compared without regard to case. A removal also works on a flag that comes after
    // it, as in the third case, so it is applied once the strings have been gathered. bCompil only
    // sets the compile-at-once result, and null strings, empty strings and stray separators add
    // nothing.
    const Case cases[] = {
        {{"bSpecular+BSPECULAR", "bspecular"}, "bspecular#", false},      // the last of a run is kept
        {{"bEnvmap+bSpecular", "-bSpecular"}, "bEnvmap#", false},
        {{"bEnvmap-bspecular", "bSpecular"}, "bEnvmap#", false},
        {{"bCompil+bEnvmap"}, "bEnvmap#", true},
        {{"BCOMPIL"}, "", true},
        {{"", nullptr, "+#bA++"}, "bA#", false},
        {{}, "", false},
    };
    for (const Case& c : cases) {
        const Normalised n = NormaliseFlags(c.flags);
        EXPECT_EQ(n.status, ShaderFlagStatus::Ok);
        EXPECT_EQ(n.flagText, c.text);
        EXPECT_EQ(n.atOnce, c.atOnce);
    }
    // "bCompil" never reaches the key.
    EXPECT_EQ(NormaliseFlags({"bCompil+bEnvmap"}).key, NormaliseFlags({"bEnvmap"}).key);
}

TEST(ShaderFlags, TheKeyEndsTheCacheNameInLowerCaseHexFollowedBy8d)
{
    const Normalised n = NormaliseFlags({"bEnvmap"});
    char expected[32];
    // The hex digits are not padded and "8d" is literal text: a key of 0x1F would give "x#1f8d#".
    std::snprintf(expected, sizeof expected, "x#%x8d#", n.key);
    EXPECT_EQ(n.cacheName, expected);
    // Nothing in the key: the digit 0 and then "8d#".
    EXPECT_EQ(NormaliseFlags({}, "", "").cacheName, "x#08d#");
}

TEST(ShaderFlags, FlagsThatWouldOverflowTheTextOrTheMacroTableAreRefused)
{
    std::vector<std::string> names;
    for (int i = 0; i < 31; ++i)
        names.push_back("f" + std::to_string(100 + i));
    // The pointers are taken only after the names are complete, since a growing vector would move
    // short strings and leave earlier pointers dangling.
    std::vector<const char*> flags;
    for (const std::string& n : names)
        flags.push_back(n.c_str());
    // 31 flags of four characters and a separator take just 155 characters, so it is their number
    // that is refused. 30 pass.
    EXPECT_EQ(NormaliseFlags(flags).status, ShaderFlagStatus::TooManyFlags);
    flags.pop_back();
    EXPECT_EQ(NormaliseFlags(flags).status, ShaderFlagStatus::Ok);

    const std::string longFlag(193, 'a');
    // The long flag takes 194 characters with its separator and passes alone; the three of "bB#"
    // bring it to 197, which is too many.
    EXPECT_EQ(NormaliseFlags({longFlag.c_str(), "bB"}).status, ShaderFlagStatus::TextTooLong);
    EXPECT_EQ(NormaliseFlags({longFlag.c_str()}).status, ShaderFlagStatus::Ok);
    const std::string tooLong(256, 'b');
    EXPECT_EQ(NormaliseFlags({tooLong.c_str(), "-x"}).status, ShaderFlagStatus::TokenTooLong);
}

TEST(ShaderDeclarations, OneVariantIsOneRecordAndCacheNamesFollowTheirPattern)
{
    ShaderRegistry registry;
    const ShaderTarget target;
    PShaderDecl_Z* a = registry.DeclarePixelShader(target, "mesh.phl", "ph_base", std::vector<const char*>{"bEnvmap+bSpecular"});
    // The same two flags in two strings and in the other order: the lookup goes by the normalised
    // variant and so returns the first record.
    PShaderDecl_Z* b = registry.DeclarePixelShader(target, "mesh.phl", "ph_base", std::vector<const char*>{"bSpecular", "bEnvmap"});
    VShaderDecl_Z* v = registry.DeclareVertexShader(target, "sub/mesh.vhl", "vh_base", {});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(registry.PixelCount(), 1u);
    char expected[64];
    std::snprintf(expected, sizeof expected, "mesh#ph_base#%x8d#.psc", a->variantKey);
    EXPECT_STREQ(a->cacheName, expected);
    ASSERT_NE(v, nullptr);
    // The folder and the extension of the source are left out of the cache name, so "sub/mesh.vhl"
    // contributes only "mesh".
    std::snprintf(expected, sizeof expected, "mesh#vh_base#%x8d#.vsc", v->variantKey);
    EXPECT_STREQ(v->cacheName, expected);
    EXPECT_FALSE(a->IsLoaded() || a->failed);
    // Once the builder has emptied the tables, the same variant makes a new record.
    registry.ClearDeclarationTables();
    EXPECT_NE(registry.DeclarePixelShader(target, "mesh.phl", "ph_base", std::vector<const char*>{"bEnvmap+bSpecular"}), a);
    // The count rises to 2 because only the lookup was emptied; the first record stays in the
    // registry.
    EXPECT_EQ(registry.PixelCount(), 2u);
}

TEST(ShaderDeclarations, NamesThatDoNotFitTheirFieldsAreRefused)
{
    ShaderRegistry registry;
    const ShaderTarget target;
    std::vector<std::string> names;
    for (int i = 0; i < 31; ++i)
        names.push_back("f" + std::to_string(100 + i));
    std::vector<const char*> tooMany;
    for (const std::string& n : names)
        tooMany.push_back(n.c_str());
    // This source name has 20 characters and the entry point below has 24, one too many each: the
    // zero needs a place as well. The last declaration, with 19 and 23, just fits.
    EXPECT_EQ(registry.DeclarePixelShader(target, "a_source_name_20.phl", "ph", {}), nullptr);
    EXPECT_EQ(registry.DeclarePixelShader(target, "mesh.phl", "an_entry_point_of_24_chr", {}), nullptr);
    EXPECT_EQ(registry.DeclarePixelShader(target, "../mesh.phl", "ph", {}), nullptr);
    EXPECT_EQ(registry.DeclarePixelShader(target, "mesh.phl", "ph", tooMany), nullptr);
    // A refused declaration leaves no record behind.
    EXPECT_EQ(registry.PixelCount(), 0u);
    EXPECT_NE(registry.DeclarePixelShader(target, "source_name_19c.phl", "an_entry_point_of_23_ch", {}), nullptr);
}

TEST(ShaderDeclarations, RecordsNeverMoveAcrossPages)
{
    ShaderRegistry registry;
    const ShaderTarget target;
    std::vector<VShaderDecl_Z*> records;
    for (int i = 0; i < 200; ++i) {
        const std::string flag = "f" + std::to_string(i);
        const std::vector<const char*> flags{flag.c_str()};
        records.push_back(registry.DeclareVertexShader(target, "mesh.vhl", "vh", flags));
    }
    // The addresses are compared only after the 200 declarations, so a store that moved its
    // records while growing would fail here.
    for (uint32_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(&registry.VertexAt(i), records[i]);
    registry.ReleaseAll();
    EXPECT_EQ(registry.VertexCount(), 0u);
    // After a release the first slot is used again at the same address, so pointers from before it
    // now refer to a different program. Its old flag text "f0#" has to be gone.
    EXPECT_EQ(registry.DeclareVertexShader(target, "mesh.vhl", "vh", {}), records[0]);
    EXPECT_EQ(records[0]->flagText[0], '\0');
}

TEST(ShaderDeclarations, CompileOptionsFollowTheStageAndTheFlagText)
{
    // A pixel program gets the bit 0x20 unless its flag text holds bNoPartialPrecision; a vertex
    // program goes without it even with no flags.
    EXPECT_EQ(ShaderCompileOptions(host::GfxProgramStage::Pixel, "bEnvmap#"), 0x10020u);
    EXPECT_EQ(ShaderCompileOptions(host::GfxProgramStage::Pixel, "bEnvmap#bNoPartialPrecision#"), 0x10000u);
    EXPECT_EQ(ShaderCompileOptions(host::GfxProgramStage::Vertex, ""), 0x10000u);
}
