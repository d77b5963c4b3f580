/*
 * Assembles the file in one pass: a header sector, the padded placeholder block, the pack records
 * and finally the table that describes them. Each part is padded to whole sectors, which lets
 * positions be stored as sector numbers. Header words that depend on later parts are patched in
 * once those sizes are known. Tests fill the public fields first, call Build, and then use the
 * recorded positions or TableOffset to find the words they want to alter.
 */
#pragma once

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

/// Builds the bytes of a small streamed big file for tests: one ordinary block of objects whose
/// key data is their name key (placeholders carry no payload), then the packs, then the pack
/// table. Objects named again in a later pack share one object index. Fields are public so that
/// tests can damage what they build.
class StreamedBigFile {
public:
    static constexpr uint32_t kSector = 2048;

    struct PackObject {
        std::string className;
        std::string name;
        std::vector<uint8_t> payload;
        uint32_t sectors = 1;   ///< the sectors its record takes in a pack
    };

    std::string version;
    std::vector<std::pair<std::string, std::string>> placeholders;    ///< class, name
    std::vector<std::vector<PackObject>> packs;
    // Copied into the header as given; Build does not work it out from the packs.
    uint32_t workSectors = 1;
    bool withTable = true;
    /// Objects whose pack number is not that of the first pack listing them.
    std::map<std::string, uint32_t> packNumbers;
    /// Objects stored without a name (key -1).
    std::set<std::string> unnamed;

    /// Where Build put the table, in sectors.
    uint32_t tableFirstSector = 0;
    uint32_t tableSectors = 0;
    // One entry per pack, refilled by each Build.
    std::vector<uint32_t> packFirstSectors;

    void AddPlaceholder(const std::string& className, const std::string& name) { placeholders.emplace_back(className, name); }
    void AddPack(std::vector<PackObject> objects) { packs.push_back(std::move(objects)); }

