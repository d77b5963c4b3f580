#pragma once

#include "engine/kernel/ByteWriter.h"

#include <cstdint>
#include <string>
#include <vector>

/// Writers of the stored mesh blocks for tests: plain descriptions in, little-endian bytes out.

struct TestChannel {
    std::string name;           ///< stored with its zero byte; "\x01" stores length 0
    uint32_t flags = 0;
    uint16_t value = 0;
    std::vector<uint16_t> words;
    std::vector<uint32_t> records;  ///< two words per record
};

/// A box node: children as 1-based numbers (0, 0 for a leaf with the given second word).
struct TestNode {
    uint16_t first = 0;
    uint16_t second = 0;
    uint32_t secondWord = 0;
};

inline void WriteTestNodes(ByteWriter& w, const std::vector<TestNode>& nodes)
{
    w.WriteU32(static_cast<uint32_t>(nodes.size()));
    for (const TestNode& n : nodes) {
        for (int i = 0; i < 3; ++i)
            w.WriteF32(-1.0f);
        w.WriteU32(uint32_t{n.first} << 16 | n.second);
        for (int i = 0; i < 3; ++i)
            w.WriteF32(1.0f);
        w.WriteU32(n.secondWord);
    }
}

inline void WriteTestChannelBlock(ByteWriter& w, const std::vector<TestNode>& nodes, const std::vector<TestChannel>& channels)
{
    WriteTestNodes(w, nodes);
    w.WriteU32(2);
    w.WriteU32(11);
    w.WriteU32(12);
    w.WriteU32(1);
    w.WriteU16(13);
    w.WriteU32(static_cast<uint32_t>(channels.size()));
    for (const TestChannel& c : channels) {
        if (c.name == "\x01") {
            w.WriteU32(0);
        } else {
            w.WriteU32(static_cast<uint32_t>(c.name.size() + 1));
            w.WriteBytes(c.name.c_str(), c.name.size() + 1);
        }
        w.WriteU32(c.flags);
        w.WriteU16(c.value);
        w.WriteU32(static_cast<uint32_t>(c.words.size()));
        for (uint16_t v : c.words)
            w.WriteU16(v);
        w.WriteU32(static_cast<uint32_t>(c.records.size() / 2));
        for (uint32_t v : c.records)
            w.WriteU32(v);
    }
}

struct TestDraw {
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    uint32_t adSurface = 0;     ///< 1-based, 0 for none
    uint32_t subEntries = 0;
    uint32_t vertexFormat = 8;  ///< the morph-target format unless a test says otherwise
};

/// A geometry block: vertex buffers of 3-float vertices, index buffers, advertising surfaces
/// (all coordinates = their index) and draw records.
inline void WriteTestGeometry(ByteWriter& w, const std::vector<std::vector<float>>& vertexBuffers,
                              const std::vector<std::vector<uint16_t>>& indexBuffers, uint32_t adSurfaces,
                              const std::vector<TestDraw>& draws)
{
    w.WriteU32(static_cast<uint32_t>(vertexBuffers.size()));
    for (const std::vector<float>& vb : vertexBuffers) {
        w.WriteU32(static_cast<uint32_t>(vb.size() / 3));
        w.WriteU32(12);
        w.WriteU32(0x102);
        for (float v : vb)
            w.WriteF32(v);
    }
    w.WriteU32(static_cast<uint32_t>(indexBuffers.size()));
    for (const std::vector<uint16_t>& ib : indexBuffers) {
        w.WriteU32(static_cast<uint32_t>(ib.size()));
        w.WriteU32(101);
        for (uint16_t v : ib)
            w.WriteU16(v);
    }
    w.WriteU32(adSurfaces);
    for (uint32_t s = 0; s < adSurfaces; ++s)
        for (int i = 0; i < 15; ++i)
            w.WriteF32(static_cast<float>(s));
    w.WriteU32(static_cast<uint32_t>(draws.size()));
    for (const TestDraw& d : draws) {
        const uint32_t words[12] = {d.vertexBuffer, d.indexBuffer, 77, d.adSurface, 4 | d.vertexFormat << 16, 0, 3, 5, 1, 9, 0, 12};
        for (uint32_t word : words)
            w.WriteU32(word);
        w.WriteU32(d.subEntries);
        for (uint32_t i = 0; i < d.subEntries * 28; ++i)
            w.WriteU8(static_cast<uint8_t>(i));
    }
}
