/*
 * Reads a terrain text and its noise images and binds them to a started generation context. Load
 * handles the file and derives the image folder, then LoadText does the building, so a text parsed
 * elsewhere can enter there. The result is built in a local object and moved out at the end, so a
 * failure leaves the caller's object as it was.
 */
#include "tools/worldtool/LoadedTerrain.h"

#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/terrain/NoiseImage.h"

bool LoadedTerrain::Load(const std::string& path, int32_t cacheSwitch, LoadedTerrain& out, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!worldtoolfiles::ReadWhole(path, bytes)) {
        error = "cannot read " + path;
        return false;
    }
    TerrainText text;
    if (!TerrainText::Parse(std::string(bytes.begin(), bytes.end()), text, error)) {
        error = path + ": " + error;
        return false;
    }
    // The slash is kept, so "a/b/t.txt" gives "a/b/"; a bare file name gives an empty folder.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return LoadText(text, folder, cacheSwitch, out, error);
}

bool LoadedTerrain::LoadText(const TerrainText& text, const std::string& folder, int32_t cacheSwitch,
                             LoadedTerrain& out, std::string& error)
{
    LoadedTerrain loaded;
    loaded.text = text;
    // Sized once up front, so binding a later slot does not move the buffers of earlier ones. A
    // slot without a name keeps an empty buffer.
    loaded.images.resize(TerrainText::kSlotCount);
    loaded.context = std::make_unique<GenWorldContext>();
    loaded.context->SetSeed(text.seed);
    loaded.context->SetCacheSwitch(cacheSwitch);
    loaded.context->Start();
    for (int slot = 0; slot < TerrainText::kSlotCount; ++slot) {
        const std::string& name = text.images[size_t(slot)];
        if (name.empty())
            continue;
        const std::string imagePath = folder + name;
        std::vector<uint8_t>& image = loaded.images[size_t(slot)];
        NoiseImage header;
        if (!worldtoolfiles::ReadWhole(imagePath, image)) {
            error = "cannot read " + imagePath;
            return false;
        }
        if (!NoiseImage::Read(image.data(), image.size(), imagePath.c_str(), header) ||
            !loaded.context->BindNoiseImage(slot, header)) {
            error = imagePath + " is not a noise image of packed blocks";
            return false;
        }
    }
    // Moving the outer vector keeps the inner buffers at their addresses, so the context's
    // pointers into the image bytes stay valid.
    out = std::move(loaded);
    return true;
}
