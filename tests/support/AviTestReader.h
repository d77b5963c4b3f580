/*
 * Parses an AVI file at fixed offsets and keeps its header values, frames and index flags for a
 * test to compare. Read loads the whole file and hands it to Parse, which stops at the first
 * mismatch and puts its name in the error string. An empty string therefore means that the whole
 * layout matched, and callers should look at it before they use the other fields.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

/// Reads back the RIFF AVI files of the capture tests, checking the layout as it goes: the RIFF
/// header and size, the "hdrl" list with "avih", the "strl" list with "strh" and "strf", the
/// "movi" list of "00db" frame chunks and the "idx1" index pointing at them. `error` names the first
/// thing that is not as written; the fields hold what was read until then.
struct AviTestFile {
    std::string error;
    uint32_t microSecondsPerFrame = 0;
    uint32_t mainFlags = 0;
    uint32_t totalFrames = 0;
    uint32_t streams = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::string streamType;
    uint32_t scale = 0;
    uint32_t rate = 0;
    uint32_t length = 0;
    int32_t formatWidth = 0;
    int32_t formatHeight = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    // Starts at a value other than 0, which stands for uncompressed pixels, so a header that was
    // not reached cannot pass for an uncompressed one.
    uint32_t compression = 0xFFFFFFFFu;
    std::vector<std::vector<uint8_t>> frames;
    std::vector<uint32_t> indexFlags;

    static AviTestFile Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened yields no bytes, which Parse reports as a missing header.
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        AviTestFile file;
        file.Parse(bytes);
        return file;
    }

private:
    static uint32_t U32(const std::vector<uint8_t>& b, size_t at)
    {
        // Little-endian and without a bounds check, so the caller makes sure that four bytes are
        // there. The top byte is made unsigned first, since shifting a value of 128 or more by 24
        // would not fit an int.
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
    }
    static uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
    static bool Is(const std::vector<uint8_t>& b, size_t at, const char* code)
    {
        return at + 4 <= b.size() && std::memcmp(&b[at], code, 4) == 0;
    }
    bool Fail(const char* what)
    {
        error = what;
        return false;
    }

    bool Parse(const std::vector<uint8_t>& b)
    {
        // 224 bytes reach just past the "movi" tag, which covers the fixed offsets read before the
        // frame loop.
        if (b.size() < 224 || !Is(b, 0, "RIFF") || !Is(b, 8, "AVI "))
            return Fail("no RIFF AVI header");
        if (U32(b, 4) != b.size() - 8)
            return Fail("RIFF size");
        // The list's 192 bytes count from its type at 20, so it ends at 212, where the "movi" list
        // must begin. The inner list agrees: 96 + 116 = 212.
        if (!Is(b, 12, "LIST") || U32(b, 16) != 192 || !Is(b, 20, "hdrl") || !Is(b, 24, "avih") || U32(b, 28) != 56)
            return Fail("hdrl list");
        microSecondsPerFrame = U32(b, 32);
        mainFlags = U32(b, 44);
        totalFrames = U32(b, 48);
        streams = U32(b, 56);
        width = U32(b, 64);
        height = U32(b, 68);
        if (!Is(b, 88, "LIST") || U32(b, 92) != 116 || !Is(b, 96, "strl") || !Is(b, 100, "strh") || U32(b, 104) != 56)
            return Fail("strl list");
        streamType.assign(reinterpret_cast<const char*>(&b[108]), 4);
        scale = U32(b, 128);
        rate = U32(b, 132);
        length = U32(b, 140);
        if (!Is(b, 164, "strf") || U32(b, 168) != 40 || U32(b, 172) != 40)
            return Fail("strf chunk");
        formatWidth = static_cast<int32_t>(U32(b, 176));
        formatHeight = static_cast<int32_t>(U32(b, 180));
        planes = U16(b, 184);
        bitCount = U16(b, 186);
        compression = U32(b, 188);
        if (!Is(b, 212, "LIST") || !Is(b, 220, "movi"))
            return Fail("movi list");
        // A list's size includes its four-byte type, so it is counted from the "movi" tag at 220
        // and not from the first frame at 224.
        const size_t moviEnd = 220 + static_cast<size_t>(U32(b, 216));
        if (moviEnd > b.size())
            return Fail("movi size");
        std::vector<size_t> chunkOffsets;
        for (size_t at = 224; at < moviEnd;) {
            // The order of the tests matters: the chunk header must fit before its size is read.
            // No pad byte is stepped over below, so the next tag has to follow the pixels
            // directly.
            if (at + 8 > moviEnd || !Is(b, at, "00db") || at + 8 + U32(b, at + 4) > moviEnd)
                return Fail("frame chunk");
            // Index offsets count from the "movi" tag, so the first frame is at 4. If it holds 12
            // bytes, the next chunk starts at 244 and its offset is 24.
            chunkOffsets.push_back(at - 220);
            frames.emplace_back(b.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                b.begin() + static_cast<std::ptrdiff_t>(at + 8 + U32(b, at + 4)));
            at += 8 + U32(b, at + 4);
        }
        // The index must end exactly at the end of the file and hold one 16-byte entry for each
        // frame found.
        if (!Is(b, moviEnd, "idx1") || moviEnd + 8 + U32(b, moviEnd + 4) != b.size() ||
            U32(b, moviEnd + 4) != 16 * frames.size())
            return Fail("idx1 chunk");
        for (size_t i = 0; i < frames.size(); ++i) {
            const size_t entry = moviEnd + 8 + 16 * i;
            if (!Is(b, entry, "00db") || U32(b, entry + 8) != chunkOffsets[i] || U32(b, entry + 12) != frames[i].size())
                return Fail("index entry");
            // The flags are stored and not judged here; indexFlags[i] belongs to frames[i].
            indexFlags.push_back(U32(b, entry + 4));
        }
        return true;
    }
};
