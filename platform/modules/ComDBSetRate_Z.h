#pragma once

#include "platform/modules/ComDBCommand_Z.h"

#include <string>

/// Adds a vote to an average rating and its voter count, or changes a voter's previous vote. In
/// one transaction.
class ComDBSetRate_Z : public ComDBCommand_Z {
public:
    int32_t Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements) override;
    std::string countColumn;
    std::string rateColumn;
    std::string newRate;
    std::string previousRate;   ///< empty when the voter has none
};
