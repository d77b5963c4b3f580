/*
 * Turns a park text into roads, one entry at a time. ImportParkFile loads the text and derives its
 * folder; ImportParkText then parses an entry, resolves and reads its outline, centres it, turns
 * and moves it, and hands it to the road store. No AtvPark is created on the way. The road store's
 * bounds and grid are rebuilt once, after the loop.
 */
#include "worldgen/roads/StockATVs.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Log_Z.h"
#include "worldgen/roads/ParkOutlines.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/roads/SvgOutline.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace {

constexpr size_t kMaxParkFileBytes = 1u << 20;

struct ParkLine {
    int32_t type = 0;
    float x = 0.0f;
    float z = 0.0f;
    float angleDegrees = 0.0f;
    std::string_view outline;
};

// The whole token must be a number: for "12x" from_chars stops at the x, so the pointer test
// refuses it. A leading plus sign is refused too.
bool ParseInt(std::string_view token, int32_t& out)
{
    const auto result = std::from_chars(token.data(), token.data() + token.size(), out);
    return result.ec == std::errc() && result.ptr == token.data() + token.size();
}

bool ParseFloat(std::string_view token, float& out)
{
    const auto result = std::from_chars(token.data(), token.data() + token.size(), out);
    // from_chars also accepts "inf" and "nan", which must not reach the coordinates.
    return result.ec == std::errc() && result.ptr == token.data() + token.size() && std::isfinite(out);
}

bool ReadParkLine(const std::vector<std::string_view>& tokens, size_t& at, ParkLine& line)
{
    if (at + 5 > tokens.size())
        return false;
    const bool ok = ParseInt(tokens[at], line.type) && ParseFloat(tokens[at + 1], line.x) &&
                    ParseFloat(tokens[at + 2], line.z) && ParseFloat(tokens[at + 3], line.angleDegrees);
    line.outline = tokens[at + 4];
    at += 5;
    // The type is later cast to uint8_t, where 256 would wrap to 0.
    return ok && line.type >= 0 && line.type < 256;
}

/// Moves the outline so that the middle of its bounding rectangle lies on the origin.
void CentreOutline(std::vector<Vec2f>& points)
{
    // front() needs at least one point; the caller checks the outline before coming here.
    Vec2f lo = points.front();
    Vec2f hi = points.front();
    for (const Vec2f& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // With the middle on the origin, the later rotation turns the outline about its own centre and
    // the entry's x and z name that centre. An outline from x = 10 to 30 shifts by -20.
    const Vec2f middle((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    for (Vec2f& p : points)
        p = p - middle;
}

/// The park file's folder as a host path: its name up to the last separator, "." for none.
std::string ParkFolderOf(const std::string& hostPath)
{
    const size_t cut = hostPath.find_last_of("\\/");
    if (cut == std::string::npos)
        return ".";
    // For "/parks.txt" the cut is 0 and substr would give an empty name, so the root is returned
    // explicitly; "maps/parks.txt" gives "maps".
    return cut == 0 ? std::string("/") : hostPath.substr(0, cut);
}

} // namespace

int32_t StockATVs::ImportParkText(std::string_view text, const std::string& folder, StockRoads& roads)
{
    const std::vector<std::string_view> tokens = SplitTokens(text);
    size_t at = 0;
    int32_t imported = 0;
    std::vector<Vec2f> points;
    std::vector<int32_t> splits;
    // Any other token in this place ends the import without a log line, and so does the end of the
    // text.
    while (at < tokens.size() && tokens[at] == "VAV") {
        ++at;
        ParkLine line;
        if (!ReadParkLine(tokens, at, line)) {
            LogF(kLogChannel, 0, ">? park file: park %d has a malformed line", imported);
            break;
        }
        // Outline names come from the file: they stay inside its folder.
        std::string outlinePath;
        if (!DbPath::MakeOutputPath(line.outline, folder, outlinePath)) {
            LogF(kLogChannel, 0, ">? park file: park %d names an outline outside the park folder", imported);
            break;
        }
        if (ReadSvgOutline(outlinePath, points, splits) < 3) {
            LogF(kLogChannel, 0, ">? park file: park %d has no usable outline", imported);
            break;
        }
        CentreOutline(points);
        const float angle = line.angleDegrees * (std::numbers::pi_v<float> / 180.0f);
        TransformParkPoints(points.data(), static_cast<int32_t>(points.size()), angle, line.x, line.z);
        AddOutlineRoads(points, splits, static_cast<uint8_t>(line.type), roads);
        ++imported;
    }
    // Reached after a break as well, so that roads added before a failing park are still found
    // through the grid.
    roads.ComputeBounds();
    roads.BuildGrid(true);
    return imported;
}

int32_t StockATVs::ImportParkFile(const std::string& hostPath, StockRoads& roads)
{
    std::string text;
    if (!ReadSmallTextFile(hostPath, kMaxParkFileBytes, text)) {
        LogF(kLogChannel, 0, ">? park file %s cannot be read", hostPath.c_str());
        return 0;
    }
    return ImportParkText(text, ParkFolderOf(hostPath), roads);
}
