#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ComDBodbc_Z;
class DBStatements;

/// One score database request, made by a submission and owned by its request entry; run once by
/// the worker that took it, which alone reads it after queuing. Every text was checked at the
/// submission: names are identifiers, texts at most 255 bytes.
class ComDBCommand_Z {
public:
    /// Answers of Execute.
    static constexpr int32_t kConnectionFailed = 1;
    static constexpr int32_t kCarriedOut = 2;

    virtual ~ComDBCommand_Z() = default;
    /// Runs the request and sets its final state in the client; kConnectionFailed when it ended
    /// in an error, after which the worker connects again.
    virtual int32_t Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements) = 0;

    std::string table;
    std::string keyColumn;
    std::string keyValue;
};

/// Reads one column of the key's row.
class ComDBReadValue_Z : public ComDBCommand_Z {
public:
    int32_t Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements) override;
    std::string column;
};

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

/// A server's row: its "lasttick" and ten column values, inserted when missing.
class ComDBSetServerStatus_Z : public ComDBCommand_Z {
public:
    static constexpr int kPairs = 10;
    int32_t Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements) override;
    std::vector<std::string> columns;
    std::vector<std::string> values;
};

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
