/*
 * Checks how UserFolders derives its four folders from environment variables and how it creates
 * them on disk. Both tests hand Resolve a lookup that reads the map gEnvironment instead of the
 * process environment, so the map has to be filled before Resolve is called.
 */
#include "platform/os/UserFolders.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

namespace {

std::map<std::string, std::string> gEnvironment;

const char* FakeEnvironment(const char* name)
{
    // An unset name gives null, as with getenv. A found one points into the map, so the pointer
    // lasts only until gEnvironment changes.
    const auto found = gEnvironment.find(name);
    return found == gEnvironment.end() ? nullptr : found->second.c_str();
}

} // namespace

TEST(UserFolders, FollowTheXdgRules)
{
    struct Case {
        std::map<std::string, std::string> environment;
        UserFolders expected;
    };
    // A base gets a slash if it lacks one, then the name: "/d/" gives "/d/ridgerun/". The runtime
    // base gets only the slash, and without a usable one the cache folder stands in.
    const Case cases[] = {
        {{{"HOME", "/home/u"}},
         {"/home/u/.config/ridgerun/", "/home/u/.local/share/ridgerun/", "/home/u/.cache/ridgerun/",
          "/home/u/.cache/ridgerun/"}},
        {{{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d/"}, {"XDG_CACHE_HOME", "/k"},
          {"XDG_RUNTIME_DIR", "/run/user/7"}},
         {"/c/ridgerun/", "/d/ridgerun/", "/k/ridgerun/", "/run/user/7/"}},
        // Relative bases are ignored, as the rules ask.
        {{{"HOME", "/h"}, {"XDG_CONFIG_HOME", "rel"}, {"XDG_RUNTIME_DIR", "run"}},
         {"/h/.config/ridgerun/", "/h/.local/share/ridgerun/", "/h/.cache/ridgerun/", "/h/.cache/ridgerun/"}},
        {{}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        gEnvironment = c.environment;
        const UserFolders folders = UserFolders::Resolve("ridgerun", &FakeEnvironment);
        EXPECT_EQ(folders.config, c.expected.config);
        EXPECT_EQ(folders.data, c.expected.data);
        EXPECT_EQ(folders.cache, c.expected.cache);
        EXPECT_EQ(folders.runtime, c.expected.runtime);
    }
}

TEST(UserFolders, CreateMakesTheFoldersWithTheirParents)
{
    TempFolder root;
    gEnvironment = {{"HOME", root / "home"}};
    const UserFolders folders = UserFolders::Resolve("ridgerun", &FakeEnvironment);
    // Create(true) leaves out the data folder, which appears only after Create(false).
    ASSERT_TRUE(folders.Create(true));
    EXPECT_TRUE(std::filesystem::is_directory(folders.config));
    EXPECT_TRUE(std::filesystem::is_directory(folders.cache));
    EXPECT_FALSE(std::filesystem::exists(folders.data));
    ASSERT_TRUE(folders.Create(false));
    EXPECT_TRUE(std::filesystem::is_directory(folders.data));

    // A file where a folder should be is a failure, not a folder.
    root.Write("file", "x");
    EXPECT_FALSE(UserFolders::MakeDirectory(root / "file"));
    EXPECT_FALSE(UserFolders::MakeDirectory(root / "file/below"));
}
