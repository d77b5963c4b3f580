/*
 * Feeds small in-memory sources to the shader preprocessor and compares its text, file list,
 * result code and error message exactly. ShaderSources stands in for the disk: its map holds the
 * files, and the loader it hands out looks names up there. The tests cover successful expansion,
 * the kinds of refusal, and the limit on include depth.
 */
#include "platform/host/gfx/GfxShaderPreprocessor.h"

#include <gtest/gtest.h>

#include <map>

using namespace host;

namespace {

// Holds the source files by name. The loader captures this object by pointer, so the object must
// outlive the loader; the map may still change after the loader is made.
class ShaderSources {
public:
    std::map<std::string, std::string> files;

    GfxShaderPreprocessor::Loader Loader()
    {
        return [this](const std::string& name, std::string& text) {
            auto it = files.find(name);
            // Returning false is how the loader reports an unknown name, which Run turns into
            // NotAvailable.
            if (it == files.end())
                return false;
            text = it->second;
            return true;
        };
    }
};

TEST(GfxShaderPreprocessor, DefinesFlagsAndExpandsNestedIncludes)
{
    ShaderSources s;
    s.files["main.ps"] = "a\n#include \"lib.h\"\nb\n  #include <lib.h>\nc";
    s.files["lib.h"] = "#include \"inner.h\"\nlib\n";
    s.files["inner.h"] = "inner\n";
    const std::string flags[] = {"bEnvmap", "_PC"};
    GfxShaderPreprocessor::Output out;
    ASSERT_EQ(GfxShaderPreprocessor::Run("main.ps", flags, s.Loader(), out), GfxResult::Ok) << out.error;
    EXPECT_EQ(out.text, "#define bEnvmap true\n#define _PC true\n"
                        "#line 1 0\na\n"
                        "#line 1 1\n#line 1 2\ninner\n#line 2 1\nlib\n#line 3 0\nb\n"
                        "#line 1 1\n#line 1 2\ninner\n#line 2 1\nlib\n#line 5 0\nc\n");
    // lib.h is expanded twice but listed once, so its second expansion uses index 1 again.
    EXPECT_EQ(out.files, (std::vector<std::string>{"main.ps", "lib.h", "inner.h"}));
}

TEST(GfxShaderPreprocessor, RefusesBadInputWithAReason)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        std::string flag;
        GfxResult result;
        const char* error;
    };
    // Load failures give NotAvailable, bad directives and cycles give CompileError, and bad flags
    // give InvalidCall. Cases not about flags pass the valid flag "f", so that the flag check
    // cannot hide the error they are after.
    const Case cases[] = {
        {"cycle", {{"main.ps", "#include \"a.h\"\n"}, {"a.h", "#include \"b.h\"\n"}, {"b.h", "#include \"a.h\"\n"}},
         "f", GfxResult::CompileError, "include cycle: main.ps -> a.h -> b.h -> a.h"},
        {"self include", {{"main.ps", "#include \"main.ps\"\n"}}, "f", GfxResult::CompileError,
         "include cycle: main.ps -> main.ps"},
        {"missing include", {{"main.ps", "#include \"gone.h\"\n"}}, "f", GfxResult::NotAvailable, "cannot read gone.h"},
        {"missing source", {}, "f", GfxResult::NotAvailable, "cannot read main.ps"},
        {"empty name", {{"main.ps", "x\n#include \"\"\n"}}, "f", GfxResult::CompileError,
         "main.ps:2: malformed #include"},
        {"no name", {{"main.ps", "#include x\n"}}, "f", GfxResult::CompileError, "main.ps:1: malformed #include"},
        {"blank between # and include", {{"main.ps", "x\n  # include \"a.h\"\n"}, {"a.h", ""}}, "f",
         GfxResult::CompileError, "main.ps:2: malformed #include"},
        {"flag with blank", {{"main.ps", ""}}, "b Tint", GfxResult::InvalidCall, "flag is not an identifier: b Tint"},
        {"flag with digit first", {{"main.ps", ""}}, "1x", GfxResult::InvalidCall, "flag is not an identifier: 1x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShaderSources s;
        s.files = c.files;
        const std::string flags[] = {c.flag};
        GfxShaderPreprocessor::Output out;
        EXPECT_EQ(GfxShaderPreprocessor::Run("main.ps", flags, s.Loader(), out), c.result);
        EXPECT_EQ(out.error, c.error);
        // A refusal must leave no partial text behind, even when lines before the bad directive
        // were fine.
        EXPECT_TRUE(out.text.empty());
    }
}

TEST(GfxShaderPreprocessor, StopsIncludesNestedPastTheLimit)
{
    ShaderSources s;
    // Builds a chain in which f0 includes f1, f1 includes f2 and so on. The names all differ, so
    // the depth limit is hit and not the cycle check.
    for (uint32_t i = 0; i < GfxShaderPreprocessor::kMaxDepth + 1; ++i) {
        std::string line = "#include \"f";
        line.append(std::to_string(i + 1)).append("\"\n");
        s.files[std::string(1, 'f').append(std::to_string(i))] = line;
    }
    GfxShaderPreprocessor::Output out;
    EXPECT_EQ(GfxShaderPreprocessor::Run("f0", {}, s.Loader(), out), GfxResult::CompileError);
    // The expected name is written out, so a change to kMaxDepth needs a change here as well.
    EXPECT_EQ(out.error, "includes nested too deep at f32");
}

} // namespace
