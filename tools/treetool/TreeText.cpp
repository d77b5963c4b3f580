/*
 * Parses the text line by line into a TreeTextState and turns that into bytes only when the whole
 * text has been read. TreeTextWords splits a line, ReadTreeLine handles the lines about the file
 * and the header, and ReadTreeField stores the others in the branch kind chosen by the last "kind"
 * line. The readers answer an empty string for success or the complaint, to which WriteTreeText
 * adds the line number. Because writing comes last, "version", "records" and "recordsize" may
 * stand on any line, and the last of each counts.
 */
#include "tools/treetool/TreeText.h"

#include "engine/kernel/ByteWriter.h"
#include "worldgen/decor/TreeDescription.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <sstream>

namespace {

// Whole and Number values take four bytes each in the record; a Texture is plain text copied into
// a slot of fixed size.
enum class TreeFieldType : uint8_t { Whole, Number, Texture };

// One word of the text form and its place in a kind's record. A count above 1 means that many
// four-byte values in a row from offset, so the record's layout must keep them side by side.
struct TreeTextField {
    const char* name;
    size_t offset;
    TreeFieldType type;
    size_t count;
};

using namespace treekind;

// "profile" and "droppable" are not listed, since they take a varying number of values and
// ReadTreeField handles them before it searches here. Names are matched exactly, including case.
constexpr TreeTextField kTreeTextFields[] = {
    {"generation", kGeneration, TreeFieldType::Whole, 1},
    {"child", kFirstChild, TreeFieldType::Whole, 1},
    {"sibling", kNextSibling, TreeFieldType::Whole, 1},
    {"planar", kPlanar, TreeFieldType::Whole, 1},
    {"card", kLeafCard, TreeFieldType::Whole, 1},
    {"cardonepoint", kCardOnePoint, TreeFieldType::Whole, 1},
    {"useprofile", kProfile, TreeFieldType::Whole, 1},
    {"latedroop", kLateDroop, TreeFieldType::Whole, 1},
    {"growup", kGrowUp, TreeFieldType::Whole, 1},
    {"cardupright", kCardUpright, TreeFieldType::Whole, 1},
    {"skip", kSkipProbability, TreeFieldType::Number, 1},
    {"swaygrowth", kSwayGrowth, TreeFieldType::Number, 1},
    {"outwardmin", kOutwardMin, TreeFieldType::Number, 1},
    {"outwardmax", kOutwardMax, TreeFieldType::Number, 1},
    {"cardposition", kCardPosition, TreeFieldType::Number, 1},
    {"lengthvariation", kLengthVariation, TreeFieldType::Number, 1},
    {"azimuthoffset", kAzimuthOffset, TreeFieldType::Number, 1},
    {"ribbonendwidth", kRibbonEndWidth, TreeFieldType::Number, 1},
    {"enabled", kEnabled, TreeFieldType::Whole, 1},
    {"lengthbyposition", kLengthByPosition, TreeFieldType::Whole, 1},
    {"deviationbyposition", kDeviationByPosition, TreeFieldType::Whole, 1},
    {"bendfirst", kBendFirst, TreeFieldType::Whole, 1},
    {"tip", kTip, TreeFieldType::Whole, 1},
    {"horizontal", kHorizontal, TreeFieldType::Whole, 1},
    {"radiusfromparent", kRadiusFromParent, TreeFieldType::Whole, 1},
    {"tube", kTube, TreeFieldType::Whole, 1},
    {"leavesunbounded", kLeavesUnbounded, TreeFieldType::Whole, 1},
    {"children", kChildrenPerParent, TreeFieldType::Whole, 1},
    {"tubethreshold", kTubeThreshold, TreeFieldType::Number, 1},
    {"leafthresholds", kLeafLower, TreeFieldType::Number, 2},
    {"length", kLength, TreeFieldType::Number, 1},
    {"childlength", kChildLength, TreeFieldType::Number, 1},
    {"span", kSpanStart, TreeFieldType::Number, 2},
    {"positionjitter", kPositionJitter, TreeFieldType::Number, 1},
    {"lastpoint", kLastPoint, TreeFieldType::Whole, 1},
    {"pointjitter", kPointJitter, TreeFieldType::Number, 1},
    {"droop", kDroop, TreeFieldType::Number, 1},
    {"spandivisor", kSpanDivisor, TreeFieldType::Number, 1},
    {"anglejitter", kAngleJitter, TreeFieldType::Number, 1},
    {"baseradius", kBaseRadius, TreeFieldType::Number, 1},
    {"radius", kStartRadius, TreeFieldType::Number, 2},
    {"radiusvariation", kRadiusVariation, TreeFieldType::Number, 1},
    {"bend", kBendA, TreeFieldType::Number, 2},
    {"deviation", kDeviationA, TreeFieldType::Number, 2},
    {"tubematerial", kTubeMaterial, TreeFieldType::Whole, 1},
    {"tuberepeat", kTubeRepeatU, TreeFieldType::Number, 2},
    {"tubetexture", kTubeTexture, TreeFieldType::Texture, 1},
    {"tubecolour", kTubeColour, TreeFieldType::Number, 3},
    {"tubesides", kTubeSideLimit, TreeFieldType::Whole, 1},
    {"ribbonorientation", kRibbonOrientation, TreeFieldType::Whole, 1},
    {"ribbonsteps", kRibbonSteps, TreeFieldType::Whole, 1},
    {"ribbonrows", kRibbonRows, TreeFieldType::Whole, 1},
    {"ribbon", kRibbonStart, TreeFieldType::Number, 2},
    {"leafsize", kLeafHalfWidth, TreeFieldType::Number, 2},
    {"leafmaterial", kLeafMaterial, TreeFieldType::Whole, 1},
    {"leafrepeat", kLeafRepeatU, TreeFieldType::Number, 2},
    {"leaftexture", kLeafTexture, TreeFieldType::Texture, 1},
    {"leafcolour", kLeafColour, TreeFieldType::Number, 3},
    {"lengthoffset", kLengthOffset, TreeFieldType::Number, 1},
};

// The word must be used up to its end, so "12x" and "1.5" are refused, and so is a value that does
// not fit 32 bits. A leading "+" is refused too, as from_chars does not take one.
bool ParseTreeWhole(const std::string& word, int32_t& out)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    return !word.empty() && result.ec == std::errc() && result.ptr == end;
}

