/*
 * Checks a recorder that writes vehicle poses to a text file at a fixed rate, and the pose record
 * it interpolates and prints. Start creates the file with its header, Advance takes one pose per
 * game frame and writes a line for each sample time that has passed, and Stop ends the writing.
 * The tests read the file while a capture is still running, so they rely on lines being readable
 * as soon as Advance returns. The last tests call the interpolation and the formatter directly,
 * without a file.
 */
#include "game/vehicles/PoseCapture.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The lines after the header, each checked to end in "\r\n".
std::vector<std::string> CaptureLines(const std::string& text)
{
    std::vector<std::string> lines;
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(text.rfind(kPoseCaptureHeader, 0), 0u);
    size_t at = std::string(kPoseCaptureHeader).size();
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "a partial line at the end";
        // The expectation above records a failure but does not leave the loop. Without this break,
        // npos + 2 would wrap round to 1 and the loop would never end.
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    // Extraction skips all white space, so the closing "\r\n" does not end up in the last word.
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

Quat AboutY(float radians)
{
    // A quaternion holds the sine and cosine of half the angle, here in the order x, y, z, w.
    return {0.0f, std::sin(radians * 0.5f), 0.0f, std::cos(radians * 0.5f)};
}

} // namespace

TEST(PoseCaptureTest, StartingWritesTheHeaderOverAnyOldFileAndARateOfZeroMeansThirty)
{
    const TempFolder folder;
    const std::string file = folder.Write("pose.txt", "old lines\r\n");
    PoseCapture capture;
    ASSERT_TRUE(capture.Start(file.c_str(), 0));
    EXPECT_EQ(capture.on, 1);
    EXPECT_EQ(capture.frame, 1);
    EXPECT_EQ(capture.rate, 30);
    EXPECT_FLOAT_EQ(capture.period, 1.0f / 30.0f);
    const std::string text = TempFolder::Read(file);
    EXPECT_EQ(text, kPoseCaptureHeader);
    EXPECT_EQ(text.rfind("#Frame Time CarPosX CarPosY CarPosZ CarYaw ", 0), 0u);
    // The text compared is 17 characters long: 15 for the three names with their spaces and 2 for
    // the line end.
    EXPECT_EQ(text.substr(text.size() - 17), "Revs Gear Speed\r\n");
    // Frame and time, six values for the body, six for each of four wheels and the three closing
    // ones: 2 + 6 + 24 + 3 = 35. Each line of data has the same count.
    EXPECT_EQ(Words(text).size(), 35u);

    capture.Stop();
    EXPECT_EQ(capture.on, 0);
    EXPECT_EQ(TempFolder::Read(file), kPoseCaptureHeader) << "stopping leaves the file as written";
}

TEST(PoseCaptureTest, AFileThatCannotBeCreatedOrANameTooLongIsRefusedAndNothingStarts)
{
    const TempFolder folder;
    PoseCapture capture;
    // The folder does not exist, and Start is expected to fail and not to create it.
    EXPECT_FALSE(capture.Start((folder / "missing/pose.txt").c_str(), 10));
    EXPECT_EQ(capture.on, 0);
    // The name alone has kFileChars characters, so with the folder in front it is sure to be
    // longer than that.
    const std::string tooLong = folder / std::string(PoseCapture::kFileChars, 'a');
    EXPECT_FALSE(capture.Start(tooLong.c_str(), 10));
    EXPECT_EQ(capture.on, 0);
    EXPECT_STREQ(capture.file, "");
}

