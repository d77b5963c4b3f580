#include "tools/physics/PhysCheck.h"

#include <gtest/gtest.h>

namespace {

struct CheckRun {
    int code = -1;
    std::string out;
    std::string error;
};

CheckRun Check(const std::vector<std::string>& words)
{
    CheckRun run;
    run.code = RunPhysCheck(words, run.out, run.error);
    return run;
}

} // namespace

TEST(PhysCheck, PrintsOneResultPerLine)
{
    struct Case { std::vector<std::string> words; const char* out; };
    const Case cases[] = {
        {{"corners", "0", "0", "0", "1", "2", "3", "0"},
         "1 2 3\n1 2 -3\n-1 2 -3\n-1 2 3\n1 -2 3\n1 -2 -3\n-1 -2 -3\n-1 -2 3\n"},
        {{"corners", "5", "0", "0", "1", "1", "2", "90"}, "7 1 -1\n3 1 -1\n3 1 1\n7 1 1\n7 -1 -1\n3 -1 -1\n3 -1 1\n7 -1 1\n"},
        {{"cross", "0", "0", "2", "0", "1", "0", "1", "1"}, "true\n"},
        {{"cross", "0", "0", "1", "0", "2", "0", "3", "0"}, "false\n"},
        {{"intersect", "0", "0", "2", "0", "1", "-1", "1", "1"}, "true 1 0\n"},
        {{"intersect", "0", "0", "4", "0", "-2", "0", "3", "0"}, "true 0 0\n"},
        {{"intersect", "0", "0", "2", "0", "3", "-1", "3", "1"}, "false\n"},
        {{"merge", "0", "0", "0", "1", "10", "0", "0", "1"}, "5 0 0 6\n"},
        {{"upright", "3", "4", "5"}, "1 0 0\n0 1 0\n0 0 1\n3 4 5\n0.05 0.05 0.05\n1.73205e-06\n"},
        {{"upright", "0", "0", "0", "4", "2", "1", "4", "0", "0", "0", "0", "1"}, "1 0 0\n0 1 0\n0 0 1\n2 1 0.5\n2 1 0.500001\n2.29129\n"},
        {{"upright", "0", "0", "0", "4", "2", "1"},          // a diagonal footprint: the 10° trial is smallest
         "0.984808 0 0.173648\n0 1 0\n-0.173648 0 0.984808\n2 1 0.5\n2.05644 1 0.145109\n2.29129\n"},
        {{"outline", "0", "5", "0", "1", "0.5", "2", "0"}, "1 2\n1 -2\n-1 -2\n-1 2\n"},
        {{"outline", "0", "0", "0", "0", "1", "1", "0", "0", "0", "5", "0", "1", "1", "0"}, "false\n"},
        {{"sphere-box", "0", "0", "0", "1", "2", "3", "0", "3", "0", "0", "2"}, "true\n"},
        {{"sphere-box", "0", "0", "0", "1", "2", "3", "0", "3.01", "0", "0", "2"}, "false\n"},
        {{"segment-box", "0", "0", "0", "1", "1", "1", "0", "5", "0", "0", "1", "0", "0"}, "true\n"},
        {{"segment-box", "0", "0", "0", "1", "1", "1", "0", "-5", "2", "0", "5", "2", "0"}, "false\n"},
        {{"box-box", "0", "0", "0", "1", "1", "1", "0", "2.3", "0", "0", "1", "1", "1", "45"}, "true\n"},
        {{"box-box", "0", "0", "0", "1", "1", "1", "0", "2.01", "0", "0", "1", "1", "1", "0"}, "false\n"},
        {{"bits", "40", "0-39", "next", "0", "0", "next", "0", "1", "count", "upto", "-1", "clear", "70", "5",
          "prev", "100"},
         "-1\n0\n40\n0\n5\n4\n"},
        {{"bits", "64", "32", "next", "33", "1", "next", "32", "1", "next", "32", "0"}, "-1\n32\n33\n"},
        {{"bits", "0", "-", "next", "0", "1", "prev", "5"}, "-1\n-1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + c.words[1]);
        const CheckRun run = Check(c.words);
        EXPECT_EQ(run.code, kPhysCheckOk);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.error, "");
    }
}

