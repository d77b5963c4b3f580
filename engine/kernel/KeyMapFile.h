#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/InputBinding.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// The key-map file's payload: a row count (absent for a single row), then per row a context
/// count and per context an action count followed by that many 12-byte binding records. Entry
/// (context × 32 + action) of a row binds that action.
namespace KeyMapFile {

constexpr uint32_t kActionsPerContext = 32;
constexpr uint32_t kRecordBytes = 12;
constexpr const char* kFileName = "\\DftMap.map";

/// Reads the payload and fills out from the wanted row (all rows are walked; row -1: the payload
/// holds one row without a row count): out is sized to contexts × 32 (new entries fresh, old
/// ones kept) and gets each record's two controls. Answers the bytes consumed, or -1 with out
/// unchanged when a count passes what is left or an action count passes 32.
int32_t ReadRows(const uint8_t* bytes, size_t size, DynArray_Z<BindingEntry>& out, int32_t row);

/// Appends one row without a row count: u32 contexts (row size / 32), then per context u32 32 and
/// 32 full records. Answers the bytes appended.
int32_t WriteRow(const DynArray_Z<BindingEntry>& row, std::vector<uint8_t>& out);

/// Resizes a binding row, keeping its entries and giving new ones the fresh binding.
void ResizeRow(DynArray_Z<BindingEntry>& row, uint32_t count);

} // namespace KeyMapFile
