#include "game/vehicles/PoseCapture.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

TEST(PoseCaptureTest, StartingWritesTheHeaderOverAnyOldFileAndARateOfZeroMeansThirty)
{
    const TempFolder folder;
    const std::string file = folder.Write("pose.txt", "old lines\r\n");
    PoseCapture capture;
    capture.Start(file.c_str(), 0);
    EXPECT_EQ(capture.on, 1);
    EXPECT_EQ(capture.frame, 1);
    EXPECT_EQ(capture.rate, 30);
    EXPECT_FLOAT_EQ(capture.period, 1.0f / 30.0f);
    const std::string text = TempFolder::Read(file);
    EXPECT_EQ(text, kPoseCaptureHeader);
    EXPECT_EQ(text.rfind("#Frame Time CarPosX CarPosY CarPosZ CarYaw ", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 17), "Revs Gear Speed\r\n");

    capture.Stop();
    EXPECT_EQ(capture.on, 0);
    EXPECT_EQ(TempFolder::Read(file), kPoseCaptureHeader) << "stopping leaves the file as written";
}

TEST(PoseCaptureTest, AFileThatCannotBeCreatedLeavesCapturingOn)
{
    const TempFolder folder;
    PoseCapture capture;
    capture.Start((folder / "missing/pose.txt").c_str(), 10);
    EXPECT_EQ(capture.on, 1);
    EXPECT_EQ(capture.rate, 10);
}
