/*
 * Turns a small SVG drawing into a closed list of points plus the indices where it is cut. The
 * text is split into whitespace-separated tokens, which SvgReader consumes in one forward pass,
 * flattening curves as it goes. Markers are matched to points only after the whole outline is
 * known, since they may come before the path. The first problem ends the parse and supplies the
 * text of the log line.
 */
#include "worldgen/roads/SvgOutline.h"

#include "engine/kernel/Log_Z.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {


bool IsTokenSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// from_chars ignores the locale and accepts neither leading space nor a plus sign. It stops at the
// first character that does not fit, and used tells the caller where; infinities and NaN are
// refused.
bool ParseFloatPrefix(std::string_view text, float& out, size_t& used)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    if (result.ec != std::errc() || !std::isfinite(out))
        return false;
    used = static_cast<size_t>(result.ptr - text.data());
    return true;
}

/// "x,z" as a point.
bool ParsePair(std::string_view token, Vec2f& out)
{
    size_t used = 0;
    if (!ParseFloatPrefix(token, out.x, used) || used >= token.size() || token[used] != ',')
        return false;
    size_t usedZ = 0;
    // Characters after the second number are ignored.
    return ParseFloatPrefix(token.substr(used + 1), out.y, usedZ);
}

// The tokens are views into the caller's text, which must outlive the reader, and points refers to
// the caller's own vector, so a failed read leaves partial points there for ParseSvgOutline to
// clear.
struct SvgReader {
    std::vector<std::string_view> tokens;
    size_t at = 0;
    std::vector<Vec2f>& points;
    std::vector<Vec2f> markers;
    const char* problem = nullptr;

    bool More() const { return at < tokens.size(); }
    // Past the end this yields an empty token, which NextPair reports as a malformed pair, so a
    // truncated path needs no check of its own.
    std::string_view Next() { return More() ? tokens[at++] : std::string_view(); }

    bool Append(const Vec2f& p)
    {
        if (static_cast<int32_t>(points.size()) >= svgoutline::kMaxPoints) {
            problem = "more than 2048 outline points";
            return false;
        }
        points.push_back(p);
        return true;
    }

    bool NextPair(Vec2f& out)
    {
        if (!ParsePair(Next(), out)) {
            problem = "a malformed coordinate pair";
            return false;
        }
        return true;
    }

    bool AppendCurve()
    {
        Vec2f c1;
        Vec2f c2;
        Vec2f q;
        if (!NextPair(c1) || !NextPair(c2) || !NextPair(q))
            return false;
        // ReadPath appends the first point before any command, so back() has a point to return.
        const Vec2f p = points.back();
        const Vec2f d = q - p;
        // One step per 30 units of straight distance between the ends, and at least 4. A distance
        // of 310 gives n = 10 and nine inner points; anything under 150 gives n = 4 and three.
        const float steps = std::floor(std::sqrt(d.x * d.x + d.y * d.y) * 0.033333335f);
        // The cap is applied before the cast because converting an oversized float to int is
        // undefined; Append stops the loop at the point limit long before 100000.
        const int32_t n = std::max(4, steps < 100000.0f ? static_cast<int32_t>(steps) : 100000);
        // The end point is left to the next command, which starts from the last point appended.
        for (int32_t i = 1; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            const float u = 1.0f - t;
            const float a = u * u * u;
            const float b = 3.0f * u * u * t;
            const float c = 3.0f * u * t * t;
            const float e = t * t * t;
            if (!Append({a * p.x + b * c1.x + c * c2.x + e * q.x, a * p.y + b * c1.y + c * c2.y + e * q.y}))
                return false;
        }
        return true;
    }

    bool ReadPath()
    {
        if (!points.empty()) {
            problem = "a second path";
            return false;
        }
        // This token is dropped unread, so the first coordinate pair must be separated from it by
        // whitespace.
        Next();   // the attribute start, such as d="M
        Vec2f first;
        if (!NextPair(first) || !Append(first))
            return false;
        while (More()) {
            // Each command letter stands as its own token and takes one set of coordinates. A
            // further pair without a letter, or a lowercase command, ends as an unknown token.
            const std::string_view token = Next();
            if (token == "L") {
                Vec2f p;
                if (!NextPair(p) || !Append(p))
                    return false;
            } else if (token == "C") {
                if (!AppendCurve())
                    return false;
            } else if (token == "z\"" || token == "\"") {
                return true;
            } else {
                problem = token == "M" ? "a second move" : "an unknown path token";
                return false;
            }
        }
        problem = "a path without its end";
        return false;
    }

