/*
 * Turns manifest text into blocks of objects, one line at a time. Each line is split into words,
 * and the first word picks the branch; most branches append bytes to the key or payload of the
 * latest object, so the order of lines is the order of the bytes. A line reports trouble by
 * filling one shared text, which Parse checks after the branch and turns into an error with the
 * line number. Files named by a line are read during parsing, so fileFolder has to be set before
 * Parse is called.
 */
#include "tools/bigfile/BigFileManifest.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "tools/bigfile/BitmapDirective.h"
#include "tools/bigfile/GraphDirective.h"
#include "tools/bigfile/LodDirectives.h"
#include "tools/bigfile/FlareDirectives.h"
#include "tools/bigfile/ParticleDirectives.h"
#include "tools/bigfile/MeshDirective.h"
#include "tools/bigfile/MeshFileDirective.h"
#include "tools/bigfile/SkinDirective.h"
#include "tools/bigfile/SoundDirective.h"
#include "tools/bigfile/SurfaceDirective.h"
#include "tools/bigfile/TreeDirective.h"
#include "tools/bigfile/VolumeDirective.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <cstring>
#include <limits>

namespace {

// Words of one line: split at blanks, double-quoted groups kept whole, "//" outside quotes ends it.
bool SplitLine(std::string_view line, std::vector<std::string>& words)
{
    // The caller reuses one vector for all lines, so the words of the line before must go first.
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A carriage return counts as a blank, so text with CRLF line ends splits the same way.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (line.substr(i, 2) == "//") {
            // The comment mark is looked for only where a word would start: "a //b" gives the word
            // a, while "a//b" stays one word.
            break;
        } else if (c == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos)
                return false;
            // The quotes are dropped and there is no escape for a quote inside. An empty pair
            // gives an empty word, which still counts in the checks on the number of words.
            words.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // A quote also ends a plain word, so ab"c d" gives two words, ab and c d.
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '"')
                ++end;
            words.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// Accepts a word only if all of it is a number that fits T. For uint8_t, 255 and 0xFF pass, while
// 256, -1, 12x and a bare 0x fail. On failure out keeps the value it had.
template <class T>
bool ParseInteger(const std::string& word, T& out)
{
    std::string_view text = word;
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        // from_chars does not take a 0x prefix itself, so it is cut off here. The sign of a signed
        // hex value therefore stands after it: 0x-10 is -16, while -0x10 stops at the x and fails.
        text.remove_prefix(2);
        base = 16;
    }
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out, base);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool ParseFloat(const std::string& word, float& out)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    // The end test refuses trailing characters, so 1.5 passes and 1.5f does not. from_chars
    // ignores the locale: the decimal mark is a point on every machine.
    return !word.empty() && result.ec == std::errc() && result.ptr == end;
}

// The counted types of the stored lists and texts: a u32 count, then the values.
bool AppendCounted(const std::vector<std::string>& words, std::vector<uint8_t>& bytes, std::string& what)
{
    ByteWriter out(bytes);
    if (words[1] == "namekeys") {
        // The first two words are the directive and the type, so "data namekeys A B" stores the
        // count 2 and then two keys. With no names it stores a count of 0, an empty list.
        out.WriteU32(static_cast<uint32_t>(words.size() - 2));
        for (size_t i = 2; i < words.size(); ++i)
            out.WriteU32(ComputeNameKey(0, words[i]));
        return true;
    }
    // The type writes a single count, so a text with blanks has to be quoted to arrive as one
    // word.
    if (words.size() != 3) {
        what = "sizedtext takes one word";
        return false;
    }
    out.WriteU32(static_cast<uint32_t>(words[2].size()));
    out.WriteBytes(words[2].data(), words[2].size());
    return true;
}


// The "file" and "sizedfile" types: the bytes of files built before the manifest is read.
bool AppendFiles(const std::vector<std::string>& words, const std::string& folder, std::vector<uint8_t>& bytes,
                 std::string& what)
{
    // A sizedfile takes exactly one file because its count stands for one run of bytes; a plain
    // file line may name several, which are joined in order with nothing between them.
    const bool sized = words[1] == "sizedfile";
    if (sized && words.size() != 3) {
        what = "sizedfile takes one file";
        return false;
    }
    for (size_t i = 2; i < words.size(); ++i) {
        std::string file;
        std::string path;
        if (!ReadManifestFile(words[i], folder, file, path, what))
            return false;
        // The count before the bytes is a u32, so a larger file could not be described by it.
        if (file.size() > UINT32_MAX) {
            what = "cannot read " + path;
            return false;
        }
        ByteWriter out(bytes);
        if (sized)
            out.WriteU32(static_cast<uint32_t>(file.size()));
        out.WriteBytes(file.data(), file.size());
    }
    return true;
}

