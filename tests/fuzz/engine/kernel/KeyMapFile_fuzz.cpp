#include "engine/kernel/KeyMapFile.h"

#include <cstdlib>
#include <vector>

// Arbitrary bytes as a key-map payload, the first byte choosing the row (-1 for a single row):
// a refused payload leaves the row as it was, and an accepted one writes and reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int32_t row = static_cast<int32_t>(data[0] % 4) - 1;
    DynArray_Z<BindingEntry> bindings;
    KeyMapFile::ResizeRow(bindings, 24);
    const int32_t consumed = KeyMapFile::ReadRows(data + 1, size - 1, bindings, row);
    if (consumed < 0) {
        if (bindings.GetCount() != 24)
            std::abort();
        return 0;
    }
    if (static_cast<size_t>(consumed) > size - 1)
        std::abort();
    std::vector<uint8_t> written;
    KeyMapFile::WriteRow(bindings, written);
    DynArray_Z<BindingEntry> back;
    if (KeyMapFile::ReadRows(written.data(), written.size(), back, -1) != static_cast<int32_t>(written.size()))
        std::abort();
    const uint32_t whole = bindings.GetCount() / KeyMapFile::kActionsPerContext * KeyMapFile::kActionsPerContext;
    if (back.GetCount() != whole)
        std::abort();
    for (uint32_t i = 0; i < whole; ++i) {
        if (!(back[i].primary == bindings[i].primary) || !(back[i].secondary == bindings[i].secondary))
            std::abort();
    }
    return 0;
}
