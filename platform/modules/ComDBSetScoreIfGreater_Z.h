#pragma once

#include "platform/modules/ComDBCommand_Z.h"

#include <string>

/// Keeps the larger of the stored and the new score (both integers) with its second value; a
/// missing row is inserted. In one transaction.
class ComDBSetScoreIfGreater_Z : public ComDBCommand_Z {
public:
    int32_t Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements) override;
    std::string scoreColumn;
    std::string score;
    std::string secondColumn;
    std::string secondValue;
};
