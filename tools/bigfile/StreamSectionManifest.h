#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// The streamed section of a big file's manifest: the payloads that a streamed big file keeps in
/// packs, read on demand, while its blocks hold their objects as placeholders (objects of the same
/// name stored without data). Lines, all after the blocks:
///
///     stream [work <sectors>]       starts the section; every later line belongs to it. work: the
///                                   unpack buffer of the packed payloads (default: the largest)
///     pack                          starts the next pack
///     payload Class Name [packed]   the payload of an object, stored in the current pack
///     data <type> <values...>       appends to that payload (the types of the blocks' lines)
///     share Name                    the current pack stores the payload of an earlier pack's object too
///
/// Any thread.
struct StreamSectionManifest {
    struct Payload {
        std::string className;
        std::string name;
        bool packed = false;
        std::vector<uint8_t> bytes;
    };

    bool present = false;
    uint32_t workSectors = 0;           ///< 0: as many as the largest packed payload needs
    std::vector<Payload> payloads;      ///< in order of appearance: the objects of the table
    std::vector<std::vector<uint32_t>> packs;   ///< per pack, its payloads in order

    /// True for the lines this section handles: "stream", and every line after it.
    bool Claims(const std::vector<std::string>& words) const { return present || (!words.empty() && words[0] == "stream"); }
    /// Takes one claimed line. For a "data" line it answers the bytes the values go to; otherwise
    /// null, with what set when the line is wrong.
    std::vector<uint8_t>* ParseLine(const std::vector<std::string>& words, std::string& what);
};
