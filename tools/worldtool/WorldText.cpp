/*
 * Builds a WorldText from its text form. Parse cuts a line into words and either sets it aside for
 * TerrainText::Parse or passes it to ParseWorldLine, which chooses a handler by the first word.
 * Handlers fill the payload of a local WorldText and return null, or a message that Parse prefixes
 * with the line number. Edges refer to points and zones to edges by index, so those must stand
 * higher up in the text. The caller's object is replaced only after everything has been read.
 */
#include "tools/worldtool/WorldText.h"

#include "engine/kernel/NameKey_Z.h"
#include "tools/worldtool/WorldToolArgs.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace {

// Without a '#', find gives npos and substr keeps the whole line. A '#' also cuts inside a word:
// "decor A#B" gives decor and A.
std::vector<std::string> SplitWorldWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line.substr(0, line.find('#')));
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// The words must end exactly at first + count, so a surplus word fails just as a missing one does.
// After a failure out may be partly filled.
bool ReadWorldFloats(const std::vector<std::string>& words, size_t first, size_t count, float* out)
{
    if (words.size() != first + count)
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (!WorldToolArgs::ReadFloat(words[first + i], out[i]))
            return false;
    }
    return true;
}

bool ReadWorldInts(const std::vector<std::string>& words, size_t first, std::vector<int32_t>& out)
{
    for (size_t i = first; i < words.size(); ++i) {
        int32_t value = 0;
        if (!WorldToolArgs::ReadInt(words[i], value))
            return false;
        out.push_back(value);
    }
    return true;
}

uint32_t KeyOfWord(const std::string& word) { return NameKeyOf(word.c_str()); }

