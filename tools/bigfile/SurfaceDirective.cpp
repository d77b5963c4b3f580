/*
 * Parses a surface text into a Surface_Z and writes that as an object's key part and payload. Each
 * line is appended to its list as it is read, with its indices taken as plain numbers. Finish runs
 * after the last line and checks the indices of edges, patches and curves before it computes
 * spheres and boxes through them, so an edge may name a point written further down. Condition
 * lists are the exception: they must stand before the patch that names them.
 */
#include "tools/bigfile/SurfaceDirective.h"

#include "engine/geometry/CellGridBuilder.h"
#include "engine/geometry/SurfacePatch.h"
#include "engine/geometry/Surface_Z.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "tools/bigfile/BigFileManifest.h"
#include "tools/payloads/SurfacePayload.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr uint32_t kSurfaceObjectFlags = 0x001FFC30;
constexpr float kNoCone = 10001.0f;

// The whole word must be one finite number. from_chars also accepts "inf" and "nan", which the
// last test refuses; it does not accept a leading plus sign.
bool ToSurfaceFloat(const std::string& word, float& out)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    return !word.empty() && result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

// Reads decimal, or hexadecimal after 0x: "0x10" gives 16. The range is that of T, so for a 16-bit
// unsigned T both 65536 and -1 are refused. A bare "0x" leaves no digits and fails.
template <class T>
bool ToInteger(const std::string& word, T& out)
{
    std::string_view text = word;
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out, base);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// An empty text gives no parts, and a separator at the very end adds none: "1,2," gives two. An
// empty part in the middle is kept, and the number parsers then refuse it.
std::vector<std::string> SplitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// Exactly N numbers are needed. On failure the first entries of out may already be changed.
template <size_t N, class T>
bool ToIntegers(const std::string& text, T (&out)[N])
{
    const std::vector<std::string> parts = SplitAt(text, ',');
    if (parts.size() != N)
        return false;
    for (size_t i = 0; i < N; ++i)
        if (!ToInteger(parts[i], out[i]))
            return false;
    return true;
}

// The box and sphere around a set of points.
struct Extent {
    // The box starts inside out, so the first point added sets both corners. With no points the
    // half size would come out as -1e30, so callers add at least one before they use it.
    Vec3f low{1e30f, 1e30f, 1e30f};
    Vec3f high{-1e30f, -1e30f, -1e30f};
    std::vector<Vec3f> points;

    void Add(const Vec3f& p)
    {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        points.push_back(p);
    }
    Vec3f Centre() const { return (low + high) * 0.5f; }
    // The sphere sits at the box's centre and reaches the farthest point, so it holds all the
    // points but need not be the smallest that does. Points (0,0,0) and (2,0,0) give centre
    // (1,0,0) and radius 1.
    Sphere Bound() const
    {
        Sphere s{Centre(), 0.0f};
        for (const Vec3f& p : points)
            s.radius = std::max(s.radius, (p - s.centre).Length());
        return s;
    }
};

// Fills one surface: Line is called for each line of words, then Finish once. When either returns
// false, the surface may be left partly filled.
class SurfaceTextReader {
public:
    explicit SurfaceTextReader(Surface_Z& out) : s(out) {}

    // Sends the line to the method for its first word; w must hold at least one word.
    bool Line(const std::vector<std::string>& w, std::string& what)
    {
        const std::string& kind = w[0];
        if (kind == "point" || kind == "normal" || kind == "colour")
            return Vector(w, what);
        // The comma expression makes the answer true once the pair has been added, whatever Add
        // returns.
        if (kind == "uv")
            return Floats(w, 2, what) && (s.texCoords.Add(Vec2f(f[0], f[1])), true);
        if (kind == "attribute")
            return Attribute(w, what);
        if (kind == "edge")
            return Edge(w, what);
        if (kind == "condition")
            return Condition(w, what);
        if (kind == "patch")
            return Patch(w, what);
        if (kind == "wire" || kind == "path")
            return Curve(w, what);
        if (kind == "tree")
            return Tree(w, what);
        what = "\"" + kind + "\" is not a surface line";
        return false;
    }

