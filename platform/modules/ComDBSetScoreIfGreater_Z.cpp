/*
 * Compares the stored score with the new one inside a transaction and writes the score and its
 * companion value together when the new one is larger. A missing row takes both as they are. The
 * worker gets state 3 whether or not anything was written.
 */
#include "platform/modules/ComDBSetScoreIfGreater_Z.h"

#include "platform/modules/ComDB_Z.h"
#include "platform/modules/DBStatements.h"

int32_t ComDBSetScoreIfGreater_Z::Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements)
{
    int32_t newScore = 0;
    // A score that is no integer ends here, before there is a transaction to end.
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
    // Strictly larger: stored 120 and new 150 updates both columns, while 120 against 120 writes
    // nothing and keeps the earlier second value.
    if (storedScore < newScore &&
        (statements.Update(table, scoreColumn, score, keyColumn, keyValue) != DBStep::Done ||
         statements.Update(table, secondColumn, secondValue, keyColumn, keyValue) != DBStep::Done))
        return FinishHeld(client, id, statements, ComDB_Z::kError);
    return FinishHeld(client, id, statements, ComDB_Z::kDone);
}
