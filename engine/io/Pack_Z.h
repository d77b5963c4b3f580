#pragma once

#include <cstdint>
#include <memory>

/// The engine's LZ packer. A packed block is a u32 unpacked size and a u32 packed size (header
/// included), little-endian, then groups: a big-endian control word (bits 31 down to 2 flag up to 30
/// items, 1 = match; bits 1-0 the group's mode m) and the items, a literal byte or a big-endian 16-bit
/// code word holding length - 3 above 14 - m distance - 1 bits. Each group takes the mode that covers
/// the most input greedily. The match-finding tables and the output buffer are allocated by Pack and
/// kept until Free. One instance per packing job; one job at a time, on any thread.
class Pack_Z {
public:
    /// Largest input Pack takes: the header's u32 packed size must hold the worst case.
    static constexpr uint32_t kMaxInputSize = 0x80000000u;

    Pack_Z();
    ~Pack_Z();
    Pack_Z(const Pack_Z&) = delete;
    Pack_Z& operator=(const Pack_Z&) = delete;

    /// Packs size bytes into Output(); returns the saving in percent, 100 - packed * 100 / size
    /// (0 for an empty input). The caller copies PackedSize() bytes out of Output().
    int Pack(const uint8_t* input, uint32_t size);

    /// Releases the tables and the output buffer and zeroes the sizes.
    void Free();

    const uint8_t* Output() const { return output.get(); }
    uint32_t PackedSize() const { return packedSize; }
    uint32_t InputSize() const { return inputSize; }

private:
    static constexpr int kGroupItems = 30;
    /// The most a group writes: its control word and 30 code words.
    static constexpr int kGroupBytes = 4 + 2 * kGroupItems;
    /// The smallest power of two beyond how far a trial group reads ahead of the emitted position (its
    /// last item starts at most 29 matches of 34 bytes in): a larger ring only takes first-level cache.
    static constexpr uint32_t kFoundRing = 1024;
    static_assert(kFoundRing > (kGroupItems - 1) * 34);

    /// One trial group of a mode; items hold length - 3 (-1 for a literal) and the byte or distance.
    struct ModeRecord {
        uint32_t shift = 0;
        uint32_t covered = 0;
        int itemCount = 0;
        bool reachedEnd = false;
        int8_t lengthMinus3[kGroupItems] = {};
        uint16_t value[kGroupItems] = {};
    };

    /// The match each mode takes from one position (length 0: a literal). Found once for all four
    /// modes: the trial groups of a group, and of the next one, search from many of the same positions.
    struct PositionMatches {
        int32_t position;
        uint8_t length[4];
        uint16_t distance[4];
    };

    /// A PositionMatches record as one vector of bytes, so that a step updates all four modes at once.
    using MatchLanes = int8_t __attribute__((vector_size(16)));

    void Allocate(uint32_t size);
    void ResetChains();
    void InsertThrough(uint32_t position);
    uint32_t ChainRange(uint32_t next, uint32_t stop);
    const ModeRecord& ChooseGroup(uint32_t position);
    static uint8_t* EmitGroup(const ModeRecord& group, uint8_t* at);
    template <uint32_t Mode>
    void ParseTrial(ModeRecord& record, uint32_t start, uint32_t needed);
    template <uint32_t Mode, bool MayReachEnd>
    void ParseItems(ModeRecord& record, uint32_t start, uint32_t needed);
    const PositionMatches& MatchesAt(uint32_t position);
    void SearchFrom(uint32_t position, PositionMatches& slot);
    void FindMatches(uint32_t position, PositionMatches& matches) const;
    template <uint32_t KeyLength>
    uint32_t WalkChain(uint32_t level, uint32_t position, uint32_t window, uint32_t longest,
                       MatchLanes& lanes) const;
    static void TakeStep(MatchLanes& lanes, uint32_t length, uint32_t distance);

    /// Match chains over the hashes of each position's first 5 and 3 bytes, one set a key length:
    /// heads[hash] is the newest position's low 16 bits, gaps[position mod 32768] how far back the next
    /// older one with the same hash lies (32,767 or more: none that a window reaches).
    std::unique_ptr<uint16_t[]> heads;
    std::unique_ptr<uint16_t[]> gaps;
    std::unique_ptr<PositionMatches[]> found; ///< by position mod kFoundRing
    std::unique_ptr<uint8_t[]> output;
    size_t outputCapacity = 0;
    ModeRecord modes[4];
    const uint8_t* input = nullptr;
    uint32_t inputSize = 0;
    uint32_t packedSize = 0;
    uint32_t nextInsert = 0; ///< positions below it are in the chains
};