TEST(PhysCheck, AnswersRaySweepAndContactQueries)
{
    // A unit cube at the origin, a unit square floor facing +y and the right triangle whose
    // front faces -y.
    const std::vector<std::string> cube = {"0", "0", "0", "1", "1", "1", "0"};
    const auto with = [](std::vector<std::string> words, const std::vector<std::string>& tail) {
        words.insert(words.end(), tail.begin(), tail.end());
        return words;
    };
    struct Case { std::vector<std::string> words; const char* out; };
    const Case cases[] = {
        {{"ray-sphere", "-5", "1", "0", "5", "1", "0", "0", "0", "0", "1"}, "5 0 1 0 0 1 0\n"},
        {{"ray-sphere", "0.2", "0", "0", "5", "0", "0", "0", "0", "0", "1"}, "false\n"},
        {{"ray-triangle", "0.2", "3", "0.2", "0.2", "-3", "0.2", "0", "0", "0", "0", "0", "1", "1", "0", "0"},
         "3 0.2 0 0.2 0 1 0\n"},
        {with({"ray-box", "0", "0", "0", "5", "0", "0"}, cube), "1 1 0 0 -1 0 0\n"},
        {{"ray-wall", "1", "3", "-3", "1", "3", "3", "0", "0", "0", "2", "0", "0"}, "3 1 3 0 0 0 -1\n"},
        {{"sweep-sphere", "-0.5", "0", "0", "5", "0", "0", "0.5", "0", "0", "0", "1"}, "0 -0.5 0 0 -1 0 0\n"},
        {{"sweep-sphere", "0.5", "0", "0", "5", "0", "0", "0.5", "0", "0", "0", "1"}, "false\n"},
        {{"sweep-point", "-4", "0", "0", "4", "0", "0", "0.5", "0", "0", "0"}, "3.5 -0.5 0 0 -1 0 0\n"},
        {{"sweep-edge", "5", "0", "0", "-5", "0", "0", "0.5", "0", "0", "-1", "0", "0", "1"}, "4.5 0.5 0 0 1 0 0\n"},
        {{"sweep-quad", "0.5", "2", "0.5", "0.5", "-3", "0.5", "0.5", "0", "0", "0", "0", "0", "1", "1", "0", "1",
          "1", "0", "0"},
         "1.5 0.5 0.5 0.5 0 1 0\n"},
        {{"sweep-quad", "0.5", "2", "0.5", "0.5", "7", "0.5", "0.5", "0", "0", "0", "0", "0", "1", "1", "0", "1",
          "1", "0", "0"},
         "false\n"},
        {with({"sweep-box", "5", "0", "0", "-5", "0", "0", "0.5"}, cube), "3.5 1.5 0 0 1 0 0\n"},
        {{"sweep-triangle", "0.2", "2", "0.5", "0.2", "-3", "0.5", "0.5", "0", "0", "0", "0", "0", "1", "1", "0",
          "1"},
         "1.5 0.2 0.5 0.5 0 1 0\n"},
        {{"sweep-strip", "0.5", "5", "-2", "0.5", "5", "3", "0.5", "0", "0", "0", "1", "0", "0", "0", "1", "0"},
         "1.5 0.5 5 -0.5 0 0 -1\nbase 1 0 0 0 0 0\n"},
        {{"triangle", "0", "0", "0", "1", "0", "0", "0", "0", "1"},
         "0 -1 0\n0\n0.333333 0 0.333333\n0.745356\n1 0 1\n1\n2\n1\n0\n"},
        {{"triangle", "0", "0", "0", "1", "1", "1", "3", "3", "3"}, "0 0 0\n0\n1.33333 1.33333 1.33333\n2.88675\n3 9 27\n0\n12\n0\n1\n"},
        {{"contact-triangle", "0", "0", "0", "1", "0", "0", "0", "0", "1", "0.25", "-0.5", "0.25", "1"},
         "0.5 0.25 0.5 0.25 0 -1 0\n"},
        {{"contact-sphere", "3", "0", "0", "1.5", "0", "0", "0", "2"}, "1 2 0 0 1 0 0\n"},
        {{"contact-sphere", "0", "0", "0", "1", "0", "0", "0", "2"}, "false\n"},
        {with({"contact-box", "0.9", "0", "0", "0.5"}, cube), "0.6 0.35 0 0 1 0 0\n"},
        {with({"contact-box", "0", "0", "0", "0.5"}, cube), "1.5 -1 0 0 1 0 0\n"},
        {{"contact-wall", "1", "1", "0.5", "1", "0", "0", "0", "2", "0", "0"}, "0.5 1 1 0 0 0 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + c.words[1]);
        const CheckRun run = Check(c.words);
        EXPECT_EQ(run.code, kPhysCheckOk);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.error, "");
    }
}

