/*
 * Serialises a hand-filled list of roads and lakes into the bytes of a road chunk. Tests fill the
 * public fields, then call Bytes, which writes the roads, the lakes and the linked word in a fixed
 * order. Nothing is validated, and a stored count of zero or more replaces the true one without
 * changing the data that follows it.
 */
#pragma once

#include "engine/kernel/ByteWriter.h"

#include <cstdint>
#include <utility>
#include <vector>

/// Builds road chunk payloads by hand, so tests can store what the writer never would (repeated
/// points, stray types, damaged counts).
class TestRoadChunk {
public:
    struct Road {
        uint8_t typeByte = 5;
        std::vector<std::pair<int32_t, int32_t>> quarterPoints;
    };
    struct Lake {
        float cellSize = 1.0f;
        float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f;
        float level = 0.0f;
        std::vector<uint32_t> words;
        int64_t storedWordCount = -1;   ///< the count written; -1 writes the true one
    };

    std::vector<Road> roads;
    std::vector<Lake> lakes;
    uint32_t linked = 0;
    int64_t storedRoadCount = -1;

    static void Point(ByteWriter& w, int32_t x, int32_t z)
    {
        // Keeps the low 20 bits of each coordinate, x above z, and writes five bytes with the
        // highest first. Without the mask the sign bits of a negative z would spill into x: the
        // point 1, -1 gives 00 00 1F FF FF.
        const uint64_t v = (static_cast<uint64_t>(static_cast<uint32_t>(x) & 0xFFFFFu) << 20)
                           | (static_cast<uint32_t>(z) & 0xFFFFFu);
        for (int shift = 32; shift >= 0; shift -= 8)
            w.WriteU8(static_cast<uint8_t>(v >> shift));
    }

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out;
        ByteWriter w(out);
        w.WriteU32(static_cast<uint32_t>(storedRoadCount >= 0 ? storedRoadCount : static_cast<int64_t>(roads.size())));
        for (float b : {-1.0f, -1.0f, 1.0f, 1.0f})
            w.WriteF32(b);
        for (const Road& r : roads) {
            w.WriteU8(r.typeByte);
            w.WriteU16(static_cast<uint16_t>(r.quarterPoints.size()));
            for (const auto& [x, z] : r.quarterPoints)
                Point(w, x, z);
        }
        w.WriteU32(static_cast<uint32_t>(lakes.size()));
        for (float b : {-1.0f, -1.0f, 1.0f, 1.0f})
            w.WriteF32(b);
        for (const Lake& l : lakes) {
            // Zero is a real override here; a negative count stands for the true size.
            w.WriteU32(static_cast<uint32_t>(l.storedWordCount >= 0 ? l.storedWordCount
                                                                     : static_cast<int64_t>(l.words.size())));
            for (float f : {l.cellSize, l.minX, l.minZ, l.maxX, l.maxZ, l.level})
                w.WriteF32(f);
            for (uint32_t word : l.words)
                w.WriteU32(word);
        }
        w.WriteU32(linked);
        return out;
    }
};
