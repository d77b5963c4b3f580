#pragma once

#include <cstdint>
#include <vector>

/// The world's pool of draw items, numbered from 1 with 16-bit links (0 is none). Emptied at
/// every camera request; the generation control fills it.
struct WorldItemPool {
    /// Five words of one pooled item, then its next and previous links.
    struct Item {
        uint32_t words[5] = {};
        uint16_t next = 0;
        uint16_t previous = 0;
    };

    uint16_t freeHead = 0;
    uint16_t nextUnused = 1;
    uint16_t head = 0;
    uint16_t tail = 0;
    uint16_t count = 0;
    std::vector<Item> storage;

    /// Empties the pool; new items are taken from index 1 again. release also frees the storage.
    void Clear(bool release)
    {
        freeHead = 0;
        nextUnused = 1;
        head = 0;
        tail = 0;
        count = 0;
        if (release)
            std::vector<Item>().swap(storage);
    }
    uint16_t Capacity() const { return static_cast<uint16_t>(storage.size()); }
};
