/*
 * Fills a WaveInfo from a music file, either a RIFF wave or a raw compressed file with a fixed
 * header. For RIFF, WaveChunkReader walks the chunks once and gathers the format, the data range,
 * the cue points and the label keys. Labels meet their cues after the walk, because the chunks may
 * come in any order and a marker's position needs format and data offset as well. The path
 * overloads open the file, pass it to the File_Z overloads and close it again. Sample data is
 * located but not read.
 */
#include "platform/resources/WaveInfo.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/File_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "platform/resources/AdpcmDecoder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFormatBytes = 16;
constexpr uint32_t kCuePointBytes = 24;
constexpr uint32_t kMaxLabelText = 1024;

struct CuePoint {
    int32_t identifier;
    uint32_t sampleOffset;
};

// Entry i belongs to info.markers[i]; the pairing holds until PlaceMarkers sorts the markers.
struct PendingLabel {
    uint32_t cueIdentifier;
};

// Walks the chunks of an open RIFF file; every size is checked against the bytes left.
class WaveChunkReader {
public:
    WaveChunkReader(File_Z& file, WaveInfo& info) : file(file), info(info), fileSize(file.GetSize()) {}

    bool Run();

private:
    // Gives 0 when the position is at or past the end, where a plain subtraction would wrap.
    uint32_t Left() const { return fileSize > file.GetPosition() ? fileSize - file.GetPosition() : 0; }
    bool Skip(uint64_t count)
    {
        // The sum is made in 64 bits so that a huge size from the file cannot wrap, and it stops
        // at the end of the file. An oversized chunk therefore ends the walk, as Left() is then 0.
        const uint64_t target = std::min<uint64_t>(uint64_t{file.GetPosition()} + count, fileSize);
        return file.SeekFromStart(static_cast<uint32_t>(target));
    }
    bool ReadFormat(uint32_t size);
    void ReadData(uint32_t size);
    bool ReadCue(uint32_t size);
    bool ReadList(uint32_t size);
    void PlaceMarkers();

    File_Z& file;
    WaveInfo& info;
    uint32_t fileSize;
    bool haveFormat = false;
    std::vector<CuePoint> cues;
    std::vector<PendingLabel> labels;
};

bool WaveChunkReader::ReadFormat(uint32_t size)
{
    uint8_t bytes[kFormatBytes];
    if (size < kFormatBytes || !file.Read(kFormatBytes, bytes))
        return false;
    ByteReader in(bytes, sizeof bytes);
    info.formatTag = in.ReadU16();
    info.channels = in.ReadU16();
    info.samplesPerSec = in.ReadU32();
    info.avgBytesPerSec = in.ReadU32();
    info.blockAlign = in.ReadU16();
    info.bitsPerSample = in.ReadU16();
    // Set before the skip: once the 16 bytes are read, Run reports success even if the skip fails.
    haveFormat = true;
    // Extended formats (18 and 20 bytes are common) carry more after the 16 we use.
    return Skip(size - kFormatBytes);
}

void WaveChunkReader::ReadData(uint32_t size)
{
    info.dataOffset = file.GetPosition();
    // A stated size of 1000 with 600 bytes left is stored as 600. The position must be taken
    // before the skip.
    info.dataSize = std::min(size, Left());
    Skip(size);
}

bool WaveChunkReader::ReadCue(uint32_t size)
{
    uint8_t countBytes[4];
    if (size < 4 || !file.Read(4, countBytes))
        return Skip(size);
    const uint32_t count = ByteReader(countBytes, 4).ReadU32();
    // The count comes from the file: only the points that its chunk really holds are read.
    const uint32_t fits = std::min((size - 4) / kCuePointBytes, Left() / kCuePointBytes);
    // A chunk of 52 bytes has room for (52 - 4) / 24 = 2 points, so 2 are read even if the count
    // says 1000.
    const uint32_t used = std::min({count, fits, WaveInfo::kMaxMarkers});
    for (uint32_t i = 0; i < used; ++i) {
        uint8_t point[kCuePointBytes];
        if (!file.Read(kCuePointBytes, point))
            return false;
        ByteReader in(point, sizeof point);
        const auto identifier = in.ReadI32();
        // Of the 24 bytes, the first four are the identifier and the last four the sample offset;
        // the 16 between are not used.
        in.Skip(16);
        cues.push_back({identifier, in.ReadU32()});
    }
    // Cannot wrap below zero, since used is at most (size - 4) / kCuePointBytes.
    return Skip(size - 4 - used * kCuePointBytes);
}

