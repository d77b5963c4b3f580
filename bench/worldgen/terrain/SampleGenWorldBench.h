#pragma once

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "tools/worldtool/NoiseImageDescription.h"
#include "tools/worldtool/NoiseImageWriter.h"
#include "tools/worldtool/TerrainText.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/NoiseImage.h"

#include <memory>
#include <string>
#include <vector>

/// A text of the data root's generated-world folder, read from the source tree (empty when missing).
inline std::string ReadSampleGenWorldText(const std::string& name)
{
    std::vector<uint8_t> bytes;
    worldtoolfiles::ReadWhole(std::string(RIDGE_SOURCE_DIR) + "/data/GENWORLD/" + name, bytes);
    return std::string(bytes.begin(), bytes.end());
}

/// The data root's sample generated world with its noise images written by the world tool's writer
/// and bound (images keeps them alive); generation not started. Null when its texts do not load.
inline std::unique_ptr<GenWorldTerrain_Z> LoadSampleGenWorld(std::vector<std::vector<uint8_t>>& images)
{
    WorldText text;
    std::string error;
    if (!WorldText::Parse(ReadSampleGenWorldText("SampleGenWorld.txt"), text, error))
        return nullptr;
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    text.payload.Write(w);
    ByteReader reader(bytes.data(), bytes.size());
    auto world = std::make_unique<GenWorldTerrain_Z>();
    if (!world->Load(reader))
        return nullptr;
    images.reserve(TerrainText::kSlotCount);
    for (int slot = 0; slot < TerrainText::kSlotCount; ++slot) {
        const std::string& name = text.terrain.images[size_t(slot)];
        if (name.empty())
            continue;
        NoiseImageDescription description;
        std::vector<uint8_t>& image = images.emplace_back();
        NoiseImage header;
        if (!description.Parse(ReadSampleGenWorldText(name + ".txt"), error)
            || !NoiseImageWriter::Write(description.layout, description.Values(), image, error)
            || !NoiseImage::Read(image.data(), image.size(), name.c_str(), header) || !world->BindNoiseImage(slot, header))
            return nullptr;
    }
    return world;
}
