#include "platform/modules/ComDBCommand_Z.h"

#include "platform/modules/ComDB_Z.h"
#include "platform/modules/ComDBodbc_Z.h"
#include "platform/modules/DBReplyNumber.h"
#include "platform/modules/DBStatements.h"

namespace {

int32_t Finish(ComDBodbc_Z& client, uint16_t id, int32_t state, const std::string& result = std::string())
{
    client.FinishRequest(id, state, result);
    return state == ComDB_Z::kError ? ComDBCommand_Z::kConnectionFailed : ComDBCommand_Z::kCarriedOut;
}

// Ends a transaction that Execute began: committed when the request ends in state 3, rolled back
// otherwise; a failed commit is an error.
int32_t FinishHeld(ComDBodbc_Z& client, uint16_t id, DBStatements& statements, int32_t state)
{
    if (!statements.End(state == ComDB_Z::kDone))
        state = ComDB_Z::kError;
    return Finish(client, id, state);
}

bool ReadNumber(ComDBodbc_Z& client, const char* what, const std::string& text, double* decimal, int32_t* integer)
{
    std::string error;
    const bool read = decimal ? DBReplyNumber::ReadDecimal(text, *decimal, error)
                              : DBReplyNumber::ReadInteger(text, *integer, error);
    if (!read)
        client.DebugOutput(std::string(">? ComDBodbc_Z: the ") + what + " is " + error);
    return read;
}

} // namespace

int32_t ComDBReadValue_Z::Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements)
{
    std::string text;
    switch (statements.Read(table, column, keyColumn, keyValue, text)) {
    case DBStep::Done:
        return Finish(client, id, ComDB_Z::kDone, text);
    case DBStep::NoRow:
        return Finish(client, id, ComDB_Z::kNoRow);
    case DBStep::Failed:
        break;
    }
    return Finish(client, id, ComDB_Z::kError);
}

int32_t ComDBSetScoreIfGreater_Z::Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements)
{
    int32_t newScore = 0;
    if (!ReadNumber(client, "new score", score, nullptr, &newScore) || !statements.Begin())
        return Finish(client, id, ComDB_Z::kError);
    std::string stored;
    if (statements.Hold(table, scoreColumn, keyColumn, keyValue) != DBStep::Done)
        return FinishHeld(client, id, statements, ComDB_Z::kError);
    const DBStep read = statements.Read(table, scoreColumn, keyColumn, keyValue, stored);
    if (read == DBStep::Failed)
        return FinishHeld(client, id, statements, ComDB_Z::kError);
    if (read == DBStep::NoRow) {
        const DBStep inserted = statements.Insert(table, {keyColumn, scoreColumn, secondColumn},
                                                  {keyValue, score, secondValue}, false, false);
        return FinishHeld(client, id, statements, inserted == DBStep::Done ? ComDB_Z::kDone : ComDB_Z::kError);
    }
    int32_t storedScore = 0;
    if (!ReadNumber(client, "stored score", stored, nullptr, &storedScore))
        return FinishHeld(client, id, statements, ComDB_Z::kError);
    if (storedScore < newScore &&
        (statements.Update(table, scoreColumn, score, keyColumn, keyValue) != DBStep::Done ||
         statements.Update(table, secondColumn, secondValue, keyColumn, keyValue) != DBStep::Done))
        return FinishHeld(client, id, statements, ComDB_Z::kError);
    return FinishHeld(client, id, statements, ComDB_Z::kDone);
}

