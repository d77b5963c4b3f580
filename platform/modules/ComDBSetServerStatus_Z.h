#pragma once

#include "platform/modules/ComDBCommand_Z.h"

#include <string>
#include <vector>

/// A server's row: its "lasttick" and ten column values, inserted when missing.
class ComDBSetServerStatus_Z : public ComDBCommand_Z {
public:
    static constexpr int kPairs = 10;
    int32_t Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements) override;
    std::vector<std::string> columns;
    std::vector<std::string> values;
};