// Appends the values of a "key" or "data" line; false with what is wrong.
bool AppendValues(const std::vector<std::string>& words, const std::string& folder, std::vector<uint8_t>& bytes,
                  std::string& what)
{
    // Needs at least two words; the key and data branch of Parse checks this before calling.
    const std::string& type = words[1];
    // These types are handed over whole because they put a count in front or read files, while the
    // loop below treats each word by itself.
    if (type == "namekeys" || type == "sizedtext")
        return AppendCounted(words, bytes, what);
    if (type == "file" || type == "sizedfile")
        return AppendFiles(words, folder, bytes, what);
    ByteWriter out(bytes);
    for (size_t i = 2; i < words.size(); ++i) {
        const std::string& word = words[i];
        // A number is written before ok is looked at. A bad word thus leaves a 0 behind, but Parse
        // then fails and drops its working copy along with these bytes.
        bool ok = true;
        if (type == "u8") {
            uint8_t value = 0;
            ok = ParseInteger(word, value);
            out.WriteU8(value);
        } else if (type == "u16") {
            uint16_t value = 0;
            ok = ParseInteger(word, value);
            out.WriteU16(value);
        } else if (type == "u32") {
            uint32_t value = 0;
            ok = ParseInteger(word, value);
            out.WriteU32(value);
        } else if (type == "i32") {
            int32_t value = 0;
            ok = ParseInteger(word, value);
            out.WriteI32(value);
        } else if (type == "f32") {
            float value = 0.0f;
            ok = ParseFloat(word, value);
            out.WriteF32(value);
        } else if (type == "namekey") {
            out.WriteU32(ComputeNameKey(0, word));
        } else if (type == "text" || type == "cstring") {
            // Words are written without a separator: "text ab cd" gives abcd, while cstring closes
            // each word with its own zero byte.
            out.WriteBytes(word.data(), word.size());
            if (type == "cstring")
                out.WriteU8(0);
        } else if (type == "zeros") {
            uint32_t count = 0;
            // The cap of 16,777,216 bytes is per word and keeps a mistyped count from asking for a
            // huge block of memory. A count above it is reported like a word that is no number.
            ok = ParseInteger(word, count) && count <= 0x1000000u;
            bytes.resize(bytes.size() + (ok ? count : 0));
        } else {
            what = "unknown type \"" + type + "\"";
            return false;
        }
        if (!ok) {
            what = "\"" + word + "\" is not a " + type + " value";
            return false;
        }
    }
    return true;
}

} // namespace

bool ReadManifestFile(const std::string& name, const std::string& folder, std::string& contents, std::string& path,
                      std::string& what)
{
    // The name is checked before anything is opened; path is left unset for a refused name.
    if (!IsManifestFileName(name)) {
        what = "\"" + name + "\" is not a file name inside the manifest's folder";
        return false;
    }
    // With an empty folder the name is used alone, since a joining slash would make it a path from
    // the root.
    path = folder.empty() ? name : folder + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        what = "cannot read " + path;
        return false;
    }
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        what = "cannot read " + path;
        return false;
    }
    return true;
}

// Works on the text of the name alone and does not look at the disk. Just a piece that is exactly
// ".." is refused: "a/../b" fails, while "a..b" and "..a" pass.
bool IsManifestFileName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos)
        return false;
    size_t start = 0;
    // The test is <= so that the piece after the last slash is examined too. For the last piece
    // end becomes the name's size, which moves start one past it and ends the loop.
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

