#pragma once

#include "platform/modules/ComDBCommand_Z.h"

#include <string>
#include <vector>

/// Inserts a row unless one has its first value in its first column. Columns and values are at
/// most 15 bytes, at most 32 of them.
class ComDBRecordNewEntry_Z : public ComDBCommand_Z {
public:
    static constexpr int32_t kMaxColumns = 32;
    static constexpr size_t kMaxText = 15;
    int32_t Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements) override;
    std::vector<std::string> columns;
    std::vector<std::string> values;
};
