#pragma once

#include <cstdint>
#include <string>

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

protected:
    /// Sets the request's final state (and result) in the client; the answer of Execute for it.
    static int32_t Finish(ComDBodbc_Z& client, uint16_t id, int32_t state, const std::string& result = std::string());
    /// Ends the transaction that Execute began, committed when state is 3 (a failed commit is an
    /// error), then Finish.
    static int32_t FinishHeld(ComDBodbc_Z& client, uint16_t id, DBStatements& statements, int32_t state);
    /// Reads text as a decimal (decimal given) or an integer; a failure writes what was wrong to the
    /// client's debug output.
    static bool ReadNumber(ComDBodbc_Z& client, const char* what, const std::string& text, double* decimal,
                           int32_t* integer);
};