bool BigFileManifest::Parse(std::string_view text, std::string& error)
{
    // Everything is gathered in a separate manifest that replaces this one only after the last
    // line, so an error leaves this object unchanged. The folder is copied into it because that
    // final move would otherwise clear it.
    BigFileManifest parsed;
    parsed.fileFolder = fileFolder;
    std::vector<std::string> words;
    size_t lineNumber = 0;
    size_t start = 0;
    // With <= a last line without a newline is still parsed. Text that ends in a newline gives one
    // more, empty line, which is skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        ++lineNumber;
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        std::string what;
        if (!SplitLine(line, words)) {
            what = "a double quote is not closed";
        } else if (words.empty()) {
            continue;
        } else if (parsed.stream.Claims(words)) {
            // The streamed section is asked before the branches below, so a line it claims does
            // not reach them, whatever its first word. When it returns a payload, the line's
            // values are appended there; null means there is nothing to append.
            if (std::vector<uint8_t>* payload = parsed.stream.ParseLine(words, what))
                AppendValues(words, fileFolder, *payload, what);
        } else if (words[0] == "version" && words.size() == 2) {
            // The word count is part of the branch test, so a version line with a missing or extra
            // word ends in "not understood". If the line is repeated, the last one wins.
            parsed.version = words[1];
        } else if (words[0] == "preallocate" && words.size() == 1) {
            parsed.preallocate = true;
        } else if (words[0] == "block" && words.size() == 1) {
            parsed.blocks.emplace_back();
        } else if (words[0] == "object" && (words.size() == 3 || (words.size() == 4 && words[3] == "packed"))) {
            // An object belongs to the latest block, so one must have been started. The new object
            // has an empty key and payload, which the following lines fill.
            if (parsed.blocks.empty())
                what = "an object before the first block";
            else
                parsed.blocks.back().objects.push_back(Object{words[1], words[2], words.size() == 4, {}, {}});
        } else if (words[0] == "volume" || words[0] == "graph") {
            // These two directives receive the payload alone; key bytes for such an object have to
            // come from key lines.
            if (parsed.blocks.empty() || parsed.blocks.back().objects.empty())
                what = "\"" + words[0] + "\" before the first object";
            else if (words[0] == "volume")
                AppendVolumeDirective(words, fileFolder, parsed.blocks.back().objects.back().payload, what);
            else
                AppendGraphDirective(words, fileFolder, parsed.blocks.back().objects.back().payload, what);
        } else if (words[0] == "sound" || words[0] == "bitmap" || words[0] == "mesh" || words[0] == "skin") {
            if (parsed.blocks.empty() || parsed.blocks.back().objects.empty()) {
                what = "\"" + words[0] + "\" before the first object";
            } else {
                // The reference lasts for this one line only: a later object line may grow the
                // vector and move its elements.
                Object& object = parsed.blocks.back().objects.back();
                // "mesh file" must be tested before plain mesh, or the word file would go to the
                // directive that expects a shape.
                if (words[0] == "sound")
                    AppendSoundDirective(words, object.name, fileFolder, object.key, object.payload, what);
                else if (words[0] == "mesh" && words.size() > 1 && words[1] == "file")
                    AppendMeshFileDirective(words, object.name, fileFolder, object.key, object.payload, what);
                else if (words[0] == "skin")
                    AppendSkinDirective(words, object.name, fileFolder, object.key, object.payload, what);
                else if (words[0] == "mesh")
                    AppendMeshDirective(words, object.name, object.key, object.payload, what);
                else
                    AppendBitmapDirective(words, object.name, fileFolder, object.key, object.payload, what);
            }
        } else if (words[0] == "surface") {
            if (parsed.blocks.empty() || parsed.blocks.back().objects.empty()) {
                what = "\"surface\" before the first object";
            } else {
                Object& object = parsed.blocks.back().objects.back();
                AppendSurfaceDirective(words, object.name, fileFolder, object.key, object.payload, what);
            }
        } else if (words[0] == "flare" || words[0] == "rotshape" || words[0] == "rotshapedata") {
            if (parsed.blocks.empty() || parsed.blocks.back().objects.empty()) {
                what = "\"" + words[0] + "\" before the first object";
            } else {
                Object& object = parsed.blocks.back().objects.back();
                AppendFlareDirective(words, object.name, object.key, object.payload, what);
            }
        } else if (words[0] == "particles" || words[0] == "particlesdata" || words[0] == "warp") {
            if (parsed.blocks.empty() || parsed.blocks.back().objects.empty()) {
                what = "\"" + words[0] + "\" before the first object";
            } else {
                Object& object = parsed.blocks.back().objects.back();
                AppendParticleDirective(words, object.name, object.key, object.payload, what);
            }
        } else if (words[0] == "lod" || words[0] == "loddata") {
            if (parsed.blocks.empty() || parsed.blocks.back().objects.empty()) {
                what = "\"" + words[0] + "\" before the first object";
            } else {
                Object& object = parsed.blocks.back().objects.back();
                AppendLodDirective(words, object.name, object.key, object.payload, what);
            }
        } else if (words[0] == "tree") {
            if (parsed.blocks.empty() || parsed.blocks.back().objects.empty()) {
                what = "\"tree\" before the first object";
            } else {
                Object& object = parsed.blocks.back().objects.back();
                AppendTreeDirective(words, object.name, object.key, object.payload, what);
            }
        } else if (words[0] == "meshdata") {
            if (parsed.blocks.empty() || parsed.blocks.back().objects.empty())
                what = "\"meshdata\" before the first object";
            else
                AppendMeshDataDirective(words, fileFolder, parsed.blocks.back().objects.back().payload, what);
        } else if ((words[0] == "key" || words[0] == "data") && words.size() >= 2) {
            if (parsed.blocks.empty() || parsed.blocks.back().objects.empty()) {
                what = "\"" + words[0] + "\" before the first object";
            } else {
                Object& object = parsed.blocks.back().objects.back();
                // Key and payload grow separately, so their lines may be mixed: key u8 1, data u8
                // 2, key u8 3 gives the key 1 3 and the payload 2.
                AppendValues(words, fileFolder, words[0] == "key" ? object.key : object.payload, what);
            }
        } else {
            what = "\"" + words[0] + "\" line not understood";
        }
        // Parsing stops at the first bad line. Lines count from 1 and include blank and comment
        // lines, so the number matches a text editor's.
        if (!what.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + what;
            return false;
        }
    }
    *this = std::move(parsed);
    return true;
}
