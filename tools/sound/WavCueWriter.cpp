/*
 * Assembles a WAVE file from the inside out: each chunk's body is built in a vector of its own, so
 * its size is known when PutChunk writes it in front. WavCueFile::Write gathers the chunks in one
 * body and puts the RIFF header before it last.
 */
#include "tools/sound/WavCueWriter.h"

#include "engine/kernel/ByteWriter.h"

#include <cstring>

namespace {

void PutId(std::vector<uint8_t>& out, const char* id)
{
    // The id must have at least four characters; shorter names carry their own blanks, as in "cue
    // ".
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(id[i]));
}

void PutChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body)
{
    PutId(out, id);
    ByteWriter(out).WriteU32(static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    // The pad byte is not part of the stored size: a label of four letters has a body of 4 + 4 + 1
    // = 9 bytes, stored as 9 and followed by one zero.
    if (body.size() & 1)
        out.push_back(0);
}

} // namespace

std::vector<uint8_t> WavCueFile::Write() const
{
    // 16-bit mono gives an alignment of 2, and at 22050 Hz a byte rate of 44100.
    const uint16_t align = blockAlign ? blockAlign : static_cast<uint16_t>(channels * bitsPerSample / 8);
    std::vector<uint8_t> format;
    ByteWriter formatOut(format);
    formatOut.WriteU16(formatTag);
    formatOut.WriteU16(channels);
    formatOut.WriteU32(sampleRate);
    formatOut.WriteU32(bytesPerSecond ? bytesPerSecond : align * sampleRate);
    formatOut.WriteU16(align);
    formatOut.WriteU16(bitsPerSample);
    format.insert(format.end(), formatExtra.begin(), formatExtra.end());

    std::vector<uint8_t> body;
    PutId(body, "WAVE");
    PutChunk(body, "fmt ", format);
    PutChunk(body, "data", data);
    if (!cues.empty()) {
        std::vector<uint8_t> cue;
        ByteWriter(cue).WriteU32(static_cast<uint32_t>(cues.size()));
        for (const Cue& point : cues) {
            ByteWriter(cue).WriteU32(point.identifier);
            ByteWriter(cue).WriteU32(point.sampleOffset);
            PutId(cue, "data");
            ByteWriter pointOut(cue);
            pointOut.WriteU32(0);
            pointOut.WriteU32(0);
            // The sample offset is stored twice in each 24-byte cue point, as its position and as
            // its offset in the data chunk.
            pointOut.WriteU32(point.sampleOffset);
        }
        PutChunk(body, "cue ", cue);
    }
    if (!labels.empty()) {
        std::vector<uint8_t> list;
        PutId(list, "adtl");
        for (const Label& label : labels) {
            std::vector<uint8_t> labl;
            ByteWriter(labl).WriteU32(label.cueIdentifier);
            labl.insert(labl.end(), label.text.begin(), label.text.end());
            labl.push_back(0);
            PutChunk(list, "labl", labl);
        }
        PutChunk(body, "LIST", list);
    }

    std::vector<uint8_t> file;
    PutId(file, "RIFF");
    // The size counts "WAVE" and the padded chunks, but not the 8 bytes of "RIFF" and the size
    // itself.
    ByteWriter(file).WriteU32(static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}