// The lines each frame writes on a steady frame clock, and the file after every frame.
TEST(PoseCaptureTest, ResamplesAFrameClockOntoTheSampleTimes)
{
    struct Case {
        const char* what;
        float framesPerSecond;
        int32_t rate;
        std::vector<int> linesPerFrame;
    };
    // The first frame writes nothing in any row, and sample times count from its pose. At 20
    // frames a second and rate 30, the second frame is 0.05 s on and has passed one sample time,
    // 0.033; the third is at 0.1 and has passed two more, 0.067 and 0.1.
    const Case cases[] = {
        {"60 frames, rate 30: every second frame", 60.0f, 30, {0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}},
        {"rate 0 means 30", 60.0f, 0, {0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}},
        // Every second frame ends on a sample time: which side of it the sums of floats fall
        // on is the rounding's, so the row stops before the first frame where it turns.
        {"20 frames, rate 30: one and two by turns", 20.0f, 30, {0, 1, 2, 1, 2, 1, 2}},
        {"30 frames, rate 30: one a frame", 30.0f, 30, {0, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        const std::string file = folder / "pose.txt";
        PoseCapture capture;
        ASSERT_TRUE(capture.Start(file.c_str(), c.rate));
        const float dt = 1.0f / c.framesPerSecond;
        size_t total = 0;
        for (size_t f = 0; f < c.linesPerFrame.size(); ++f) {
            PoseSample pose;
            pose.carPosition = Vec3f(static_cast<float>(f), 0.0f, 0.0f);
            capture.Advance(pose, dt);
            const std::vector<std::string> lines = CaptureLines(TempFolder::Read(file));
            // The whole file is read again each time, so the lines this frame wrote are the growth
            // over the last total.
            EXPECT_EQ(lines.size() - total, static_cast<size_t>(c.linesPerFrame[f])) << "frame " << f;
            total = lines.size();
        }
        const std::vector<std::string> lines = CaptureLines(TempFolder::Read(file));
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::vector<std::string> words = Words(lines[i]);
            ASSERT_EQ(words.size(), 35u);
            EXPECT_EQ(words[0], std::to_string(i + 1)) << "frame numbers count from 1";
        }
    }
}

TEST(PoseCaptureTest, StartingAgainTruncatesTheFile)
{
    const TempFolder folder;
    const std::string file = folder / "pose.txt";
    PoseCapture capture;
    ASSERT_TRUE(capture.Start(file.c_str(), 30));
    for (int f = 0; f < 5; ++f)
        capture.Advance(PoseSample(), 1.0f / 30.0f);
    // Five frames give four lines, as the first pose only sets the starting point.
    EXPECT_EQ(CaptureLines(TempFolder::Read(file)).size(), 4u);
    capture.Stop();
    capture.Advance(PoseSample(), 1.0f / 30.0f);
    EXPECT_EQ(CaptureLines(TempFolder::Read(file)).size(), 4u) << "a stopped capture writes nothing";
    ASSERT_TRUE(capture.Start(file.c_str(), 30));
    EXPECT_EQ(TempFolder::Read(file), kPoseCaptureHeader);
    capture.Advance(PoseSample(), 1.0f / 30.0f);
    capture.Advance(PoseSample(), 1.0f / 30.0f);
    const std::vector<std::string> lines = CaptureLines(TempFolder::Read(file));
    // Two frames give one line, numbered 1 again, so a new start resets the count and also drops
    // the last pose of the earlier capture. Had that pose been kept, the first frame could already
    // have written a line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Words(lines[0])[0], "1");
}

TEST(PoseSampleTest, InterpolatesHalfWayBetweenTwoPoses)
{
    PoseSample previous;
    PoseSample current;
    previous.carPosition = Vec3f(0.0f, 2.0f, -4.0f);
    current.carPosition = Vec3f(10.0f, 4.0f, 4.0f);
    previous.carRotation = AboutY(0.2f);
    // Half-way between turns of 0.2 and 1.0 is 0.6, which as a quaternion has y = sin(0.3) and w =
    // cos(0.3).
    current.carRotation = AboutY(1.0f);
    previous.wheelPosition[3] = Vec3f(1.0f, 0.0f, 0.0f);
    current.wheelPosition[3] = Vec3f(3.0f, 0.0f, 0.0f);
    // A turn of 0.6 about x. The current pose keeps its default rotation for this wheel, so
    // half-way is a turn of 0.3 with x = sin(0.15).
    previous.wheelRotation[1] = Quat{std::sin(0.3f), 0.0f, 0.0f, std::cos(0.3f)};
    previous.revs = 1000.0f;
    current.revs = 3000.0f;
    previous.speed = 2.0f;
    current.speed = 4.0f;
    previous.gear = 1;
    current.gear = 2;
    previous.time = 10.0f;
    current.time = 11.0f;
    PoseSample out;
    // Set beforehand, so that an interpolation that overwrote the marks from the two poses would
    // show.
    out.wheelFound[2] = 1;
    PoseSample::Interpolate(out, previous, current, 0.5f);

    struct Case { const char* what; float got; float want; };
    // The factor 57.295776 turns radians into degrees: the body's 0.6 is about 34.4 degrees and
    // the wheel's 0.3 about 17.2.
    const Case cases[] = {
        {"body x", out.carPosition.x, 5.0f},         {"body y", out.carPosition.y, 3.0f},
        {"body z", out.carPosition.z, 0.0f},         {"wheel 3 x", out.wheelPosition[3].x, 2.0f},
        {"revs", out.revs, 2000.0f},                 {"speed", out.speed, 3.0f},
        {"time", out.time, 10.5f},                   {"body turned half-way", out.carRotation.y, std::sin(0.3f)},
        {"body rotation w", out.carRotation.w, std::cos(0.3f)},
        {"wheel 1 half of its turn back", out.wheelRotation[1].x, std::sin(0.15f)},
        {"body yaw, the first angle, in degrees", out.carAngles.x, 0.6f * 57.295776f},
        {"body pitch", out.carAngles.y, 0.0f},
        {"wheel 1 turn about x, its first angle, in degrees", out.wheelAngles[1].x, 0.3f * 57.295776f},
        {"wheel 1 second angle", out.wheelAngles[1].y, 0.0f},
    };
    // The tolerance grows with the value: 0.2 for revs of 2000, but never less than 1e-4, so that
    // a wanted 0 still has some room.
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.want, 1e-4f * std::max(1.0f, std::fabs(c.want))) << c.what;
    // The gear is a whole number and is taken over, not blended; half-way between 1 and 2 there is
    // none.
    EXPECT_EQ(out.gear, 2) << "the gear of the second pose";
    EXPECT_EQ(out.wheelFound[2], 1) << "the interpolation leaves the found marks alone";
}

