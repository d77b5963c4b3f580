#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

/// Writes parts, one after the other, as the whole file at path (a host path), through a temporary
/// file beside it renamed into place: a failed write leaves any earlier file whole and no temporary
/// behind. The temporary's name carries the process id, so two processes writing the same file at
/// once (two builds of one data root) each rename a whole file of their own. On failure errno holds
/// the failing step's reason (a full disk, a missing folder).
bool ReplaceWholeFile(const std::string& path, std::initializer_list<std::span<const uint8_t>> parts);

/// The same for one block of bytes.
bool ReplaceWholeFile(const std::string& path, std::span<const uint8_t> bytes);

/// "cannot write <path> (<reason>)", the reason taken from errno as a failed ReplaceWholeFile left it.
std::string CannotWriteText(const std::string& path);