// Takes the optional tails off the end of a copy, last one first, until the six required words
// remain; this fixes their order as ellipse, height, ground. With all three given, 14 words shrink
// to 9, then 7, then 6. A misplaced or incomplete tail leaves a wrong count and ends in the usage
// message.
const char* ParseFlatLine(const std::vector<std::string>& words, GenWorldPayload& payload)
{
    static const char* const kFlatUsage = "flat OBJECT X Z RADIUS SHAPE [ellipse] [height Y] [ground DIRT NOISE "
                                          "DUNE GRASS]: radius above 0, shape 0 to 255";
    std::vector<std::string> shape = words;
    // The flat's ground: dirt share, grass noise weight, dune add and grass add (1 1 0 0 without
    // the five words), which the ground's cover rules blend in over the flat.
    float ground[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    // Six required words plus five make 11; testing the size first also keeps the index from the
    // end in range.
    if (shape.size() >= 11 && shape[shape.size() - 5] == "ground") {
        if (!ReadWorldFloats(shape, shape.size() - 4, 4, ground))
            return kFlatUsage;
        shape.resize(shape.size() - 5);
    }
    // The flat's level: the height its core is brought to (0 without the two words).
    float height = 0.0f;
    if (shape.size() >= 8 && shape[shape.size() - 2] == "height") {
        if (!WorldToolArgs::ReadFloat(shape.back(), height))
            return kFlatUsage;
        shape.resize(shape.size() - 2);
    }
    const bool ellipse = shape.size() == 7 && shape[6] == "ellipse";
    if (ellipse)
        shape.pop_back();
    float v[4];
    // The bounds on v[3] make the later cast to uint8_t well defined; a fraction is dropped there,
    // so shape 3.7 is stored as 3.
    if (shape.size() != 6 || !ReadWorldFloats(shape, 2, 4, v) || !(v[2] > 0.0f) || v[3] < 0.0f || v[3] > 255.0f)
        return kFlatUsage;
    FlatPlacement flat;
    flat.object = Handle_Z(KeyOfWord(words[1]));
    flat.transform.m[0][0] = 1.0f;
    flat.transform.m[1][1] = 1.0f;
    flat.transform.m[2][2] = 1.0f;
    // The position goes into row 3 of the matrix, whereas a blocker's rows hold it in column 3.
    flat.transform.m[3][0] = v[0];
    flat.transform.m[3][1] = height;
    flat.transform.m[3][2] = v[1];
    flat.transform.m[3][3] = 1.0f;
    flat.radius = v[2];
    flat.values[0] = 1.0f;
    std::copy(ground, ground + 4, flat.values + 1);
    flat.shape = static_cast<uint8_t>(v[3]);
    flat.bytes[0] = 128;
    flat.bytes[1] = ellipse ? 1 : 0;
    payload.flats.push_back(flat);
    return nullptr;
}

// The radius is half the box's diagonal, the distance from centre to corner: half-extents 3, 4 and
// 12 give 13. Zero half-extents are accepted.
const char* ParseBlockerLine(const std::vector<std::string>& words, GenWorldPayload& payload)
{
    float v[6];
    if (!ReadWorldFloats(words, 1, 6, v) || v[3] < 0.0f || v[4] < 0.0f || v[5] < 0.0f)
        return "blocker X Y Z HX HY HZ: half-extents 0 or more";
    BlockerBox box;
    for (int axis = 0; axis < 3; ++axis) {
        box.rows[axis][axis] = 1.0f;
        box.rows[axis][3] = v[axis];
        box.halfExtents[axis] = v[3 + axis];
    }
    box.radius = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
    payload.blockers.push_back(box);
    return nullptr;
}

const char* ParseZoneLine(const std::vector<std::string>& words, GenWorldPayload& payload)
{
    const std::string& keyword = words[0];
    std::vector<int32_t> ints;
    if (keyword == "point") {
        float v[2];
        if (!ReadWorldFloats(words, 1, 2, v))
            return "point X Z";
        payload.zones.AddPoint(v[0], v[1]);
    } else if (keyword == "edge") {
        // The word count is tested first, so ints holds two entries by the time they are indexed.
        // With two points listed, only 0 and 1 are valid.
        if (words.size() != 3 || !ReadWorldInts(words, 1, ints) || ints[0] < 0 || ints[1] < 0 ||
            size_t(ints[0]) >= payload.zones.Points().size() || size_t(ints[1]) >= payload.zones.Points().size())
            return "edge A B: two points listed above";
        payload.zones.AddEdge(ints[0], ints[1]);
    } else {
        if (words.size() < 3 || words[1].size() >= MapZoneSet::kNameBytes || !ReadWorldInts(words, 2, ints))
            return "zone NAME EDGE...: a name under 32 characters and edges listed above";
        // The indices are all checked before AddZone, so a bad one adds no zone at all.
        for (int32_t e : ints) {
            if (e < 0 || size_t(e) >= payload.zones.Edges().size())
                return "zone NAME EDGE...: a name under 32 characters and edges listed above";
        }
        payload.zones.AddZone(words[1].c_str(), ints);
    }
    return nullptr;
}

const char* ParseWorldLine(const std::vector<std::string>& words, WorldText& text)
{
    GenWorldPayload& payload = text.payload;
    const std::string& keyword = words[0];
    if (keyword == "parent" || keyword == "decor" || keyword == "roads") {
        if (words.size() != 2)
            return "parent, decor and roads take one name";
        // A repeated line overwrites the key that an earlier one set.
        uint32_t& key = keyword == "parent" ? payload.parentNodeKey
                        : keyword == "decor" ? payload.decorParametersKey : payload.roadNetworkKey;
        key = KeyOfWord(words[1]);
    } else if (keyword == "material" || keyword == "resource") {
        // Repeated lines append to the same list, and "-" holds a place with key 0: a first line
        // "material A - B" puts B in slot 2. The limit below therefore counts the keys of all
        // material lines so far.
        std::vector<uint32_t>& keys = keyword == "material" ? payload.materialKeys : payload.drawResourceKeys;
        for (size_t i = 1; i < words.size(); ++i)
            keys.push_back(words[i] == "-" ? 0u : KeyOfWord(words[i]));
        if (keys.size() > GenWorldPayload::kMaterialSlots && keyword == "material")
            return "more than 40 materials";
    } else if (keyword == "layer") {
        int32_t value = 0;
        if (words.size() < 3 || words[1].size() > GenWorldLayerRecord::kMaxNameBytes ||
            !WorldToolArgs::ReadInt(words[2], value))
            return "layer NAME VALUE [OBJECT...]";
        // A negative VALUE wraps on the cast: -1 is stored as 4294967295.
        GenWorldLayerRecord layer{static_cast<uint32_t>(value), words[1], {}};
        for (size_t i = 3; i < words.size(); ++i)
            layer.objectKeys.push_back(KeyOfWord(words[i]));
        payload.layers.push_back(std::move(layer));
    } else if (keyword == "flat") {
        return ParseFlatLine(words, payload);
    } else if (keyword == "blocker") {
        return ParseBlockerLine(words, payload);
    } else if (keyword == "poi") {
        int32_t kind = 0;
        float v[3];
        if (words.size() != 5 || !WorldToolArgs::ReadInt(words[1], kind) || !ReadWorldFloats(words, 2, 3, v))
            return "poi KIND X Y Z";
        PointOfInterestRecord point;
        point.kind = static_cast<uint32_t>(kind);
        point.position[0] = v[0];
        point.position[1] = v[1];
        point.position[2] = v[2];
        payload.pointsOfInterest.push_back(point);
    } else if (keyword == "point" || keyword == "edge" || keyword == "zone") {
        return ParseZoneLine(words, payload);
    } else {
        return "unknown keyword";
    }
    return nullptr;
}

} // namespace

bool WorldText::Parse(const std::string& text, WorldText& out, std::string& error)
{
    WorldText read;
    std::string terrainLines;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::vector<std::string> words = SplitWorldWords(line);
        if (words.empty() || words[0] == "seed" || words[0] == "slot") {
            terrainLines += line + "\n";
            continue;
        }
        terrainLines += "\n";   // keeps the terrain text's line numbers those of this text
        if (const char* problem = ParseWorldLine(words, read)) {
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    if (!TerrainText::Parse(terrainLines, read.terrain, error))
        return false;
    read.payload.seed = read.terrain.seed;
    read.payload.noiseKeys.clear();
    // noiseKeys runs up to the highest slot with an image, and gaps below it get key 0 so that
    // positions match slot numbers. Images in slots 0 and 2 give three keys, the middle one 0; no
    // images leave the list empty.
    int last = -1;
    for (int slot = 0; slot < TerrainText::kSlotCount; ++slot) {
        if (!read.terrain.images[size_t(slot)].empty())
            last = slot;
    }
    for (int slot = 0; slot <= last; ++slot) {
        const std::string& name = read.terrain.images[size_t(slot)];
        read.payload.noiseKeys.push_back(name.empty() ? 0u : KeyOfWord(name));
    }
    out = std::move(read);
    return true;
}
