/*
 * Writes a sound as 14 header bytes and its samples, taking the stored size from the vector
 * itself.
 */
#include "tools/sound/SoundRecord.h"

#include "engine/kernel/ByteWriter.h"


void SoundRecord::Write(ByteWriter& out) const
{
    out.WriteU32(nameKey);
    out.WriteU32(sampleRate);
    out.WriteU32(static_cast<uint32_t>(samples.size()));
    out.WriteU8(formatFlags);
    out.WriteU8(0);
    out.WriteBytes(samples.data(), samples.size());
}
