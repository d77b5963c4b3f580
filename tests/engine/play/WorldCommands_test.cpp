/*
 * Runs the world reference commands as typed lines and checks their answer and their effect on the
 * fixture's world. LoadWorldRefS puts the texts of the references into the console interpreter's
 * queue, so its test must call Update on the interpreter before it compares gRecorded. That list
 * is global and is cleared for each test.
 */
#include "engine/play/WorldCommands.h"

#include "engine/scene/ConsoleInterp_Z.h"
#include "tests/engine/play/WorldRefFixture.h"
#include "tests/support/TestConsole.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> gRecorded;

// Records the words of every line it runs, joined by one space.
bool CmdRecord()
{
    gRecorded.push_back(TestConsole::CurrentLine());
    return true;
}

class WorldCommandsTest : public WorldRefFixture {
protected:
    WorldCommandsTest()
    {
        classes->RegisterClass("Manipulator_Z", "ConsoleInterp_Z", &Construct<ConsoleInterp_Z>);
        RegisterWorldCommands(*console);
        console->RegisterCommand("Record", &*console, &CmdRecord);
        gRecorded.clear();
    }
    // The interpreter is released here, before the members and the base fixture are torn down.
    ~WorldCommandsTest() override { ReleaseConsoleInterp(); }

    TestConsole console;
};

TEST_F(WorldCommandsTest, LoadWorldRefInsertsTheReferenceAtTheNodeThatCarriesIt)
{
    EXPECT_FALSE(console.Run("LoadWorldRef NOTHING"));
    EXPECT_FALSE(console.Run("LoadWorldRef P1"));       // a node, not a reference
    EXPECT_FALSE(console.Run("LoadWorldRef REF extra"));
    EXPECT_TRUE(console.Run("LoadWorldRef REF"));
    EXPECT_EQ(piece->parent, refNode);
    EXPECT_NE(AgentOfNode(*p2), nullptr);

    // A reference that no world carries is refused.
    LoadReference("LOOSE", Content("PIECE", ""));
    EXPECT_FALSE(console.Run("LoadWorldRef LOOSE"));
}

TEST_F(WorldCommandsTest, RemoveWorldRefSRemovesTheInsertedReferences)
{
    reference->flags |= WorldRef_Z::kFlagRemovable;
    // Nothing is inserted yet, and the command still answers true.
    EXPECT_TRUE(console.Run("RemoveWorldRefS"));
    ASSERT_TRUE(console.Run("LoadWorldRef REF"));
    EXPECT_TRUE(console.Run("RemoveWorldRefS"));
    EXPECT_EQ(piece->parent, nullptr);
    EXPECT_EQ(p1->worldIndex, Node_Z::kNoWorld);
}

TEST_F(WorldCommandsTest, LoadWorldRefSQueuesEveryPieceOfTheTextsAsALineNeverAFormat)
{
    // The blank pieces between semicolons are dropped, which leaves three lines here and REF's
    // one: 4 in the queue. The % signs come through unchanged, as the text is not used as a
    // format, while the brackets of [x] are gone from the recorded words.
    LoadReference("CUES", Content("PIECE", "Record 100%s%n%d;Record two; ;;Record [x]"));
    EXPECT_TRUE(console.Run("LoadWorldRefS"));
    ConsoleInterp_Z& interp = GetConsoleInterp();
    // REF's own text is one line too.
    EXPECT_EQ(interp.GetInterpState(), 4);
    for (int i = 0; i < 4; ++i)
        interp.Update(0.02f);
    const std::vector<std::string> expected = {"Record 100%s%n%d", "Record two", "Record x"};
    EXPECT_EQ(gRecorded, expected);
}

TEST_F(WorldCommandsTest, RemoveWorldOfAnUnknownNameAnswersTrue)
{
    // An unknown name is no error, but a missing name is.
    EXPECT_TRUE(console.Run("RemoveWorld NOWHERE"));
    EXPECT_FALSE(console.Run("RemoveWorld"));
    EXPECT_EQ(worlds.GetLiveCount(), 1);
}

} // namespace