int32_t ComDBSetRate_Z::Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements)
{
    double rate = 0.0;
    double previous = 0.0;
    const bool hasPrevious = !previousRate.empty();
    if (!ReadNumber(client, "new rating", newRate, &rate, nullptr) ||
        (hasPrevious && !ReadNumber(client, "previous rating", previousRate, &previous, nullptr)) ||
        !statements.Begin())
        return Finish(client, id, ComDB_Z::kError);
    std::string countText;
    std::string rateText;
    if (statements.Hold(table, countColumn, keyColumn, keyValue) != DBStep::Done)
        return FinishHeld(client, id, statements, ComDB_Z::kError);
    const DBStep countRead = statements.Read(table, countColumn, keyColumn, keyValue, countText);
    const DBStep rateRead =
        countRead == DBStep::Failed ? DBStep::Failed : statements.Read(table, rateColumn, keyColumn, keyValue, rateText);
    if (countRead == DBStep::Failed || rateRead == DBStep::Failed)
        return FinishHeld(client, id, statements, ComDB_Z::kError);
    if (countRead == DBStep::NoRow || rateRead == DBStep::NoRow) {
        const DBStep inserted =
            statements.Insert(table, {keyColumn, countColumn, rateColumn}, {keyValue, "1", newRate}, false, false);
        return FinishHeld(client, id, statements, inserted == DBStep::Done ? ComDB_Z::kDone : ComDB_Z::kError);
    }
    int32_t count = 0;
    double stored = 0.0;
    if (!ReadNumber(client, "stored count", countText, nullptr, &count) ||
        !ReadNumber(client, "stored rating", rateText, &stored, nullptr))
        return FinishHeld(client, id, statements, ComDB_Z::kError);
    double sum = stored * count;
    if (hasPrevious) {
        --count;
        sum -= previous;
    }
    ++count;
    // A change of vote needs a vote to change: with no voter counted the average has no divisor.
    if (count <= 0) {
        client.DebugOutput(">? ComDBodbc_Z: a previous rating with no voter counted");
        return FinishHeld(client, id, statements, ComDB_Z::kError);
    }
    const double average = (rate + sum) / count;
    if (statements.Update(table, countColumn, std::to_string(count), keyColumn, keyValue) != DBStep::Done ||
        statements.Update(table, rateColumn, DBReplyNumber::FormatDecimal(average), keyColumn, keyValue) !=
            DBStep::Done)
        return FinishHeld(client, id, statements, ComDB_Z::kError);
    return FinishHeld(client, id, statements, ComDB_Z::kDone);
}

int32_t ComDBSetServerStatus_Z::Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements)
{
    std::string found;
    const DBStep read = statements.Read(table, keyColumn, keyColumn, keyValue, found);
    if (read == DBStep::Failed)
        return Finish(client, id, ComDB_Z::kError);
    if (read == DBStep::NoRow) {
        std::vector<std::string> allColumns{keyColumn};
        std::vector<std::string> allValues{keyValue};
        allColumns.insert(allColumns.end(), columns.begin(), columns.end());
        allValues.insert(allValues.end(), values.begin(), values.end());
        const DBStep inserted = statements.Insert(table, allColumns, allValues, true, false);
        return Finish(client, id, inserted == DBStep::Done ? ComDB_Z::kDone : ComDB_Z::kError);
    }
    if (statements.Touch(table, keyColumn, keyValue) != DBStep::Done)
        return Finish(client, id, ComDB_Z::kError);
    for (size_t i = 0; i < columns.size(); ++i)
        if (statements.Update(table, columns[i], values[i], keyColumn, keyValue) != DBStep::Done)
            return Finish(client, id, ComDB_Z::kError);
    return Finish(client, id, ComDB_Z::kDone);
}

int32_t ComDBRecordNewEntry_Z::Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements)
{
    std::string found;
    const DBStep read = statements.Read(table, columns[0], columns[0], values[0], found);
    if (read == DBStep::Failed)
        return Finish(client, id, ComDB_Z::kError);
    // An existing row is the entry already recorded: done, nothing inserted.
    if (read == DBStep::Done)
        return Finish(client, id, ComDB_Z::kDone);
    const DBStep inserted = statements.Insert(table, columns, values, false, true);
    return Finish(client, id, inserted == DBStep::Done ? ComDB_Z::kDone : ComDB_Z::kError);
}
