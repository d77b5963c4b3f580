/*
 * Draws the road network one pixel at a time and hands the pixels to a TGA writer. A single
 * pending request, guarded by its own mutex, is filled by one call and taken by a later one, which
 * builds the output path and starts the drawing. For each pixel a box query gathers candidate
 * roads, an exact distance test against their pieces decides which of them count, and the highest
 * type left becomes the colour.
 */
#include "worldgen/roads/RoadSystemImage.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <mutex>

namespace roadimage {
namespace {

// Must be no smaller than the widest reach tested, or the box query and PieceOutsideSquare would
// drop roads that are near enough to count. A core width of 50 gives a core half width of 25 and
// so a reach of 100, which fits.
constexpr float kQueryHalfSide = 120.0f;

/// The pending request: size 0 when none.
struct ImageRequest {
    std::mutex lock;
    int32_t size = 0;
    std::string folder;
};

// The static is built on the first call, and the language makes that safe when several threads
// arrive together.
ImageRequest& PendingImageRequest()
{
    static ImageRequest request;
    return request;
}

// True when both ends lie beyond one edge of the square around p.
bool PieceOutsideSquare(const Vec2f& a, const Vec2f& b, const Vec2f& p)
{
    return (a.x < p.x - kQueryHalfSide && b.x < p.x - kQueryHalfSide) ||
           (a.x > p.x + kQueryHalfSide && b.x > p.x + kQueryHalfSide) ||
           (a.y < p.y - kQueryHalfSide && b.y < p.y - kQueryHalfSide) ||
           (a.y > p.y + kQueryHalfSide && b.y > p.y + kQueryHalfSide);
}

// Compares squared distances, so no root is needed; a distance equal to reach does not count.
// Point 0 is read before the loop, so the road must have at least one point.
bool RoadPassesWithin(const StockRoads& roads, int32_t road, const Vec2f& p, float reach)
{
    const int32_t count = roads.Road(road).Count();
    Vec2f a = roads.GetPoint(road, 0);
    for (int32_t i = 1; i < count; ++i) {
        const Vec2f b = roads.GetPoint(road, i);
        const Vec2f piece = b - a;
        const float lengthSq = piece.x * piece.x + piece.y * piece.y;
        // Two equal points in a row would make the projection divide by zero, and the neighbouring
        // pieces already cover that spot.
        if (lengthSq > 0.0f && !PieceOutsideSquare(a, b, p)) {
            const float t = std::clamp(((p.x - a.x) * piece.x + (p.y - a.y) * piece.y) / lengthSq, 0.0f, 1.0f);
            const float dx = a.x + piece.x * t - p.x;
            const float dz = a.y + piece.y * t - p.y;
            if (dx * dx + dz * dz < reach * reach)
                return true;
        }
        a = b;
    }
    return false;
}

} // namespace

int32_t RoadTypeAt(const StockRoads& roads, const Vec2f& point, std::vector<int32_t>& scratch)
{
    // One slot per road, so the query has room even when every road touches the box.
    scratch.resize(static_cast<size_t>(roads.GetNbItems()));
    if (scratch.empty())
        return -1;
    const Vec2f half(kQueryHalfSide, kQueryHalfSide);
    const int32_t found = roads.RoadsTouchingBox(point - half, point + half, 0, scratch.data(),
                                                 static_cast<int32_t>(scratch.size()));
    int32_t best = -1;
    for (int32_t i = 0; i < found; ++i) {
        const int32_t road = scratch[static_cast<size_t>(i)];
        const int32_t type = roads.Road(road).Type();
        const RoadTypeParams* params = GetRoadType(type);
        // Passing over types that cannot beat the best so far saves their distance test, the
        // costly part of a pixel.
        if (type <= best || params == nullptr || params->inDebugImage == 0 || roads.Road(road).Count() <= 1)
            continue;
        if (RoadPassesWithin(roads, road, point, 4.0f * params->coreHalfWidth))
            best = type;
    }
    return best;
}

uint32_t ColourOfType(int32_t type)
{
    if (type < 0)
        return 0;
    if (type <= 7)
        return kGreen;
    if (type <= 10)
        return kYellow;
    return kOrange;
}

void DrawRoadSystem(const StockRoads& roads, int32_t size, std::vector<uint32_t>& pixels)
{
    pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0u);
    // For the full size this is the single-precision 1/9336 that the picture has always used.
    const float step = kWorldSide * (1.0f / static_cast<float>(size));
    // The world origin falls on pixel size / 2. With size 4 the step is 35,000 and the columns sit
    // at -70,000, -35,000, 0 and 35,000.
    const int32_t centre = size / 2;
    std::vector<int32_t> scratch;
    for (int32_t j = 0; j < size; ++j) {
        const float z = static_cast<float>(j - centre) * step;
        for (int32_t i = 0; i < size; ++i) {
            const Vec2f point(static_cast<float>(i - centre) * step, z);
            pixels[static_cast<size_t>(j) * static_cast<size_t>(size) + static_cast<size_t>(i)] =
                ColourOfType(RoadTypeAt(roads, point, scratch));
        }
    }
}

bool WriteRoadSystemImage(const StockRoads& roads, int32_t size, const std::string& path)
{
    // Checked before drawing, because the buffer grows with the square of the size.
    if (size < 1 || size > kFullSize) {
        LogF(kLogChannel, 0, ">? road system image: size %d is outside 1 .. %d", size, kFullSize);
        return false;
    }
    std::vector<uint32_t> pixels;
    DrawRoadSystem(roads, size, pixels);
    const auto side = static_cast<uint32_t>(size);
    if (!Bitmap_Z::WriteTgaFile(path.c_str(), pixels.data(), side, side, 32)) {
        LogF(kLogChannel, 0, ">? road system image: %s could not be written", path.c_str());
        return false;
    }
    return true;
}

void RequestRoadSystemImage(int32_t size, const std::string& outputFolder)
{
    ImageRequest& request = PendingImageRequest();
    std::lock_guard<std::mutex> guard(request.lock);
    // A newer request replaces one still pending. The size is checked only when the picture is
    // written.
    request.size = size;
    request.folder = outputFolder;
}

bool WriteRequestedRoadSystemImage(const StockRoads& roads)
{
    ImageRequest& request = PendingImageRequest();
    int32_t size = 0;
    std::string folder;
    {
        // The request is copied and cleared under one lock, so two callers cannot both take it,
        // and the slow drawing runs with the lock released. A failure further down does not bring
        // the request back.
        std::lock_guard<std::mutex> guard(request.lock);
        size = request.size;
        folder = request.folder;
        request.size = 0;
    }
    if (size == 0)
        return false;
    std::string path;
    if (!DbPath::MakeOutputPath(kFileName, folder, path))
        return false;
    return WriteRoadSystemImage(roads, size, path);
}

} // namespace roadimage