    bool ReadRect()
    {
        Vec2f marker;
        while (More()) {
            const std::string_view token = Next();
            if (token == "/>")
                break;
            // Requiring '=' as the second character keeps attributes such as width= out. For
            // x="120" the number starts at the fourth character and the closing quote ends it. The
            // marker is thus the rectangle's x and y, not its middle.
            if (token.size() > 3 && token[1] == '=' && token[2] == '"' && (token[0] == 'x' || token[0] == 'y')) {
                float v = 0.0f;
                size_t used = 0;
                if (ParseFloatPrefix(token.substr(3), v, used))
                    (token[0] == 'x' ? marker.x : marker.y) = v;
            }
        }
        if (static_cast<int32_t>(markers.size()) >= svgoutline::kMaxMarkers) {
            problem = "more than 128 markers";
            return false;
        }
        markers.push_back(marker);
        return true;
    }

    bool Read()
    {
        while (More()) {
            // Tokens that match none of these tests are skipped, so other elements and attributes
            // do no harm.
            const std::string_view token = Next();
            if (token == "</svg>")
                break;
            if (token == "<path" && !ReadPath())
                return false;
            if (token == "<rect" && !ReadRect())
                return false;
        }
        if (points.empty()) {
            problem = "no path";
            return false;
        }
        // The closing point counts toward the limit too, leaving room for 2047 drawn points.
        return Append(points.front());
    }
};

int32_t NearestPointIndex(const std::vector<Vec2f>& points, const Vec2f& marker)
{
    int32_t best = 0;
    float bestDistance = INFINITY;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2f d = points[i] - marker;
        const float distance = d.x * d.x + d.y * d.y;
        // Strict, so the lower index wins a tie. The closed outline's last point equals its first,
        // so a marker nearest that place gets 0 and never the last index.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

} // namespace

std::vector<std::string_view> SplitTokens(std::string_view text)
{
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsTokenSpace(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !IsTokenSpace(text[i]))
            ++i;
        if (i > start)
            tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

bool ReadSmallTextFile(const std::string& hostPath, size_t maxBytes, std::string& out)
{
    std::ifstream in(hostPath, std::ios::binary);
    if (!in)
        return false;
    std::string text;
    char buffer[4096];
    // The last, short block makes read fail but still has a count, so the second test keeps its
    // bytes; the pass after it reads none and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        // Checked after each block, so an oversized file is abandoned at most 4096 bytes past the
        // limit. out changes only on success.
        if (text.size() > maxBytes)
            return false;
    }
    out = std::move(text);
    return true;
}

int32_t ParseSvgOutline(std::string_view text, std::vector<Vec2f>& points, std::vector<int32_t>& splits)
{
    points.clear();
    splits.clear();
    SvgReader reader{SplitTokens(text), 0, points, {}, nullptr};
    if (!reader.Read()) {
        LogF(kLogChannel, 0, ">? park outline: %s", reader.problem != nullptr ? reader.problem : "unreadable");
        points.clear();
        return -1;
    }
    splits.push_back(0);
    std::vector<int32_t> nearest;
    for (const Vec2f& marker : reader.markers)
        nearest.push_back(NearestPointIndex(points, marker));
    // Markers may be drawn in any order, while the cuts must follow the outline: nearest points 40
    // and 12 give 0, 12, 40, -1. Equal indices are kept, so a marker at the start yields a second
    // 0.
    std::sort(nearest.begin(), nearest.end());
    splits.insert(splits.end(), nearest.begin(), nearest.end());
    splits.push_back(-1);
    return static_cast<int32_t>(points.size());
}

int32_t ReadSvgOutline(const std::string& hostPath, std::vector<Vec2f>& points, std::vector<int32_t>& splits)
{
    std::string text;
    if (!ReadSmallTextFile(hostPath, svgoutline::kMaxFileBytes, text)) {
        LogF(kLogChannel, 0, ">? park outline %s cannot be read", hostPath.c_str());
        // ParseSvgOutline is not reached on this path, so the outputs are emptied here to leave no
        // earlier outline in them.
        points.clear();
        splits.clear();
        return -1;
    }
    return ParseSvgOutline(text, points, splits);
}
