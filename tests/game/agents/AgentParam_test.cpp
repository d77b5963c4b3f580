/*
 * Checks how a line of parameter text is split into words and how GetAgentParam finds a keyword in
 * such text. The split tests call SplitParamLine directly; the lookup tests go through Ask to the
 * overload that takes two UserDefine_Z texts, the agent's own and its object's. The last test
 * builds real engine objects and shows which links of a node lead to those two texts. Buffers
 * start with a known filling, so a value that was not written can be told from one written as
 * empty.
 */
#include "game/agents/AgentParam.h"

#include "engine/scene/UserDefine_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

/// Three value buffers, pre-filled so that untouched ones show.
struct Values {
    // No size is passed to GetAgentParam, so each buffer has the length of a split word,
    // terminator included.
    char v1[kParamWordBytes] = "untouched";
    char v2[kParamWordBytes] = "untouched";
    char v3[kParamWordBytes] = "untouched";
};

bool Ask(UserDefine_Z* own, UserDefine_Z* object, const char* keyword, Values& out, int32_t occurrence = -1)
{
    return GetAgentParam(own, object, keyword, out.v1, occurrence, out.v2, out.v3);
}

TEST(AgentParamSplit, WordsAreSeparatedBySpacesAndTabsOnly)
{
    struct Case {
        const char* line;
        const char* words[kParamWordCount];
    };
    // Words past the fifth are dropped, as 5 and 6 in the third row, and unused slots become empty
    // strings. Only the line feed ends a line: in the fourth row NEXT is not read, while the
    // carriage return counts as part of the word "1\r".
    const Case cases[] = {
        {"SPEED 12.5", {"SPEED", "12.5", "", "", ""}},
        {"  KEY\tA  B", {"KEY", "A", "B", "", ""}},
        {"K 1 2 3 4 5 6", {"K", "1", "2", "3", "4"}},
        {"K 1\r\nNEXT 2", {"K", "1\r", "", "", ""}},
        {"K\t\t", {"K", "", "", "", ""}},
        {"", {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParamLine line;
        SplitParamLine(c.line, line);
        for (int i = 0; i < kParamWordCount; ++i)
            EXPECT_STREQ(line.words[i], c.words[i]) << i;
    }
}

TEST(AgentParamSplit, LongWordIsCutToItsBuffer)
{
    const std::string longWord(100, 'x');
    ParamLine line;
    // Filling the struct with non-zero bytes proves that the split terminates each word itself and
    // empties the unused ones, instead of relying on a zeroed struct.
    std::memset(&line, 0x7F, sizeof(line));
    SplitParamLine("K " + longWord + " NEXT", line);
    EXPECT_EQ(std::string(line.words[1]), std::string(kParamWordBytes - 1, 'x'));
    // The rest of the 100 characters is skipped up to the next separator; it does not spill over
    // into the following word.
    EXPECT_STREQ(line.words[2], "NEXT");
    EXPECT_STREQ(line.words[3], "");
}

TEST(AgentParamLookup, AnswersNamesNumbersAndMissingEntries)
{
    UserDefine_Z own;
    // The text mixes line endings, a line of blanks and leading tabs, none of which may hide the
    // entries that follow.
    own.SetText("SPEED 12.5\r\n"
                "  \r\n"
                "\t  GRAVITY\t-9.8  1 extra\r\n"
                "NB 1 2 3 4 5 6\n"
                "DELAY first\n"
                "delay second\n");
    Values speed;
    EXPECT_TRUE(Ask(&own, nullptr, "speed", speed));
    EXPECT_STREQ(speed.v1, "12.5\r");           // the carriage return stays on the last word
    EXPECT_STREQ(speed.v2, "");
    EXPECT_STREQ(speed.v3, "");

    Values gravity;
    EXPECT_TRUE(Ask(&own, nullptr, "GRAVITY", gravity));
    EXPECT_STREQ(gravity.v1, "-9.8");
    EXPECT_STREQ(gravity.v2, "1");
    EXPECT_STREQ(gravity.v3, "extra\r");

    // Six values are given, but only the first three have an output buffer.
    Values seven;
    EXPECT_TRUE(Ask(&own, nullptr, "NB", seven));
    EXPECT_STREQ(seven.v1, "1");
    EXPECT_STREQ(seven.v3, "3");

    struct Occurrence {
        int32_t asked;
        bool found;
        const char* value;
    };
    // Occurrences count from 0 and ignore case, so "Delay" matches DELAY as number 0 and delay as
    // number 1. Asking for -1 gives the first match, and number 2 fails without writing to the
    // buffers.
    for (const Occurrence o : {Occurrence{-1, true, "first"}, Occurrence{0, true, "first"},
                               Occurrence{1, true, "second"}, Occurrence{2, false, "untouched"}}) {
        SCOPED_TRACE(o.asked);
        Values delay;
        EXPECT_EQ(Ask(&own, nullptr, "Delay", delay, o.asked), o.found);
        EXPECT_STREQ(delay.v1, o.value);
    }

    Values absent;
    // The whole word has to match: SPEED does not answer for SPEEDY. A null keyword is simply not
    // found.
    EXPECT_FALSE(Ask(&own, nullptr, "SPEEDY", absent));
    EXPECT_FALSE(Ask(&own, nullptr, nullptr, absent));
    EXPECT_STREQ(absent.v1, "untouched");
    EXPECT_TRUE(GetAgentParam(&own, nullptr, "NB", nullptr, -1, nullptr, nullptr));     // a flag keyword
}

TEST(AgentParamLookup, ObjectTextGivesTheFirstValueOnly)
{
    UserDefine_Z own;
    own.SetText("OTHER 1\nTIME 5 own");
    UserDefine_Z object;
    object.SetText("TIME 9 x y\nLIFETIME 3 4 5\nTIME 10 z");
    Values lifetime;
    EXPECT_TRUE(Ask(&own, &object, "LIFETIME", lifetime));
    // LIFETIME is only in the object's text, so v1 alone is written and the 4 and 5 are not handed
    // out.
    EXPECT_STREQ(lifetime.v1, "3");
    EXPECT_STREQ(lifetime.v2, "untouched");
    EXPECT_STREQ(lifetime.v3, "untouched");

    Values time;
    EXPECT_TRUE(Ask(&own, &object, "TIME", time));
    // Both texts have TIME, and the own text wins; its second value arrives, unlike one from the
    // object's text.
    EXPECT_STREQ(time.v2, "own");
    Values second;     // the own text has one TIME: the object's count starts again at 0
    EXPECT_TRUE(Ask(&own, &object, "TIME", second, 1));
    // Had the count carried on from the own text, occurrence 1 would have been "TIME 9".
    EXPECT_STREQ(second.v1, "10");
}

TEST(AgentParamLookup, NodeGivesItsOwnTextAndItsUserDefineObjectText)
{
    TestClassManager classes;
    Mat4x4Buffer_Z nodePool;
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    classes->RegisterClass(nullptr, "Node_Z", &Construct<Node_Z>);
    classes->RegisterClass(nullptr, "Object_Z", &Construct<Object_Z>);
    classes->RegisterClass(nullptr, "UserDefine_Z", &Construct<UserDefine_Z>);
    auto* node = classes.Get<Node_Z>(classes->NewObject(NameKeyOf("Node_Z"), 0));
    auto* object = classes.Get<Object_Z>(classes->NewObject(NameKeyOf("Object_Z"), 0));
    auto* ownText = classes.Get<UserDefine_Z>(classes->NewObject(NameKeyOf("UserDefine_Z"), 0));
    auto* objectText = classes.Get<UserDefine_Z>(classes->NewObject(NameKeyOf("UserDefine_Z"), 0));
    ownText->SetText("SPEED 3");
    objectText->SetText("FX smoke");
    object->datas = objectText->GetHandle();

    Values values;
    EXPECT_FALSE(GetAgentParam(nullptr, "SPEED", values.v1, -1, values.v2, values.v3));
    // A node with neither link set is a plain miss, just like the null node before it.
    EXPECT_FALSE(GetAgentParam(node, "SPEED", values.v1, -1, values.v2, values.v3));
    node->linkedObject = ownText;
    node->object = object;
    EXPECT_TRUE(GetAgentParam(node, "SPEED", values.v1, -1, values.v2, values.v3));
    EXPECT_STREQ(values.v1, "3");
    EXPECT_FALSE(GetAgentParam(node, "FX", values.v1, -1, nullptr, nullptr));     // type 0 carries no text
    object->type = 5;
    EXPECT_TRUE(GetAgentParam(node, "FX", values.v1, -1, nullptr, nullptr));
    EXPECT_STREQ(values.v1, "smoke");

    // Once the links are cut, CheckHandles has to leave nothing alive. Locals are destroyed in
    // reverse order, so a surviving node would outlast nodePool, which goes before classes.
    node->linkedObject = nullptr;
    node->object = nullptr;
    classes->CheckHandles();
    EXPECT_EQ(classes.LiveCount(), 0u);
}

} // namespace
