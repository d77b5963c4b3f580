#include "tools/sound/WavCueWriter.h"

#include <cstring>

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutId(std::vector<uint8_t>& out, const char* id)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(id[i]));
}

void PutChunk(std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body)
{
    PutId(out, id);
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1)
        out.push_back(0);
}

} // namespace

std::vector<uint8_t> WavCueFile::Write() const
{
    const uint16_t align = blockAlign ? blockAlign : static_cast<uint16_t>(channels * bitsPerSample / 8);
    std::vector<uint8_t> format;
    Put16(format, formatTag);
    Put16(format, channels);
    Put32(format, sampleRate);
    Put32(format, bytesPerSecond ? bytesPerSecond : align * sampleRate);
    Put16(format, align);
    Put16(format, bitsPerSample);
    format.insert(format.end(), formatExtra.begin(), formatExtra.end());

    std::vector<uint8_t> body;
    PutId(body, "WAVE");
    PutChunk(body, "fmt ", format);
    PutChunk(body, "data", data);
    if (!cues.empty()) {
        std::vector<uint8_t> cue;
        Put32(cue, static_cast<uint32_t>(cues.size()));
        for (const Cue& point : cues) {
            Put32(cue, point.identifier);
            Put32(cue, point.sampleOffset);
            PutId(cue, "data");
            Put32(cue, 0);
            Put32(cue, 0);
            Put32(cue, point.sampleOffset);
        }
        PutChunk(body, "cue ", cue);
    }
    if (!labels.empty()) {
        std::vector<uint8_t> list;
        PutId(list, "adtl");
        for (const Label& label : labels) {
            std::vector<uint8_t> labl;
            Put32(labl, label.cueIdentifier);
            labl.insert(labl.end(), label.text.begin(), label.text.end());
            labl.push_back(0);
            PutChunk(list, "labl", labl);
        }
        PutChunk(body, "LIST", list);
    }

    std::vector<uint8_t> file;
    PutId(file, "RIFF");
    Put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}
