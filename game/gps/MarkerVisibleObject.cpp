/*
 * Keeps the marker list, its slot pool and the marker file. Add draws a slot from TakeSlot and
 * links it in front; Remove unlinks it and pushes it on the free chain, where TakeSlot looks
 * first. Names pass through CopyName both when stored and when searched, so a long name still
 * finds its marker. ReadFile checks a whole file before its first Add.
 */
#include "game/gps/MarkerVisibleObject.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Log_Z.h"

#include <algorithm>
#include <cstring>

void MarkerVisibleObject::CopyName(char (&out)[kNameBytes], std::string_view name)
{
    // One byte stays free for the terminator: a 40-character name keeps 31. The zero fill supplies
    // that terminator and gives WriteFile defined bytes after a short name.
    const size_t length = std::min(name.size(), kNameBytes - 1);
    std::memset(out, 0, kNameBytes);
    std::memcpy(out, name.data(), length);
}

uint16_t MarkerVisibleObject::TakeSlot()
{
    if (freeChain != 0) {
        const uint16_t slot = freeChain;
        freeChain = slots[slot].next;
        return slot;
    }
    // The vector also holds the unused slot 0, so a full pool has size kPoolSlots + 1 and its
    // highest slot number is 1024.
    if (slots.size() > kPoolSlots)
        return 0;
    // Growing the vector may move the markers, so a Marker pointer from Add or Find must not be
    // kept across a later Add.
    slots.emplace_back();
    return static_cast<uint16_t>(slots.size() - 1);
}

MarkerVisibleObject::Marker* MarkerVisibleObject::Add(std::string_view name, const Vec3f& position,
                                                      const Quat& rotation)
{
    const uint16_t slot = TakeSlot();
    if (slot == 0)
        return nullptr;
    Marker& marker = slots[slot];
    marker = Marker{};
    CopyName(marker.name, name);
    marker.position = position;
    marker.rotation = rotation;
    marker.next = first;
    if (first != 0)
        slots[first].previous = slot;
    else
        last = slot;
    first = slot;
    ++count;
    return &marker;
}

MarkerVisibleObject::Marker* MarkerVisibleObject::Find(std::string_view name)
{
    char wanted[kNameBytes];
    CopyName(wanted, name);
    for (uint16_t slot = first; slot != 0; slot = slots[slot].next)
        if (std::strcmp(slots[slot].name, wanted) == 0)
            return &slots[slot];
    return nullptr;
}

uint16_t MarkerVisibleObject::SlotOf(const Marker& marker) const
{
    // Pointer subtraction gives the index, so the marker must be an element of slots, not a copy.
    return static_cast<uint16_t>(&marker - slots.data());
}

void MarkerVisibleObject::Remove(uint16_t slot)
{
    if (slot == 0 || slot >= slots.size())
        return;
    Marker& marker = slots[slot];
    if (marker.previous != 0)
        slots[marker.previous].next = marker.next;
    else
        first = marker.next;
    if (marker.next != 0)
        slots[marker.next].previous = marker.previous;
    else
        last = marker.previous;
    // The neighbours are relinked first because this reset wipes next and previous. A free slot
    // uses next alone, as its link in the free chain.
    marker = Marker{};
    marker.next = freeChain;
    freeChain = slot;
    --count;
}

void MarkerVisibleObject::RemoveAll()
{
    while (first != 0)
        Remove(first);
}

std::vector<uint8_t> MarkerVisibleObject::WriteFile() const
{
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    writer.WriteU32(count);
    for (uint16_t slot = first; slot != 0; slot = slots[slot].next) {
        const Marker& marker = slots[slot];
        writer.WriteBytes(marker.name, kNameBytes);
        writer.WriteF32(marker.position.x);
        writer.WriteF32(marker.position.y);
        writer.WriteF32(marker.position.z);
    }
    return bytes;
}

bool MarkerVisibleObject::ReadFile(std::span<const uint8_t> bytes, const char* source)
{
    ByteReader reader(bytes.data(), bytes.size());
    const uint32_t fileCount = reader.ReadU32();
    // Two markers need exactly 88 bytes after the count. The 64-bit product keeps a huge count
    // from wrapping round to a matching size.
    if (reader.Failed() || reader.Remaining() != static_cast<uint64_t>(fileCount) * kFileRecordBytes) {
        LogF(kLogChannel, 0, ">? LoadMarKer: %s: marker count does not match the file size", source);
        return false;
    }
    const uint32_t freeSlots = kPoolSlots - count;
    if (fileCount > freeSlots) {
        LogF(kLogChannel, 0, ">? LoadMarKer: %s: %u markers, %u free slots", source, fileCount, freeSlots);
        return false;
    }
    for (uint32_t i = 0; i < fileCount; ++i) {
        char name[kNameBytes];
        Vec3f position;
        reader.ReadBytes(name, kNameBytes);
        position.x = reader.ReadF32();
        position.y = reader.ReadF32();
        position.z = reader.ReadF32();
        // A name read from a file ends at its last byte whatever the file holds.
        name[kNameBytes - 1] = '\0';
        Add(std::string_view(name, std::strlen(name)), position, Quat{});
    }
    return true;
}

void MarkerVisibleObject::ToggleChronometer()
{
    chronometerOn = chronometerOn != 0 ? 0 : 1;
    // Switched on, it starts again at the next marker reached.
    if (chronometerOn != 0)
        chronometerStarted = 0;
    splitTime = 0.0f;
    lastMarker = -1;
}
