#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// Describes a big file as text: its header, then one line per object with its class and name
/// (from the file's name table where the writer left one, else the name keys in hexadecimal), its
/// key size and its payload. Every count, size and offset is checked as the loader checks it.
/// Any thread.
class BigFileLister {
public:
    /// False with error set (a ">?" line) when the file does not hold together; out then holds
    /// what was listed before the fault.
    static bool List(const uint8_t* bytes, size_t size, std::string& out, std::string& error);
};
