/*
 * Adds a streamed section to the ordinary big file load. CheckHeader copies and limits the
 * descriptor and resets the phase and read counter; Close then leaves the stream open only if a
 * table is still known. From TableMerged on, ReadDone counts reads for TakeCompletedReads to
 * collect.
 */
#include "engine/io/StreamBigFileLoader_Z.h"

#include "engine/kernel/Log_Z.h"

bool StreamBigFileLoader_Z::CheckHeader(const uint8_t* bytes)
{
    if (!BigFileLoader_Z::CheckHeader(bytes))
        return false;
    const uint32_t* words = GetHeader().streamDescriptor;
    descriptor = Descriptor{words[0], words[1], words[2], words[3], words[4]};
    phase = Phase::TableNotRead;
    completedReads = 0;
    if (!HasStreamedSection())
        return true;
    const uint64_t fileSectors = GetFileSize() / BigFileHeader::kSectorBytes;
    // The sum is made in 64 bits: first sector 0xFFFFFFFF plus 2 sectors would wrap to 1 in 32
    // bits and pass the test.
    if (descriptor.tableFirstSector == 0 || uint64_t{descriptor.tableFirstSector} + descriptor.tableSectors > fileSectors) {
        LogF(kLogChannel, 0, ">? big file %s: its pack table lies outside the file; it loads without streaming",
             GetName());
        DropStreamedSection();
        return true;
    }
    if (descriptor.workSectors > kMaxWorkSectors) {
        LogF(kLogChannel, 0, ">? big file %s: an unpack buffer of %u sectors is cut to %u", GetName(),
             descriptor.workSectors, kMaxWorkSectors);
        descriptor.workSectors = kMaxWorkSectors;
    }
    return true;
}

void StreamBigFileLoader_Z::Close(bool markClosed, bool cancelStream)
{
    const bool normalEnd = markClosed && (GetStep() == Step::Close || GetStep() == Step::CloseAgain);
    if (normalEnd && HasStreamedSection()) {
        // The cancelStream argument is overridden with false here, because the streamed section
        // goes on using the stream.
        BigFileLoader_Z::Close(true, false);
        return;
    }
    BigFileLoader_Z::Close(markClosed, cancelStream);
    Cancel();
    DropStreamedSection();
}

void StreamBigFileLoader_Z::ReadDone(bool failed, uint32_t byteCount, int32_t userValue)
{
    BigFileLoader_Z::ReadDone(failed, byteCount, userValue);
    // Reads that end before the table is merged are left out of the count.
    if (HasStreamedSection() && phase >= Phase::TableMerged)
        ++completedReads;
}

uint32_t StreamBigFileLoader_Z::TakeCompletedReads()
{
    const uint32_t count = completedReads;
    completedReads = 0;
    return count;
}