bool WaveChunkReader::ReadList(uint32_t size)
{
    uint8_t type[4];
    if (size < 4 || !file.Read(4, type))
        return Skip(size);
    if (std::memcmp(type, "adtl", 4) != 0)
        return Skip(size - 4);
    uint32_t left = size - 4;
    while (left >= 12) {
        uint8_t header[12];
        if (!file.Read(12, header))
            return false;
        left -= 12;
        // The header is a four-byte tag, the body size and the cue identifier. The body size
        // includes the identifier, hence the 4 taken off for the text.
        ByteReader in(header + 4, 8);
        const uint32_t bodySize = in.ReadU32();
        const uint32_t cueIdentifier = in.ReadU32();
        const uint32_t textSize = bodySize >= 4 ? bodySize - 4 : 0;
        // Odd bodies are followed by a pad byte: a body of 9 has 5 bytes of text and takes 6 from
        // the list.
        const uint32_t padded = textSize + (bodySize & 1);
        // A label that claims more than its list holds ends the list.
        if (bodySize < 4 || padded > left)
            break;
        std::string text(std::min(textSize, kMaxLabelText), '\0');
        if (!text.empty() && !file.Read(static_cast<uint32_t>(text.size()), text.data()))
            return false;
        // Passes the pad byte and any text beyond kMaxLabelText, so the next header is read from
        // the right place.
        Skip(padded - text.size());
        left -= padded;
        // Labels over the limit are still walked but not kept. Marker and label are added together
        // to keep their indices equal.
        if (labels.size() < WaveInfo::kMaxMarkers) {
            text.resize(std::strlen(text.c_str()));
            // Position -1 stands until PlaceMarkers finds a cue point for the label.
            info.markers.Add({NameKeyOf(text.c_str()), -1});
            labels.push_back({cueIdentifier});
        }
    }
    return Skip(left);
}

void WaveChunkReader::PlaceMarkers()
{
    // The binary search below needs this order. Stability lets the first point read win when an
    // identifier occurs twice.
    std::stable_sort(cues.begin(), cues.end(),
                     [](const CuePoint& a, const CuePoint& b) { return a.identifier < b.identifier; });
    // This product is in bits; the division by 8 waits until after the multiplication, so samples
    // smaller than a byte work too. Two channels of 16 bits, sample offset 1000 and data at 44
    // give 32 * 1000 / 8 + 44 = 4044. The 64-bit product cannot overflow with these field widths.
    const uint64_t frameBytes = uint64_t{info.channels} * info.bitsPerSample;
    // Each label finds its cue point by identifier, in whatever order the labels were written.
    for (size_t label = 0; label < labels.size(); ++label) {
        const auto identifier = static_cast<int32_t>(labels[label].cueIdentifier);
        const auto cue = std::lower_bound(cues.begin(), cues.end(), identifier,
                                          [](const CuePoint& point, int32_t id) { return point.identifier < id; });
        if (cue == cues.end() || cue->identifier != identifier)
            continue;
        const uint64_t position = frameBytes * cue->sampleOffset / 8 + info.dataOffset;
        // A cue point past the data marks nothing the stream can reach.
        if (position <= uint64_t{info.dataOffset} + info.dataSize)
            info.markers[static_cast<uint32_t>(label)].position = static_cast<int32_t>(position);
    }
    // As an unsigned number -1 is the largest value, which puts unplaced markers last. The sort
    // has to follow the loop, which finds markers by label index.
    std::stable_sort(info.markers.begin(), info.markers.end(), [](const WaveMarker& a, const WaveMarker& b) {
        return static_cast<uint32_t>(a.position) < static_cast<uint32_t>(b.position);
    });
}