bool ParseTreeNumber(const std::string& word, float& out)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    return !word.empty() && result.ec == std::errc() && result.ptr == end;
}

std::vector<std::string> TreeTextWords(std::string_view line)
{
    // Without a comment find gives npos and substr keeps the whole line. The mark counts inside a
    // word as well: "oak//old" gives "oak". A carriage return at the end of a line is a blank to
    // the stream and drops out.
    const size_t comment = line.find("//");
    std::istringstream in(std::string(line.substr(0, comment)));
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

/// What the text says, before it becomes bytes.
struct TreeTextState {
    TreeDescription description;
    int32_t version = 102;
    int32_t records = static_cast<int32_t>(TreeDescription::kMaxKinds);
    int32_t recordSize = static_cast<int32_t>(TreeDescription::kKindBytes);
    // -1 until the first "kind" line; ReadTreeField refuses fields until then.
    int32_t kind = -1;
};

// The words are indexed without a check, so callers compare the number of words with count first.
// On failure the values before the bad word are already in out.
bool ReadTreeNumbers(const std::vector<std::string>& words, size_t from, float* out, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (!ParseTreeNumber(words[from + i], out[i]))
            return false;
    return true;
}

std::string ReadTreeField(TreeTextState& s, const std::vector<std::string>& words)
{
    if (s.kind < 0)
        return "\"" + words[0] + "\" before the first \"kind\" line";
    const size_t k = static_cast<size_t>(s.kind);
    const size_t values = words.size() - 1;
    if (words[0] == "profile") {
        float pairs[2 * kMaxPoints];
        // The count is tested before the numbers are read, which keeps ReadTreeNumbers inside both
        // pairs and words.
        if (values % 2 != 0 || values > 2 * kMaxPoints || !ReadTreeNumbers(words, 1, pairs, values))
            return "profile takes up to 12 pairs of numbers";
        // Fractions and radii alternate in the table, 8 bytes a pair: the third pair goes to
        // offsets 16 and 20. No pair count is stored, and entries beyond the given pairs keep what
        // they held.
        for (size_t i = 0; i < values; ++i)
            s.description.SetKindFloat(k, kProfileTable + 4 * i, pairs[i]);
        return "";
    }
    if (words[0] == "droppable") {
        if (values > kMaxPoints)
            return "droppable takes up to 12 point indices";
        for (size_t i = 0; i < values; ++i) {
            int32_t index = 0;
            if (!ParseTreeWhole(words[1 + i], index))
                return "\"" + words[1 + i] + "\" is not a whole number";
            s.description.SetKindInt(k, kDroppable + 4 * i, index);
        }
        // The count tells how many indices are valid. A "droppable" line without values sets it to
        // 0, and a shorter line given later leaves the old indices in place beyond the new count.
        s.description.SetKindInt(k, kDroppableCount, static_cast<int32_t>(values));
        return "";
    }
    const auto field = std::find_if(std::begin(kTreeTextFields), std::end(kTreeTextFields),
                                    [&](const TreeTextField& f) { return words[0] == f.name; });
    if (field == std::end(kTreeTextFields))
        return "\"" + words[0] + "\" is not a field of a branch kind";
    if (values != field->count)
        return words[0] + " takes " + std::to_string(field->count) + " value(s)";
    // Values before a bad one are already stored when an error is returned; that does no harm,
    // because WriteTreeText then gives up the whole state.
    for (size_t i = 0; i < field->count; ++i) {
        const std::string& word = words[1 + i];
        if (field->type == TreeFieldType::Texture) {
            // The limit keeps the copy inside the field's slot and short of its last byte.
            if (word.size() >= kTextureBytes)
                return "a texture name of more than 31 characters";
            std::memcpy(s.description.kinds[k] + field->offset, word.data(), word.size());
        } else if (field->type == TreeFieldType::Whole) {
            int32_t value = 0;
            if (!ParseTreeWhole(word, value))
                return "\"" + word + "\" is not a whole number";
            s.description.SetKindInt(k, field->offset + 4 * i, value);
        } else {
            float value = 0.0f;
            if (!ParseTreeNumber(word, value))
                return "\"" + word + "\" is not a number";
            // "leafcolour 1 0.5 0" stores its values at offset, offset + 4 and offset + 8.
            s.description.SetKindFloat(k, field->offset + 4 * i, value);
        }
    }
    return "";
}

std::string ReadTreeLine(TreeTextState& s, const std::vector<std::string>& words)
{
    const std::string& key = words[0];
    if (key == "version" || key == "records" || key == "recordsize" || key == "kind") {
        int32_t value = 0;
        if (words.size() != 2 || !ParseTreeWhole(words[1], value))
            return key + " takes one whole number";
        if (key == "version") {
            s.version = value;
        } else if (key == "records") {
            // With at most 64 records of at most 4096 bytes, the records written take no more than
            // 262,144 bytes.
            if (value < 0 || value > 64)
                return "records takes 0 to 64";
            s.records = value;
        } else if (key == "recordsize") {
            if (value < 0 || value > 4096)
                return "recordsize takes 0 to 4096";
            s.recordSize = value;
        } else {
            if (value < 0 || value >= static_cast<int32_t>(TreeDescription::kMaxKinds))
                return "kind takes 0 to 8";
            // Naming a kind again goes back to it and keeps its other fields, but sets both links
            // to -1 once more. "child" and "sibling" lines therefore have to follow the last
            // "kind" line for that kind.
            s.kind = value;
            s.description.SetKindInt(static_cast<size_t>(value), kFirstChild, -1);
            s.description.SetKindInt(static_cast<size_t>(value), kNextSibling, -1);
        }
        return "";
    }
    if (key == "variation" || key == "sink") {
        const size_t count = key == "variation" ? 6 : 1;
        // Six is the larger of the two counts, and the word count is tested before the numbers are
        // read into it.
        float values[6];
        if (words.size() != count + 1 || !ReadTreeNumbers(words, 1, values, count))
            return key + " takes " + std::to_string(count) + " number(s)";
        const size_t offset = key == "variation" ? TreeDescription::kVariationOffset : TreeDescription::kSinkOffset;
        for (size_t i = 0; i < count; ++i)
            s.description.SetHeaderFloat(offset + 4 * i, values[i]);
        return "";
    }
    return ReadTreeField(s, words);
}

} // namespace