    /// Indices against their lists, then the computed spheres and boxes.
    bool Finish(std::string& what)
    {
        // The edge lines are stored in corners. Their point numbers are checked before patches and
        // curves, which both reach points through edges.
        for (const SurfaceEdge& e : s.corners)
            for (uint16_t p : {e.endA, e.endB, e.controlA, e.controlB})
                if (p >= s.points.GetCount())
                    return Fail(what, "an edge names point " + std::to_string(p) + ", past the points");
        for (SurfaceFace& patch : s.faces)
            if (!FinishPatch(patch, what))
                return false;
        // Both kinds of curve get the sphere around their edge's four points, ends and controls
        // alike. The control points of a curve of this kind enclose it, so the sphere does too.
        for (auto* curves : {&s.wireCurves, &s.pathCurves})
            for (SurfaceCurve& c : *curves) {
                if (c.edge >= s.corners.GetCount())
                    return Fail(what, "a curve names edge " + std::to_string(c.edge) + ", past the edges");
                const SurfaceEdge& e = s.corners[c.edge];
                Extent extent;
                for (uint16_t p : {e.endA, e.endB, e.controlA, e.controlB})
                    extent.Add(s.points[p]);
                c.sphere = extent.Bound();
            }
        return true;
    }

private:
    // Sets the message and returns false, so that a check can report and leave in one statement.
    static bool Fail(std::string& what, std::string text)
    {
        what = std::move(text);
        return false;
    }

    // Reads exactly n numbers into f, which has room for four, so n must not pass 4.
    bool Floats(const std::vector<std::string>& w, size_t n, std::string& what)
    {
        if (w.size() != n + 1)
            return Fail(what, "\"" + w[0] + "\" takes " + std::to_string(n) + " numbers");
        for (size_t i = 0; i < n; ++i)
            if (!ToSurfaceFloat(w[i + 1], f[i]))
                return Fail(what, "\"" + w[i + 1] + "\" is not a number");
        return true;
    }

    bool Vector(const std::vector<std::string>& w, std::string& what)
    {
        if (!Floats(w, 3, what))
            return false;
        auto& list = w[0] == "point" ? s.points : (w[0] == "normal" ? s.normals : s.colours);
        // Indices are 16-bit, so a list stops at 65535 entries and its last index is 65534.
        if (list.GetCount() >= 0xFFFF)
            return Fail(what, "too many " + w[0] + " lines");
        list.Add(Vec3f(f[0], f[1], f[2]));
        return true;
    }

    bool Attribute(const std::vector<std::string>& w, std::string& what)
    {
        PointAttribute a{};
        if (w.size() != 5)
            return Fail(what, "\"attribute\" takes four words");
        for (int i = 0; i < 4; ++i)
            if (!ToInteger(w[i + 1], a.words[i]))
                return Fail(what, "\"" + w[i + 1] + "\" is not a word");
        s.attributes.Add(a);
        return true;
    }

    bool Edge(const std::vector<std::string>& w, std::string& what)
    {
        uint16_t v[4];
        if (w.size() != 5)
            return Fail(what, "\"edge\" takes four point numbers");
        for (int i = 0; i < 4; ++i)
            if (!ToInteger(w[i + 1], v[i]))
                return Fail(what, "\"" + w[i + 1] + "\" is not a point number");
        s.corners.Add(SurfaceEdge{v[0], v[1], v[2], v[3]});
        return true;
    }

    // Appends one list to the shared word array: its length, then its bit numbers. A first line
    // "condition 3 5" makes the array 0, 2, 3, 5 and its list starts at word 1; the next list
    // starts at word 4.
    bool Condition(const std::vector<std::string>& w, std::string& what)
    {
        if (s.conditions.GetCount() == 0)
            s.conditions.Add(0);    // word 0 is never a list
        // w.size() is just the number of words this line adds, as the keyword's place stands for
        // the length word. The limit keeps each start within 16 bits.
        if (s.conditions.GetCount() + w.size() > 0xFFFF)
            return Fail(what, "the condition lists pass 65535 words");
        listStarts.push_back(static_cast<uint16_t>(s.conditions.GetCount()));
        s.conditions.Add(static_cast<uint16_t>(w.size() - 1));
        for (size_t i = 1; i < w.size(); ++i) {
            uint16_t bit = 0;
            if (!ToInteger(w[i], bit))
                return Fail(what, "\"" + w[i] + "\" is not a bit number");
            s.conditions.Add(bit);
        }
        return true;
    }

