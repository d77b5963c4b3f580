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
    ChildProcess Run(std::vector<std::string> arguments) const { return RunIn(folder.Path(), std::move(arguments)); }

    /// Copies the sample generated world into the folder: its noise images with their descriptions and
    /// its world text as "world.txt". The images are made from the descriptions by "worldtool image" once
    /// per test program: five tool runs for every test that needs them were most of these tests' time.
    void WriteSampleGenWorld()
    {
        const TempFolder* images = SampleNoiseImages();
        ASSERT_NE(images, nullptr) << "worldtool image failed on a noise description of the sample world";
        for (const char* image : kSampleImages) {
            for (const std::string& name : {std::string(image) + ".noise.txt", std::string(image) + ".noise"})
                folder.Write(name, TempFolder::Read(*images / name));
        }
        folder.Write("world.txt", TempFolder::Read(SampleGenWorldFolder() + "SampleGenWorld.txt"));
    }

private:
    static constexpr const char* kSampleImages[] = {"Base", "Humidity", "Forest", "Occlusion", "Mask",
                                                    "WeatherWind", "WeatherFog", "WeatherRain", "WeatherClouds"};

    static std::string SampleGenWorldFolder() { return TestDataDir() + "/../../data/GENWORLD/"; }

    static ChildProcess RunIn(const std::string& path, std::vector<std::string> arguments)
    {
        ChildProcess tool;
        tool.program = WORLDTOOL_PROGRAM;
        tool.arguments = std::move(arguments);
        tool.folder = path;
        tool.input = ChildProcess::Input::Closed;
        EXPECT_TRUE(tool.Run());
        return tool;
    }

    /// The folder of the sample world's noise images, made on the first call; null when a run failed.
    static const TempFolder* SampleNoiseImages()
    {
        static TempFolder images;
        static const bool made = [] {
            for (const char* image : kSampleImages) {
                const std::string description = std::string(image) + ".noise.txt";
                images.Write(description, TempFolder::Read(SampleGenWorldFolder() + description));
                if (RunIn(images.Path(), {"image", description, std::string(image) + ".noise"}).exitCode != 0)
                    return false;
            }
            return true;
        }();
        return made ? &images : nullptr;
    }
};
