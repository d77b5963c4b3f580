/*
 * Builds closed track outlines around the origin and turns them into roads. Each track maker
 * returns a point list, whose last point repeats the first, and split indices ended by -1.
 * AddOutlineRoads cuts the list at those indices, and neighbouring pieces share the split point,
 * so the roads meet there.
 */
#include "worldgen/roads/ParkOutlines.h"

#include "worldgen/roads/RoadShaping.h"
#include "worldgen/roads/StockRoads.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kParkPi = std::numbers::pi_v<float>;
constexpr float kArcStep = kParkPi / 12.0f;

void AppendPoint(std::vector<Vec2f>& points, const Vec2f& p)
{
    // Arcs start where the previous part ended: the joining point is kept once.
    if (!points.empty()) {
        // Compares squared distance, so points less than 0.01 apart count as one.
        const Vec2f d = points.back() - p;
        if (d.x * d.x + d.y * d.y < 1e-4f)
            return;
    }
    points.push_back(p);
}

/// The arc of radius r about centre from angle a0 to a1 (either way), every 15 degrees, both ends
/// included; angles from +x towards +z.
void AppendArc(std::vector<Vec2f>& points, const Vec2f& centre, float r, float a0, float a1)
{
    // Rounding to the nearest step absorbs float error: a half circle gives 12 steps, a quarter 6.
    const auto steps = static_cast<int32_t>(std::lround(std::fabs(a1 - a0) / kArcStep));
    for (int32_t k = 0; k <= steps; ++k) {
        const float a = steps == 0 ? a0 : a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(steps);
        AppendPoint(points, {centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
    }
}

} // namespace

ParkOutline MakeFigureTrack(float width, float length)
{
    ParkOutline out;
    // All radii are multiples of c, so the track spans -4c to 4c in x. Each arc starts where the
    // previous one ended, and the split indices are taken as soon as their part is appended. Width
    // 80 and length 200 give c = 10, 51 points and splits 1, 13, 38.
    const float c = width / 8.0f;
    const float top = length / 2.0f;
    std::vector<Vec2f>& p = out.points;
    AppendPoint(p, {-4.0f * c, 3.0f * c - top});
    AppendPoint(p, {-4.0f * c, top - 3.0f * c});
    const int32_t leftEnd = static_cast<int32_t>(p.size()) - 1;
    AppendArc(p, {-c, top - 3.0f * c}, 3.0f * c, kParkPi, 0.0f);
    const int32_t topEnd = static_cast<int32_t>(p.size()) - 1;
    AppendArc(p, {3.0f * c, top - 3.0f * c}, c, kParkPi, 1.5f * kParkPi);
    AppendArc(p, {3.0f * c, top - 5.0f * c}, c, 0.5f * kParkPi, -0.5f * kParkPi);
    AppendArc(p, {3.0f * c, top - 7.0f * c}, c, 0.5f * kParkPi, kParkPi);
    AppendPoint(p, {2.0f * c, top - 7.0f * c});
    AppendPoint(p, {2.0f * c, 3.0f * c - top});
    const int32_t rightEnd = static_cast<int32_t>(p.size()) - 1;
    AppendArc(p, {-c, 3.0f * c - top}, 3.0f * c, 2.0f * kParkPi, kParkPi);
    // The bottom arc ends on the first point: the outline is closed.
    p.back() = p.front();
    out.splits = {leftEnd, topEnd, rightEnd, -1};
    return out;
}

ParkOutline MakeOvalTrack(float width, float length)
{
    ParkOutline out;
    const float r = width / 2.0f;
    const float a = length / 2.0f - r;
    // Cuts the half circle, pi x r long, into equal steps shorter than 20 units: r = 20 gives 62.8
    // units, so 4 steps of about 15.7.
    const float m = kParkPi / (1.0f + std::trunc(kParkPi * r * 0.05f));
    std::vector<Vec2f>& p = out.points;
    p.push_back({r, a});
    for (int32_t k = 0; static_cast<float>(k) * m < kParkPi; ++k) {
        const float t = static_cast<float>(k) * m;
        p.push_back({r * std::cos(t), -a - r * std::sin(t)});
    }
    auto lowerEnd = static_cast<int32_t>(p.size()) - 1;
    // Two half circles that nearly touch share their joining point.
    if (length / 2.0f < r + 1.0f)
        p.pop_back();
    const auto upperStart = static_cast<int32_t>(p.size());
    if (length / 2.0f < r + 1.0f)
        lowerEnd = upperStart;
    for (int32_t k = 0; static_cast<float>(k) * m < kParkPi; ++k) {
        const float t = static_cast<float>(k) * m;
        p.push_back({-r * std::cos(t), a + r * std::sin(t)});
    }
    p.back() = p.front();
    out.splits = {1, lowerEnd, upperStart, -1};
    return out;
}

int32_t AddOutlineRoads(const std::vector<Vec2f>& points, const std::vector<int32_t>& splits, uint8_t type,
                        StockRoads& roads)
{
    const auto last = static_cast<int32_t>(points.size()) - 1;
    if (last < 0)
        return 0;
    auto clampIndex = [last](int32_t i) { return (i < 0 || i > last) ? last : i; };
    int32_t added = 0;
    int32_t from = 0;
    std::vector<Vec2f> piece;
    // Running one past the end gives a list without a negative entry its last piece too. Splits 1,
    // 13, 38, -1 over 51 points yield pieces 0-1, 1-13, 13-38 and 38-50.
    for (size_t k = 0; k <= splits.size(); ++k) {
        const bool lastPiece = k == splits.size() || splits[k] < 0;
        const int32_t to = lastPiece ? last : clampIndex(splits[k]);
        // A leading split at 0 would make a piece of one point, so it is passed over.
        if (!(k == 0 && to == 0 && !lastPiece)) {
            piece.assign(points.begin() + from, points.begin() + std::max(from, to) + 1);
            auto count = static_cast<int32_t>(piece.size());
            DecimatePath(piece.data(), count, 5.0f, 500.0f, 5.0f);
            if (roads.AddRoad(piece.data(), count, type) >= 0)
                ++added;
            // The start never moves backward, even when a split is smaller than the one before,
            // and it advances whether or not the road was added.
            from = std::max(from, to);
        }
        if (lastPiece)
            break;
    }
    return added;
}
