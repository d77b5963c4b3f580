#pragma once

// Runs the worldtool program itself in a temporary folder, as the sample data's build and people do.

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class WorldToolProgram : public testing::Test {
protected:
    TempFolder folder;

    std::string Path(const std::string& name) const { return folder.Path() + name; }

    void WriteText(const std::string& name, const std::string& text) const
    {
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    std::string ReadText(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    /// Runs worldtool with the arguments in the folder, standard input closed.
    ChildProcess Run(std::vector<std::string> arguments) const
    {
        ChildProcess tool;
        tool.program = WORLDTOOL_PROGRAM;
        tool.arguments = std::move(arguments);
        tool.folder = folder.Path();
        tool.input = ChildProcess::Input::Closed;
        EXPECT_TRUE(tool.Run());
        return tool;
    }

    /// Copies the sample generated world into the folder: its three noise images, made from their
    /// descriptions by "worldtool image", and its world text as "world.txt".
    void WriteSampleGenWorld()
    {
        const std::string source = TestDataDir() + "/../../data/GENWORLD/";
        for (const char* image : {"Base", "Humidity", "Forest", "Occlusion", "Mask",
                                  "WeatherWind", "WeatherFog", "WeatherRain", "WeatherClouds"}) {
            const std::string description = std::string(image) + ".noise.txt";
            folder.Write(description, TempFolder::Read(source + description));
            ASSERT_EQ(Run({"image", description, std::string(image) + ".noise"}).exitCode, 0);
        }
        folder.Write("world.txt", TempFolder::Read(source + "SampleGenWorld.txt"));
    }
};