TEST(PhysCheck, PatchPointOfAControlNetGivenAsText)
{
    // The flat lattice (c, 0, r): its grid points lie on the lattice too.
    std::vector<std::string> words = {"patch-point", "1", "1"};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int value : {c, 0, r})
                words.push_back(std::to_string(value));
    EXPECT_EQ(Check(words).out, "2.9999 0 2.9999\n");
    words[1] = "0.5";
    words[2] = "0.25";
    EXPECT_EQ(Check(words).out, "1.5 0 0.75\n");
    words[1] = "0";
    words[2] = "0";
    EXPECT_EQ(Check(words).out, "0 0 0\n");
}

TEST(PhysCheck, RefusesBadLinesWithOneMessage)
{
    struct Case { std::vector<std::string> words; const char* error; };
    const Case cases[] = {
        {{"corners", "0", "0", "0", "1", "2", "abc", "0"}, ">? physcheck corners: \"abc\" is not a number (argument 6)\n"},
        {{"merge", "1", "2", "3", "nan", "0", "0", "0", "1"}, ">? physcheck merge: \"nan\" is not a number (argument 4)\n"},
        {{"merge", "1", "2", "3", "1e40", "0", "0", "0", "1"},
         ">? physcheck merge: \"1e40\" is not a number (argument 4)\n"},
        {{"cross", "0", "0", "1,5", "0", "0", "0", "1", "1"}, ">? physcheck cross: \"1,5\" is not a number (argument 3)\n"},
        {{"cross", "1", "2", "3"}, ">? physcheck cross: missing argument 4\n"},
        {{"cross", "0", "0", "1", "0", "0", "0", "1", "1", "9"}, ">? physcheck cross: unexpected \"9\" (argument 9)\n"},
        {{"upright", "1", "2"}, ">? physcheck upright: upright takes 1 to 16 points (x y z each)\n"},
        {{"outline"}, ">? physcheck outline: outline takes one or more boxes (cx cy cz ex ey ez yaw each)\n"},
        {{"bits", "-1", "-"}, ">? physcheck bits: a bit array holds 0 to 1048576 bits, not -1\n"},
        {{"bits", "2.5", "-"}, ">? physcheck bits: \"2.5\" is not a whole number (argument 1)\n"},
        {{"bits", "8", "3-9"}, ">? physcheck bits: bits 3-9 lie outside the 8-bit array\n"},
        {{"bits", "8", "3-x"}, ">? physcheck bits: bad bit list \"3-x\": \"x\" is not a whole number (argument 2)\n"},
        {{"bits", "8", "-", "next", "0", "2"}, ">? physcheck bits: next looks for 0 or 1, not 2\n"},
        {{"bits", "8", "-", "find"}, ">? physcheck bits: unknown bit query \"find\" (next, prev, upto, count, clear)\n"},
        {{"sweep-quad", "0", "1", "0", "0", "-1", "0", "0.5", "0", "0", "0"},
         ">? physcheck sweep-quad: missing argument 11\n"},
        {{"patch-point", "0.5", "0.5", "1", "2", "3"},
         ">? physcheck patch-point: patch-point takes U V and 16 control points (48 numbers), not 3 numbers after U V\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const CheckRun run = Check(c.words);
        EXPECT_EQ(run.code, kPhysCheckBadLine);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.error, c.error);
    }

    const CheckRun unknown = Check({"bogus"});
    EXPECT_EQ(unknown.code, kPhysCheckBadLine);
    EXPECT_EQ(unknown.error, std::string(">? physcheck: unknown command \"bogus\"\n") + PhysCheckUsage());
    EXPECT_EQ(Check({}).code, kPhysCheckBadLine);
}

