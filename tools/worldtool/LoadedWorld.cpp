/*
 * Reads a world text and builds a world from it through the binary form of its payload.
 * ReadWorldText does the parsing; LoadWorldOfText then writes the payload to memory, loads a world
 * from those bytes, binds the images and makes it live.
 */
#include "tools/worldtool/LoadedWorld.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "tools/worldtool/WorldText.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/NoiseImage.h"

bool ReadWorldText(const std::string& path, WorldText& out, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!worldtoolfiles::ReadWhole(path, bytes)) {
        error = "cannot read " + path;
        return false;
    }
    if (!WorldText::Parse(std::string(bytes.begin(), bytes.end()), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool LoadWorldOfText(const std::string& path, const WorldText& text, const Vec3f& focus,
                     std::vector<std::vector<uint8_t>>& images, std::unique_ptr<GenWorldTerrain_Z>& world,
                     std::string& error)
{
    // The payload goes through bytes so that the world is filled by its own Load, and a payload
    // that does not read back is reported here.
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    text.payload.Write(w);
    ByteReader reader(bytes.data(), bytes.size());
    auto loaded = std::make_unique<GenWorldTerrain_Z>();
    if (!loaded->Load(reader)) {
        error = "the world payload of " + path + " does not read back";
        return false;
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // The buffers belong to the caller and must outlive the world, which reads them in place. They
    // may be partly filled after a failure, whereas world is assigned on success alone.
    images.resize(TerrainText::kSlotCount);
    for (int slot = 0; slot < TerrainText::kSlotCount; ++slot) {
        const std::string& name = text.terrain.images[size_t(slot)];
        if (name.empty())
            continue;
        NoiseImage header;
        std::vector<uint8_t>& image = images[size_t(slot)];
        if (!worldtoolfiles::ReadWhole(folder + name, image) ||
            !NoiseImage::Read(image.data(), image.size(), name.c_str(), header) || !loaded->BindNoiseImage(slot, header)) {
            error = folder + name + " is not a readable noise image of packed blocks";
            return false;
        }
    }
    // Comes after the loop so that the named images are bound before the world goes live.
    loaded->MakeLiveForTesting(focus);
    world = std::move(loaded);
    return true;
}
