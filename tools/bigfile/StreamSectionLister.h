#pragma once

#include "engine/kernel/NameKey_Z.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct BigFileHeader;

/// Describes the streamed section of a big file as text: the descriptor, then each pack with its
/// objects, their sectors and payloads. The table is read by the engine's reader and every pack
/// and payload record is checked against the file. Any thread.
class StreamSectionLister {
public:
    using NameOf = std::function<std::string(NameKey_Z)>;

    /// Appends to out; nothing for a file without a streamed section. False with error set (a
    /// ">?" line) when the section does not hold together.
    static bool List(const uint8_t* bytes, size_t size, const BigFileHeader& header, const NameOf& nameOf,
                     std::string& out, std::string& error);
};
