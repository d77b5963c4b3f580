#pragma once

#include "engine/kernel/NameKey_Z.h"

#include <cstdint>
#include <string>
#include <vector>

class ByteWriter;

/// A spatial grid as a world stores it, with every cell empty and no entries: cols × rows cells
/// of cellSize over the rectangle from (minX, minZ). cols 0 is a grid that is not set up.
struct GridContent {
    float minX = 0.0f;
    float minZ = 0.0f;
    int32_t cols = 0;
    int32_t rows = 0;
    float cellSize = 100.0f;
};

/// Everything a world stores after its key, in stored order (name keys for every reference).
struct WorldContent {
    NameKey_Z root = 0;
    NameKey_Z warp = 0;
    NameKey_Z library = 0;
    NameKey_Z resource3 = 0;
    NameKey_Z generatedWorld = 0;
    NameKey_Z rootKey = 0;
    std::vector<NameKey_Z> resources;
    std::string text;
    GridContent displayGrid;
    GridContent collisionGrid;
    std::vector<NameKey_Z> objects;
    std::vector<NameKey_Z> zoneNodes;
    std::vector<NameKey_Z> graphs;
    std::vector<NameKey_Z> zoneObjects;
    std::vector<NameKey_Z> list6;
    std::vector<NameKey_Z> list7;
    uint32_t ignored = 0;
    std::vector<NameKey_Z> list9;
};

void WriteGridPayload(ByteWriter& w, const GridContent& grid);
void WriteWorldPayload(ByteWriter& w, const WorldContent& world);

/// Everything a world reference stores after its object key block: its resources block (the
/// world's first fields), its 64-byte records, six words, its 8-byte records, its name and the
/// name keys of the piece's nodes.
struct WorldRefContent {
    NameKey_Z root = 0;
    NameKey_Z library = 0;
    NameKey_Z rootKey = 0;
    std::vector<NameKey_Z> resources;
    std::string text;
    uint32_t recordCount = 0;
    uint32_t values[6] = {};
    uint32_t pairCount = 0;
    std::string name;
    std::vector<NameKey_Z> nodeKeys;
};

void WriteWorldRefPayload(ByteWriter& w, const WorldRefContent& reference);

/// One entry of a game-object library.
struct GameObjEntryContent {
    std::string name;
    uint32_t key = 0;
    std::vector<NameKey_Z> objects;
};

void WriteGameObjPayload(ByteWriter& w, const std::vector<GameObjEntryContent>& entries);
/// A byte block or a text: its size, then its bytes.
void WriteSizedPayload(ByteWriter& w, const std::string& bytes);
