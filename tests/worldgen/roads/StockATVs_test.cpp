/*
 * Follows parks from their outlines to the roads laid from them. Outlines come from two generated
 * tracks or from SVG text; either way they are a list of points with split indices ending in -1,
 * and the splits decide how many roads one outline becomes. A park then turns and moves its
 * outline into the world. The file tests run the whole path from a park text to the road store, in
 * a temporary folder of their own.
 */
#include "worldgen/roads/StockATVs.h"

#include "RoadFixtures.h"
#include "worldgen/roads/ParkOutlines.h"
#include "worldgen/roads/SvgOutline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// A closed square of side 400 whose two small rectangles mark the corners (400, 0) and (0, 400),
// which are points 1 and 3 of the path.
constexpr const char* kSquareOutline =
    "<svg>\n<path d=\"M 0,0 L 400,0 L 400,400 L 0,400 z\" />\n"
    "<rect x=\"398\" y=\"2\" width=\"4\" height=\"4\" />\n"
    "<rect x=\"2\" y=\"398\" width=\"4\" height=\"4\" />\n</svg>\n";

class ParkFiles : public ::testing::Test {
protected:
    std::filesystem::path folder;
    StockRoads roads;

    void SetUp() override
    {
        // The folder carries the test's name, so tests of this fixture do not meet each other's
        // files.
        folder = std::filesystem::temp_directory_path() /
                 ("parks_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder / "tracks");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void Write(const std::string& name, const std::string& text)
    {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before an import reads it. Binary mode keeps the line ends as written.
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // Replaces parks.txt on each call but keeps adding to the same road store, so road counts add
    // up over several imports in one test. Returns the number of parks brought in.
    int32_t Import(const std::string& parkText)
    {
        Write("parks.txt", parkText);
        return StockATVs::ImportParkFile((folder / "parks.txt").string(), roads);
    }
};

bool BoxHolds(const AtvPark& park, const Vec2f& p)
{
    // Boxes are stored in units of 2.0, so they are doubled before being compared with world
    // coordinates.
    return p.x >= park.box[0] * 2.0f && p.x <= park.box[2] * 2.0f && p.y >= park.box[1] * 2.0f &&
           p.y <= park.box[3] * 2.0f;
}

} // namespace

TEST(StockATVs, DefaultParksHoldTheirRotatedTracksWithTheMargin)
{
    StockATVs parks;
    parks.SetUpDefaultParks();
    ASSERT_EQ(parks.GetNbItems(), 2);
    EXPECT_EQ(parks.Park(0).roadType, 13);
    EXPECT_EQ(parks.Park(1).roadType, 15);
    for (int32_t i = 0; i < 2; ++i) {
        const AtvPark& park = parks.Park(i);
        for (float sx : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                // A corner of the 200 by 300 track, pushed out by the margin of 60 while still
                // unturned. Turning comes after, so the box must hold the rotated rectangle with
                // its margin.
                Vec2f corner(sx * (100.0f + 60.0f), sz * (150.0f + 60.0f));
                TransformParkPoints(&corner, 1, park.angle, park.x, park.z);
                EXPECT_TRUE(BoxHolds(park, corner)) << i;
            }
        }
    }
    std::vector<int32_t> found;
    EXPECT_EQ(parks.ParksInRect(-50700.0f, -30800.0f, -50600.0f, -30700.0f, found), 1);
    EXPECT_EQ(found[0], 0);
    found.clear();
    EXPECT_EQ(parks.ParksInRect(0.0f, 0.0f, 10.0f, 10.0f, found), 0);
}

TEST(StockATVs, TheFigureTrackIsLaidWithItsStraightsAndCircles)
{
    const ParkOutline figure = MakeFigureTrack(200.0f, 300.0f);
    ASSERT_EQ(figure.splits.size(), 4u);
    EXPECT_EQ(figure.splits.back(), -1);
    const auto& p = figure.points;
    EXPECT_NEAR(p[0].x, -100.0f, 1e-3f);
    EXPECT_NEAR(p[0].y, -75.0f, 1e-3f);
    EXPECT_NEAR(p[1].x, -100.0f, 1e-3f);
    EXPECT_NEAR(p[1].y, 75.0f, 1e-3f);
    const auto topEnd = static_cast<size_t>(figure.splits[1]);
    // The left straight ends at (-100, 75), where the top circle starts: centre (-25, 75), radius
    // 75. Its far side is at x = -25 + 75 = 50, the line of the right straight.
    for (size_t i = 1; i <= topEnd; ++i)
        EXPECT_NEAR(std::hypot(p[i].x + 25.0f, p[i].y - 75.0f), 75.0f, 1e-2f) << i;
    const auto rightEnd = static_cast<size_t>(figure.splits[2]);
    EXPECT_NEAR(p[rightEnd].x, 50.0f, 1e-3f);
    EXPECT_NEAR(p[rightEnd].y, -75.0f, 1e-3f);
    // The right straight has a point 50 units before its end, so its last piece is shorter than
    // the whole side.
    EXPECT_NEAR(p[rightEnd - 1].x, 50.0f, 1e-3f);
    EXPECT_NEAR(p[rightEnd - 1].y, -25.0f, 1e-3f);
    for (size_t i = rightEnd; i < p.size(); ++i)
        EXPECT_NEAR(std::hypot(p[i].x + 25.0f, p[i].y + 75.0f), 75.0f, 1e-2f) << i;
    // Compared exactly: the last point must be the first one again, not merely near it, for the
    // track to close.
    EXPECT_EQ(p.back().x, p.front().x);
    EXPECT_EQ(p.back().y, p.front().y);

    StockATVs parks;
    parks.AddPark(0.0f, 13, 0.0f, 0.0f);
    StockRoads roads;
    // One park gives four roads, and each takes the park's type.
    EXPECT_EQ(parks.ConvertParksToRoads(roads), 4);
    for (int32_t i = 0; i < roads.GetNbItems(); ++i)
        EXPECT_EQ(roads.Road(i).Type(), 13);
}

TEST(StockATVs, TheOvalIsCutIntoItsFourSides)
{
    const ParkOutline oval = MakeOvalTrack(200.0f, 300.0f);
    StockRoads roads;
    EXPECT_EQ(AddOutlineRoads(oval.points, oval.splits, 15, roads), 4);
    EXPECT_NEAR(oval.points[1].x, 100.0f, 1e-3f);
    // The first side ends at half the width, 100, and at y = -50, which is half the length less
    // half the width: 150 - 100 = 50.
    EXPECT_NEAR(oval.points[1].y, -50.0f, 1e-3f);
}

TEST(SvgOutline, ReadsLinesCurvesAndMarkersAndRefusesWhatItDoesNotKnow)
{
    std::vector<Vec2f> points;
    std::vector<int32_t> splits;
    EXPECT_EQ(ParseSvgOutline(kSquareOutline, points, splits), 5);
    // The closing z adds the start again as a fifth point. The splits begin at 0, cut at the two
    // marked corners and end with -1, which makes three pieces.
    EXPECT_EQ(splits, (std::vector<int32_t>{0, 1, 3, -1}));

    // A curve adds its inner samples; the path may end on a lone quote.
    EXPECT_GT(ParseSvgOutline("<path d=\"M 0,0 C 100,0 200,100 300,300 L 0,300 \" </svg>", points, splits), 8);
    // Without markers the splits hold just the start and the end mark, so the outline stays in one
    // piece.
    EXPECT_EQ(splits, (std::vector<int32_t>{0, -1}));

    struct Case {
        const char* text;
        const char* why;
    };
    for (const Case& bad : {Case{"<path d=\"M 0,0 L 1,1 M 5,5 z\" </svg>", "a second move"},
                            Case{"<path d=\"M 0,0 Q 1,1 z\" </svg>", "an unknown token"},
                            Case{"<path d=\"M 0,0 L 1;1 z\" </svg>", "a malformed pair"},
                            Case{"<svg> </svg>", "no path"}}) {
        // The vectors still hold the curve's points when the first bad text is read, so the check
        // for empty shows that a failure clears them.
        EXPECT_EQ(ParseSvgOutline(bad.text, points, splits), -1) << bad.why;
        EXPECT_TRUE(points.empty()) << bad.why;
    }
    // The text is well formed and its 2100 points are the sole reason to refuse it; the 129
    // markers below test the other limit in the same way.
    std::string manyPoints = "<path d=\"M 0,0";
    for (int i = 1; i < 2100; ++i)
        manyPoints += " L " + std::to_string(i) + ",0";
    EXPECT_EQ(ParseSvgOutline(manyPoints + " z\" </svg>", points, splits), -1);
    std::string manyMarkers = "<path d=\"M 0,0 L 10,0 L 10,10 z\"";
    for (int i = 0; i < 129; ++i)
        manyMarkers += " <rect x=\"1\" y=\"1\" />";
    EXPECT_EQ(ParseSvgOutline(manyMarkers + " </svg>", points, splits), -1);
}

TEST_F(ParkFiles, AParkLineBringsItsOutlineInAsRoads)
{
    Write("tracks/square.svg", kSquareOutline);
    Write("plain.svg", "<path d=\"M 0,0 L 400,0 L 400,400 z\" </svg>");
    // A line gives the type, x, z, angle in degrees and outline file. The backslash in the first
    // name must still lead into the tracks folder.
    EXPECT_EQ(Import("VAV 13 1000 2000 90 tracks\\square.svg\nVAV 15 -1000 0 0 plain.svg\n"), 2);
    // Three markers' pieces for the square, one road for the outline without markers.
    ASSERT_EQ(roads.GetNbItems(), 4);
    EXPECT_EQ(roads.Road(0).Type(), 13);
    // Roads are added in the order of the lines, so 0 to 2 are the square's pieces and 3 belongs
    // to the second park.
    EXPECT_EQ(roads.Road(3).Type(), 15);
    const std::vector<Vec2f> first = TestRoadPoints(roads, 0);
    // Centred on the park and turned a quarter: (-200, -200) becomes (1200, 1800).
    EXPECT_NEAR(first.front().x, 1200.0f, 1.0f);
    EXPECT_NEAR(first.front().y, 1800.0f, 1.0f);
}

TEST_F(ParkFiles, AParkThatFailsStopsTheImportAndKeepsTheParksBeforeIt)
{
    Write("plain.svg", "<path d=\"M 0,0 L 400,0 L 400,400 z\" </svg>");
    Write("twomoves.svg", "<path d=\"M 0,0 L 400,0 M 400,400 z\" </svg>");
    // The third line repeats the good first one, so a count of 1 shows that the import stopped at
    // the second line and did not skip it.
    EXPECT_EQ(Import("VAV 13 0 0 0 plain.svg\nVAV 13 0 0 0 twomoves.svg\nVAV 13 0 0 0 plain.svg\n"), 1);
    EXPECT_EQ(roads.GetNbItems(), 1);
    // Names that climb out of the folder, start at a root or drive, or match no file bring in no
    // park.
    for (const char* name : {"../plain.svg", "..\\plain.svg", "/etc/passwd", "C:\\plain.svg", "missing.svg"})
        EXPECT_EQ(Import(std::string("VAV 13 0 0 0 ") + name + "\n"), 0) << name;
    EXPECT_EQ(Import("VAV 13 zero 0 0 plain.svg\n"), 0);
    // None of the failed imports above may leave a road behind, not even part of one.
    EXPECT_EQ(roads.GetNbItems(), 1);
    EXPECT_EQ(StockATVs::ImportParkFile((folder / "nothing.txt").string(), roads), 0);
}