bool WaveChunkReader::Run()
{
    uint8_t riff[12];
    if (!file.Read(12, riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    uint8_t header[8];
    while (Left() >= 8 && file.Read(8, header)) {
        const uint32_t size = ByteReader(header + 4, 4).ReadU32();
        // The chunk's end is reckoned from here, whatever amount its reader consumed.
        const uint32_t start = file.GetPosition();
        bool ok = true;
        if (std::memcmp(header, "fmt ", 4) == 0)
            ok = ReadFormat(size);
        else if (std::memcmp(header, "data", 4) == 0)
            ReadData(size);
        else if (std::memcmp(header, "cue ", 4) == 0)
            ok = ReadCue(size);
        else if (std::memcmp(header, "LIST", 4) == 0)
            ok = ReadList(size);
        // A broken chunk ends the walk without rejecting the file; what was gathered so far is
        // kept, and the result depends on the format alone.
        if (!ok)
            break;
        // Every chunk ends at its stated size, padded to an even size.
        const uint64_t end = uint64_t{start} + size + (size & 1);
        // Moves forward or not at all. A chunk of 5 bytes starting at 20 ends at 26.
        if (end > file.GetPosition())
            Skip(end - file.GetPosition());
    }
    if (info.markers.GetCount() != 0)
        PlaceMarkers();
    return haveFormat;
}

} // namespace

bool ReadWaveInfo(File_Z& file, WaveInfo& info)
{
    // Only the markers are reset; the other fields are written when their chunk is read.
    info.markers.Clear();
    return WaveChunkReader(file, info).Run();
}

bool ReadWaveInfo(const char* path, WaveInfo& info)
{
    // Cleared before opening, so a failed open leaves no markers from an earlier file.
    info.markers.Clear();
    File_Z file;
    if (!file.Open(0, kFileRead | kFileNoPreload, path))
        return false;
    const bool read = ReadWaveInfo(file, info);
    file.Close();
    return read;
}

// Expects the file at its start. The fields other than the markers are filled after the size and
// tag checks pass, so a refused file leaves them alone.
bool ReadRawAdpcmInfo(File_Z& file, WaveInfo& info)
{
    info.markers.Clear();
    uint8_t bytes[AdpcmWaveFormat::kStoredBytes];
    const uint32_t size = file.GetSize();
    if (size < AdpcmWaveFormat::kStoredBytes || !file.Read(AdpcmWaveFormat::kStoredBytes, bytes))
        return false;
    const AdpcmWaveFormat format = AdpcmWaveFormat::Read(bytes);
    if (format.formatTag != AdpcmWaveFormat::kTag)
        return false;
    info.formatTag = format.formatTag;
    info.channels = format.channels;
    info.samplesPerSec = format.samplesPerSec;
    info.avgBytesPerSec = format.avgBytesPerSec;
    info.blockAlign = format.blockAlign;
    info.bitsPerSample = format.bitsPerSample;
    info.dataOffset = AdpcmWaveFormat::kStoredBytes;
    // Cannot wrap, as the size was checked above. With the 20-byte header, a file of 1020 bytes
    // has 1000 bytes of data.
    info.dataSize = size - AdpcmWaveFormat::kStoredBytes;
    return true;
}

bool ReadRawAdpcmInfo(const char* path, WaveInfo& info)
{
    info.markers.Clear();
    File_Z file;
    if (!file.Open(0, kFileRead | kFileNoPreload, path))
        return false;
    const bool read = ReadRawAdpcmInfo(file, info);
    file.Close();
    return read;
}
