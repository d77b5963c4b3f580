#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

/// Prediction by partial matching, variant H: the context model, its unit sub-allocator (12-byte
/// units addressed by 32-bit offsets into one block) and the carry-less range coder that goes with
/// it. One message at a time: Encode and Decode each start a fresh model in a block of the given
/// size, code the message and release the block. When the block has no room left for the model's
/// growth, the model restarts from its initial state and coding goes on. One thread at a time.
class PpmdModel {
public:
    PpmdModel();
    ~PpmdModel();
    PpmdModel(const PpmdModel&) = delete;
    PpmdModel& operator=(const PpmdModel&) = delete;

    /// Codes size bytes of input into output: the coder's bytes, then its final 4 bytes of low
    /// (most significant first). The coded length, or 0 when it does not fit the capacity.
    size_t Encode(uint8_t* output, size_t capacity, const uint8_t* input, size_t size, uint32_t memorySize,
                  unsigned maxOrder);
    /// Decodes exactly size bytes from the coded bytes; false when the input ends early or does not
    /// decode (nothing is read past inputSize, nothing written past size).
    bool Decode(uint8_t* output, size_t size, const uint8_t* input, size_t inputSize, uint32_t memorySize,
                unsigned maxOrder);

    struct Tables;
    struct See {
        uint16_t summ = 0;
        uint8_t shift = 0;
        uint8_t count = 0;
    };

private:
    struct Encoder;
    struct Decoder;

    bool Start(uint32_t memorySize, unsigned maxOrder);
    void Stop();
    void RestartModel();
    uint32_t AllocUnitsRare(unsigned index);
    uint32_t AllocUnits(unsigned index);
    uint32_t ShrinkUnits(uint32_t oldPtr, unsigned oldUnits, unsigned newUnits);
    void InsertNode(uint32_t node, unsigned index);
    uint32_t RemoveNode(unsigned index);
    void SplitBlock(uint32_t ptr, unsigned oldIndex, unsigned newIndex);
    void GlueFreeBlocks();
    uint32_t CreateSuccessors(bool skip);
    void UpdateModel();
    void Rescale();
    See* MakeEscFreq(unsigned numMasked, uint32_t& escFreq);
    void NextContext();
    void Update1();
    void Update1First();
    void UpdateBin();
    void Update2();
    uint16_t& BinSumm();
    bool EncodeSymbol(Encoder& coder, uint8_t symbol);
    int DecodeSymbol(Decoder& coder);

    // Model state; offsets count from the block start (0 = none).
    std::unique_ptr<uint8_t[]> block;
    uint8_t* base = nullptr;
    uint32_t size = 0;
    uint32_t alignOffset = 0;
    uint32_t text = 0;
    uint32_t unitsStart = 0;
    uint32_t loUnit = 0;
    uint32_t hiUnit = 0;
    uint32_t glueCount = 0;
    uint32_t freeList[38] = {};
    uint32_t minContext = 0;
    uint32_t maxContext = 0;
    uint32_t foundState = 0;
    unsigned orderFall = 0;
    unsigned initEsc = 0;
    unsigned prevSuccess = 0;
    unsigned maxOrder = 0;
    unsigned hiBitsFlag = 0;
    int32_t runLength = 0;
    int32_t initRl = 0;
    uint16_t binSumm[128][64] = {};
    See see[25][16] = {};
    See dummySee;
};