    std::vector<uint8_t> Build()
    {
        // The header sector starts as zeros, so words that are not patched read 0. The version
        // text must end before offset 260, where the first patched word lies.
        std::vector<uint8_t> bytes(kSector);
        std::copy(version.begin(), version.end(), bytes.begin());
        std::vector<uint8_t> block;
        ByteWriter objects(block);
        for (const auto& [className, name] : placeholders) {
            objects.WriteU32(4);
            objects.WriteU32(4);
            objects.WriteU32(0);
            objects.WriteU32(0);
            objects.WriteU32(NameKeyOf(className.c_str()));
            objects.WriteU32(NameKeyOf(name.c_str()));
            // The name key again, this time as the four bytes of key data. Placeholders take their
            // key straight from the name, so unnamed has no effect on them.
            objects.WriteU32(NameKeyOf(name.c_str()));
        }
        // An empty block stays at 0 bytes, so without placeholders the first pack begins at sector
        // 1.
        PadToSector(block);
        Put(bytes, 260, 1);
        Put(bytes, 288, static_cast<uint32_t>(placeholders.size()));
        Put(bytes, 292, static_cast<uint32_t>(block.size()));
        bytes.insert(bytes.end(), block.begin(), block.end());

        std::map<std::string, uint32_t> indexOf;
        std::vector<const PackObject*> objectsByIndex;
        std::vector<uint32_t> numbers;
        std::vector<uint32_t> lists;
        packFirstSectors.clear();
        for (size_t p = 0; p < packs.size(); ++p) {
            packFirstSectors.push_back(static_cast<uint32_t>(bytes.size() / kSector));
            for (const PackObject& object : packs[p]) {
                // Objects are matched by name alone, and emplace keeps the first index. Packs {A,
                // B} and {B, C} give the lists 0, 1, 1, 2 and the pack numbers 1, 1, 2.
                auto [it, fresh] = indexOf.emplace(object.name, static_cast<uint32_t>(objectsByIndex.size()));
                if (fresh) {
                    // Points into packs, which must not change until the table is written.
                    objectsByIndex.push_back(&object);
                    const auto number = this->packNumbers.find(object.name);
                    numbers.push_back(number != this->packNumbers.end() ? number->second : static_cast<uint32_t>(p + 1));
                }
                lists.push_back(it->second);
                // A repeated object still gets a full record in each pack that lists it; only its
                // index is shared.
                AppendRecord(object, KeyOf(object.name), bytes);
            }
        }

        tableFirstSector = static_cast<uint32_t>(bytes.size() / kSector);
        std::vector<uint8_t> table;
        ByteWriter out(table);
        out.WriteU32(0);
        out.WriteU32(0);
        out.WriteU32(0);
        WriteRow(out, lists);
        out.WriteU32(static_cast<uint32_t>(objectsByIndex.size()));
        for (const PackObject* object : objectsByIndex)
            out.WriteU32(KeyOf(object->name));
        out.WriteU32(static_cast<uint32_t>(objectsByIndex.size()));
        for (size_t i = 0; i < objectsByIndex.size(); ++i)
            out.WriteU32(0);
        out.WriteU32(static_cast<uint32_t>(objectsByIndex.size()));
        // Sizes come from the first listing of each object, so later listings should use the same
        // sector count to agree with the table.
        for (const PackObject* object : objectsByIndex)
            out.WriteU32(object->sectors);
        WriteRow(out, numbers);
        out.WriteU32(static_cast<uint32_t>(packs.size()));
        // Running position of a pack's first entry in the joined lists: packs of 2 and 3 objects
        // start at 0 and 2.
        uint32_t entry = 0;
        for (size_t p = 0; p < packs.size(); ++p) {
            out.WriteU32(packFirstSectors[p]);
            out.WriteU32(0);
            out.WriteU32(entry);
            out.WriteU8(0);
            out.WriteU8(0);
            // The object count is stored in 16 bits, so a pack can list at most 65535 objects.
            out.WriteU16(static_cast<uint16_t>(packs[p].size()));
            out.WriteU32(0);
            out.WriteU32(0);
            out.WriteU32(0);
            entry += static_cast<uint32_t>(packs[p].size());
        }
        out.WriteU32(0);
        out.WriteU32(0);
        out.WriteU32(0);
        out.WriteU32(0);
        PadToSector(table);
        tableSectors = static_cast<uint32_t>(table.size() / kSector);
        bytes.insert(bytes.end(), table.begin(), table.end());
        // The table bytes are in the file either way; when this is false the header words that
        // locate them stay 0.
        if (withTable) {
            Put(bytes, 1824, tableSectors);
            Put(bytes, 1828, tableFirstSector);
            Put(bytes, 1840, workSectors);
        }
        return bytes;
    }

    // Overwrites four bytes, lowest first, without growing the vector, so offset + 4 must not
    // exceed its size.
    static void Put(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }

    /// Where the words of the table begin in the built file.
    size_t TableOffset() const { return size_t{tableFirstSector} * kSector; }

private:
    // Rounds up to whole sectors: 2049 bytes become 4096, while 2048 stay as they are.
    static void PadToSector(std::vector<uint8_t>& bytes) { bytes.resize((bytes.size() + kSector - 1) / kSector * kSector); }

    static void WriteRow(ByteWriter& out, const std::vector<uint32_t>& words)
    {
        out.WriteU32(static_cast<uint32_t>(words.size()));
        for (const uint32_t word : words)
            out.WriteU32(word);
    }

    // The name still identifies an unnamed object inside Build; only the key written to the file
    // becomes -1.
    NameKey_Z KeyOf(const std::string& name) const { return unnamed.count(name) ? 0xFFFFFFFFu : NameKeyOf(name.c_str()); }

    static void AppendRecord(const PackObject& object, NameKey_Z key, std::vector<uint8_t>& bytes)
    {
        const size_t start = bytes.size();
        ByteWriter out(bytes);
        out.WriteU32(static_cast<uint32_t>(object.payload.size()));
        out.WriteU32(0);
        out.WriteU32(static_cast<uint32_t>(object.payload.size()));
        out.WriteU32(0);
        out.WriteU32(NameKeyOf(object.className.c_str()));
        out.WriteU32(key);
        out.WriteBytes(object.payload.data(), object.payload.size());
        // Fills the rest of the record's sectors with zeros. The six words before the payload take
        // 24 bytes, so one sector holds up to 2024 bytes of payload; anything longer is cut off
        // here unless sectors is raised.
        bytes.resize(start + size_t{object.sectors} * kSector);
    }
};