TEST(PhysCheck, AnswersTheContactClippersAndTheFrictionLaw)
{
    struct Case { std::vector<std::string> words; const char* out; };
    const Case cases[] = {
        {{"boxbox", "0", "0", "0", "1", "1", "1", "0", "0", "0", "2.002", "0", "0", "1", "1", "1", "0", "0", "0"}, "0\n"},
        {{"boxbox", "0", "0", "0", "1", "1", "1", "0", "0", "0", "2.0005", "0", "0", "1", "1", "1", "0", "0", "0", "test"},
         "true\n"},
        {{"boxbox", "0", "-1", "0", "5", "1", "5", "0", "0", "0", "0", "0.25", "0", "0.5", "0.5", "0.5", "0", "0", "0"},
         "4\n0 1 0\n-0.5 -0.25 -0.5 0.25\n-0.5 -0.25 0.5 0.25\n0.5 -0.25 0.5 0.25\n0.5 -0.25 -0.5 0.25\n"},
        {{"boxtri", "0", "0.25", "0", "0.5", "0.5", "0.5", "0", "0", "0", "-8", "0", "-8", "-8", "0", "24", "24", "0", "-8"},
         "4\n0 -1 0\n0.5 -0.25 -0.5 0.25\n-0.5 -0.25 -0.5 0.25\n-0.5 -0.25 0.5 0.25\n0.5 -0.25 0.5 0.25\n"},
        {{"boxtri", "0", "3", "0", "0.5", "0.5", "0.5", "0", "0", "0", "-8", "0", "-8", "-8", "0", "24", "24", "0", "-8", "test"},
         "false\n"},
        {{"friction", "1", "0.5", "0.8", "2", "0", "0", "0", "0", "1", "10"}, "2 0.2 1.5 0.133333\n"},
        {{"vortex", "0", "0", "0", "10", "30000", "5", "0", "0", "1"}, "-6000 4500 7500\n"},
        {{"vortex", "0", "0", "0", "10", "30000", "11", "0", "0", "1"}, "none\n"},
        {{"water", "3", "0", "7", "0", "0"}, "3.01875\n"},
    };
    for (const Case& c : cases) {
        const CheckRun run = Check(c.words);
        EXPECT_EQ(run.code, kPhysCheckOk) << c.words[0] << ": " << run.error;
        EXPECT_EQ(run.out, c.out) << c.words[0];
    }
    const CheckRun bad = Check({"friction", "1", "0", "0", "0", "0", "0", "0", "0", "1", "0"});
    EXPECT_EQ(bad.code, kPhysCheckBadLine);
    EXPECT_NE(bad.error.find(">? physcheck friction"), std::string::npos);
    EXPECT_EQ(Check({"vortex", "0", "0", "0", "0", "30000", "5", "0", "0", "1"}).code, kPhysCheckBadLine);
    EXPECT_EQ(Check({"boxbox", "0", "0", "0", "1", "1", "1", "0", "0", "0", "1", "0", "0", "1", "1", "1", "0", "0", "0", "maybe"}).code,
              kPhysCheckBadLine);
}