    // Applies one NAME=VALUE word to the patch. A word without "=" gets an empty value, which the
    // known options then refuse.
    bool PatchOption(SurfaceFace& patch, const std::string& word, std::string& what)
    {
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
        bool ok = true;
        if (name == "reversed") {
            uint16_t d[4];
            ok = ToIntegers(value, d);
            // The four digits land in flag bits 1 to 4: "reversed=1,0,0,1" sets 0x2 and 0x10,
            // together 0x12. A digit above 1 ends the loop and fails the line.
            for (int k = 0; ok && k < 4; ++k) {
                ok = d[k] <= 1;
                patch.flags = static_cast<uint16_t>(patch.flags | (d[k] << (1 + k)));
            }
        } else if (name == "normals") {
            ok = ToIntegers(value, patch.normals);
        } else if (name == "colours") {
            ok = ToIntegers(value, patch.colours);
        } else if (name == "uv") {
            ok = ToIntegers(value, patch.texCoords);
        } else if (name == "uv2") {
            ok = ToIntegers(value, patch.texCoords2);
        } else if (name == "condition") {
            uint32_t k = 0;
            // Lists are numbered from 1 in the text, in the order of their lines. Only those read
            // so far count, and the patch stores the list's start word rather than its number.
            ok = ToInteger(value, k) && k >= 1 && k <= listStarts.size();
            if (ok)
                patch.conditionList = listStarts[k - 1];
        } else if (name == "cone") {
            const std::vector<std::string> parts = SplitAt(value, ',');
            ok = parts.size() == 8;
            for (size_t i = 0; ok && i < 8; ++i)
                ok = ToSurfaceFloat(parts[i], patch.normalCone[i]);
        } else if (name == "flags") {
            uint16_t extra = 0;
            ok = ToInteger(value, extra);
            // The value is added to the bits already set, so it cannot clear what "reversed" has
            // set, in either order.
            patch.flags = static_cast<uint16_t>(patch.flags | extra);
        } else {
            return Fail(what, "\"" + word + "\" is not a patch option");
        }
        if (!ok)
            return Fail(what, "\"" + word + "\" has a wrong value");
        return true;
    }

    // Needs at least seven words, with the material's name as the last fixed one; whatever follows
    // is an option.
    bool Patch(const std::vector<std::string>& w, std::string& what)
    {
        if (w.size() < 7 || w[5] != "material")
            return Fail(what, "\"patch\" takes four edge numbers, then \"material NAME\"");
        SurfaceFace patch;
        for (int k = 0; k < 4; ++k)
            if (!ToInteger(w[k + 1], patch.edges[k]))
                return Fail(what, "\"" + w[k + 1] + "\" is not an edge number");
        // Set before the options are read, so that a "cone" option can replace it.
        patch.normalCone[3] = kNoCone;
        patch.materialReference = Handle_Z(ComputeNameKey(0, w[6]));
        for (size_t i = 7; i < w.size(); ++i)
            if (!PatchOption(patch, w[i], what))
                return false;
        s.faces.Add(patch);
        return true;
    }

    bool Curve(const std::vector<std::string>& w, std::string& what)
    {
        SurfaceCurve c{};
        if (w.size() < 2 || !ToInteger(w[1], c.edge))
            return Fail(what, "\"" + w[0] + "\" takes an edge number");
        // Options come as pairs of name and value, so a name left without a value is refused. When
        // an option is repeated, the last value stays.
        for (size_t i = 2; i < w.size(); i += 2) {
            if (i + 1 >= w.size() || (w[i] != "flags" && w[i] != "contact"))
                return Fail(what, "\"" + w[i] + "\" is not a curve option");
            if (!ToInteger(w[i + 1], w[i] == "flags" ? c.flags : c.contactKind))
                return Fail(what, "\"" + w[i + 1] + "\" is not a word");
        }
        (w[0] == "wire" ? s.wireCurves : s.pathCurves).Add(c);
        return true;
    }

    // The eight words are the keyword, the centre and radius of the sphere, the flags and the two
    // links. Unlike a curve's, this sphere is given in the text and not computed.
    bool Tree(const std::vector<std::string>& w, std::string& what)
    {
        CurveTreeNode n{};
        if (w.size() != 8)
            return Fail(what, "\"tree\" takes a sphere, flags and two links");
        for (int i = 0; i < 4; ++i)
            if (!ToSurfaceFloat(w[i + 1], f[i]))
                return Fail(what, "\"" + w[i + 1] + "\" is not a number");
        n.sphere = {Vec3f(f[0], f[1], f[2]), f[3]};
        if (!ToInteger(w[5], n.flags) || !ToInteger(w[6], n.first) || !ToInteger(w[7], n.second))
            return Fail(what, "\"tree\" flags and links are integers");
        s.curveTree.Add(n);
        return true;
    }

