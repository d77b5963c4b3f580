#pragma once

#include "platform/modules/ComDBCommand_Z.h"

#include <string>

/// Reads one column of the key's row.
class ComDBReadValue_Z : public ComDBCommand_Z {
public:
    int32_t Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements) override;
    std::string column;
};