TEST(PoseSampleTest, FormatsALineWithTheWheelAnglesReversed)
{
    PoseSample s;
    s.time = 1.5f;
    s.carPosition = Vec3f(1.0f, -2.0f, 3.25f);
    s.carAngles = Vec3f(10.0f, 20.0f, 30.0f);
    for (int32_t w = 0; w < PoseSample::kWheels; ++w) {
        s.wheelPosition[w] = Vec3f(static_cast<float>(w), 0.5f, -0.5f);
        // Three different angles make the order visible: wheel 0 holds 1, 2, 3 and its line part
        // reads 3, 2, 1, while the body's angles are printed in their stored order.
        s.wheelAngles[w] = Vec3f(1.0f + static_cast<float>(w), 2.0f, 3.0f);
    }
    s.revs = 2500.0f;
    s.gear = -1;
    s.speed = 12.34567f;
    // The frame number is an argument and not part of the sample. Fractions are rounded to four
    // places, so 12.34567 becomes 12.3457, while the frame number and the gear are printed as
    // whole numbers.
    EXPECT_EQ(s.FormatLine(7),
              "7 1.5000 1.0000 -2.0000 3.2500 10.0000 20.0000 30.0000 "
              "0.0000 0.5000 -0.5000 3.0000 2.0000 1.0000 1.0000 0.5000 -0.5000 3.0000 2.0000 2.0000 "
              "2.0000 0.5000 -0.5000 3.0000 2.0000 3.0000 3.0000 0.5000 -0.5000 3.0000 2.0000 4.0000 "
              "2500.0000 -1 12.3457\r\n");
}