    // Checks one patch's indices, then computes its sphere and box. The edges come first because
    // the control net is built from them; the points behind them have been checked by Finish.
    bool FinishPatch(SurfaceFace& patch, std::string& what)
    {
        for (uint16_t e : patch.edges)
            if (e >= s.corners.GetCount())
                return Fail(what, "a patch names edge " + std::to_string(e) + ", past the edges");
        // With three entries the indices 0 to 2 pass. With an empty list only 0 passes, so a
        // surface without normals or colours can still have patches.
        const auto check = [&](const uint16_t (&indices)[4], uint32_t count, const char* list) {
            for (uint16_t i : indices)
                if (count > 0 ? i >= count : i != 0)
                    return Fail(what, std::string("a patch names ") + list + " " + std::to_string(i) + ", past the list");
            return true;
        };
        // Both sets of texture coordinates index the one uv list.
        if (!check(patch.normals, s.normals.GetCount(), "normal") ||
            !check(patch.colours, s.colours.GetCount(), "colour") ||
            !check(patch.texCoords, s.texCoords.GetCount(), "uv") ||
            !check(patch.texCoords2, s.texCoords.GetCount(), "uv"))
            return false;
        PatchControlNet net;
        s.GetPatchControlNet(patch, net);
        Extent extent;
        for (const ControlPoint& p : net.points)
            extent.Add(p.Xyz());
        patch.sphere = extent.Bound();
        const Vec3f centre = extent.Centre();
        const Vec3f half = (extent.high - extent.low) * 0.5f;
        // Three rows of an unrotated frame with the centre in the fourth column, then the half
        // sizes. Points from x = 2 to x = 6 give centre.x 4 and half.x 2.
        const float box[16] = {1, 0, 0, centre.x, 0, 1, 0, centre.y, 0, 0, 1, centre.z, half.x, half.y, half.z, 0};
        std::copy(std::begin(box), std::end(box), patch.box);
        return true;
    }

    Surface_Z& s;
    // Scratch for the numbers of the current line; the next line that reads numbers overwrites it.
    float f[4] = {};
    // Start word of each condition list, in order of appearance.
    std::vector<uint16_t> listStarts;
};

// Writes the key part with bounds taken from the surface's points, not from its patches, so points
// that no edge uses still widen them.
void WriteSurfaceKey(ByteWriter& out, const std::string& objectName, const Surface_Z& s)
{
    Extent extent;
    for (const Vec3f& p : s.points)
        extent.Add(p);
    // A surface without points gets bounds of zero size at the origin instead of the inside-out
    // box.
    if (extent.points.empty())
        extent.Add(Vec3f(0.0f, 0.0f, 0.0f));
    const Sphere bound = extent.Bound();
    const Vec3f half = (extent.high - extent.low) * 0.5f;
    out.WriteU32(ComputeNameKey(0, objectName));
    out.WriteU32(0);
    for (const float v : {bound.centre.x, bound.centre.y, bound.centre.z, bound.radius})
        out.WriteF32(v);
    const float rows[12] = {1, 0, 0, bound.centre.x, 0, 1, 0, bound.centre.y, 0, 0, 1, bound.centre.z};
    for (const float v : rows)
        out.WriteF32(v);
    for (const float v : {half.x, half.y, half.z, 0.0f})
        out.WriteF32(v);
    out.WriteF32(0.0f);     // fade distance
    out.WriteU32(kSurfaceObjectFlags);
    out.WriteU16(static_cast<uint16_t>(ObjectType::Surface));
}

} // namespace

// Fills out from the text, or returns false with what set. Problems found in a line carry its
// number; those found by Finish do not, since they concern the lists as a whole.
bool ParseSurfaceText(const std::string& text, Surface_Z& out, std::string& what)
{
    SurfaceTextReader reader(out);
    std::istringstream in(text);
    std::string line;
    size_t number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number matches the one an editor shows.
        ++number;
        // Without a "#" find gives npos, and substr then keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        // Words are split at any whitespace, which also drops the carriage return of a text with
        // Windows line ends.
        std::vector<std::string> w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
        if (w.empty())
            continue;
        std::string problem;
        if (!reader.Line(w, problem)) {
            what = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    std::string problem;
    if (!reader.Finish(problem)) {
        what = problem;
        return false;
    }
    return true;
}

// The surface is built in a local object, and key and payload are first written after the parse
// has succeeded. A cell grid that cannot be built is no failure: the surface is then written
// without one.
bool AppendSurfaceDirective(const std::vector<std::string>& words, const std::string& objectName,
                            const std::string& fileFolder, std::vector<uint8_t>& key, std::vector<uint8_t>& payload,
                            std::string& what)
{
    if (words.size() != 2 || !IsManifestFileName(words[1])) {
        what = "\"surface\" takes one surface text inside the manifest's folder";
        return false;
    }
    const std::string path = fileFolder.empty() ? words[1] : fileFolder + "/" + words[1];
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        what = "cannot read " + path;
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Surface_Z surface;
    std::string problem;
    if (!ParseSurfaceText(text, surface, problem)) {
        what = words[1] + " " + problem;
        return false;
    }
    // The queries find their patches through the cell grid rather than testing every one.
    if (auto grid = std::make_unique<SurfaceCellGrid>(); CellGrid_Build(surface, *grid))
        surface.SetCellGrid(std::move(grid));
    ByteWriter keyOut(key);
    WriteSurfaceKey(keyOut, objectName, surface);
    ByteWriter payloadOut(payload);
    WriteSurfacePayload(payloadOut, surface);
    return true;
}
