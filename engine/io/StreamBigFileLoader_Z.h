#pragma once

#include "engine/io/BigFileLoader_Z.h"
#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

/// The loader of a big file opened in its streamed form: its ordinary blocks load as any big
/// file's, then its stream stays open so that the stream file reads the pack table and the packs
/// through it. Owned by MetaStreamFile_Z, which numbers it and drives it once per frame.
/// Main thread.
class StreamBigFileLoader_Z : public BigFileLoader_Z {
public:
    /// Where the streamed section stands.
    enum class Phase : uint8_t { TableNotRead = 0, TableReading = 1, TableMerged = 2 };

    /// The streamed-section descriptor as stored in the header.
    struct Descriptor {
        uint32_t tableSectors = 0;      ///< 0: the file has no streamed section
        uint32_t tableFirstSector = 0;
        uint32_t word2 = 0;             ///< kept, not interpreted
        uint32_t word3 = 0;             ///< kept, not interpreted
        uint32_t workSectors = 0;       ///< size of the unpack buffer of streamed payloads
    };

    /// The most a descriptor may ask for the unpack buffer (32 MB); a larger payload unpacks into
    /// a buffer of its own.
    static constexpr uint32_t kMaxWorkSectors = 16384;

    /// Accepts the header as any big file's, then copies the descriptor. A streamed section that
    /// does not lie inside the file is dropped with a ">?" log line: the file then loads as a plain
    /// big file.
    bool CheckHeader(const uint8_t* header) override;
    /// At the normal end of the ordinary load the stream stays open for the streamed section; any
    /// other close also cancels the stream and forgets the table, so the file no longer streams.
    void Close(bool markClosed, bool cancelStream) override;
    /// Counts the reads completed once the table is merged.
    void ReadDone(bool failed, uint32_t byteCount, int32_t userValue) override;

    const Descriptor& GetDescriptor() const { return descriptor; }
    bool HasStreamedSection() const { return descriptor.tableSectors != 0; }
    /// Forgets the table: the file no longer streams.
    void DropStreamedSection() { descriptor.tableSectors = 0; }
    /// The ordinary load is over; with a streamed section the stream is now that section's.
    bool IsOrdinaryPartDone() const { return IsClosed(); }

    Phase GetPhase() const { return phase; }
    void SetPhase(Phase newPhase) { phase = newPhase; }
    /// Reads completed since the last call; the counter is cleared.
    uint32_t TakeCompletedReads();

    /// Usage figures of the stream display: one bit per merged object, the objects counted and
    /// the sectors of their packs.
    DynArray_Z<uint32_t, 32> useBits;
    uint32_t useObjects = 0;
    uint32_t useSectors = 0;

private:
    Descriptor descriptor;
    Phase phase = Phase::TableNotRead;
    uint32_t completedReads = 0;
};