bool WriteTreeText(std::string_view text, std::vector<uint8_t>& out, std::string& error)
{
    TreeTextState s;
    size_t lineNumber = 0;
    size_t start = 0;
    // The test is <= so that the text after the last line break is read as a line too. For "a\nb",
    // of 3 characters, the second line ends at 3, start becomes 4 and the loop stops.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        // Blank and comment lines are counted before they are skipped, so the number in an error
        // matches the line in the file.
        ++lineNumber;
        const std::vector<std::string> words = TreeTextWords(text.substr(start, end - start));
        start = end + 1;
        if (words.empty())
            continue;
        const std::string what = ReadTreeLine(s, words);
        if (!what.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + what;
            return false;
        }
    }
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    // This form ignores "records" and "recordsize": it is the version and the nine full records, 4
    // + 9 * 552 = 4972 bytes.
    if (s.version <= TreeDescription::kLastHeaderlessVersion) {
        w.WriteI32(s.version);
        for (const auto& kind : s.description.kinds)
            w.WriteBytes(kind, TreeDescription::kKindBytes);
    } else {
        s.description.SetHeaderInt(TreeDescription::kVersionOffset, s.version);
        s.description.SetHeaderInt(TreeDescription::kCountOffset, s.records);
        s.description.SetHeaderInt(TreeDescription::kSizeOffset, s.recordSize);
        w.WriteBytes(s.description.header, TreeDescription::kHeaderBytes);
        for (int32_t k = 0; k < s.records; ++k) {
            // The record starts as zeros and receives what fits: a size of 100 keeps the first 100
            // bytes of the kind, a size of 600 keeps its 552 bytes and adds 48 zeros. Records past
            // the last kind stay zero, as there is nothing to copy for them.
            std::vector<uint8_t> record(static_cast<size_t>(s.recordSize), 0);
            if (k < static_cast<int32_t>(TreeDescription::kMaxKinds))
                std::memcpy(record.data(), s.description.kinds[k], std::min(record.size(), TreeDescription::kKindBytes));
            w.WriteBytes(record.data(), record.size());
        }
    }
    out = std::move(bytes);
    return true;
}
