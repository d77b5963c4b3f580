/*
 * Folds a vote into a stored average without keeping the single votes: average times count gives
 * back the sum, which is adjusted and divided again. The numbers are parsed before the transaction
 * begins. From Begin on, each exit goes through FinishHeld, which commits only for state 3.
 */
#include "platform/modules/ComDBSetRate_Z.h"

#include "platform/modules/ComDB_Z.h"
#include "platform/modules/ComDBodbc_Z.h"
#include "platform/modules/DBReplyNumber.h"
#include "platform/modules/DBStatements.h"

int32_t ComDBSetRate_Z::Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements)
{
    double rate = 0.0;
    double previous = 0.0;
    const bool hasPrevious = !previousRate.empty();
    // These failures use plain Finish because no transaction is open yet.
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
    // The first vote makes the row with count 1 and the rating's own text. A previous rating, if
    // given, plays no part here.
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
    // With average 4 and count 2 the sum is 8. A new vote of 1 gives 9 / 3 = 3; changing a vote of
    // 5 to 2 gives (2 + 3) / 2 = 2.5, the count staying 2.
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
    // Both updates must succeed, or the count and the average would no longer describe the same
    // votes.
    if (statements.Update(table, countColumn, std::to_string(count), keyColumn, keyValue) != DBStep::Done ||
        statements.Update(table, rateColumn, DBReplyNumber::FormatDecimal(average), keyColumn, keyValue) !=
            DBStep::Done)
        return FinishHeld(client, id, statements, ComDB_Z::kError);
    return FinishHeld(client, id, statements, ComDB_Z::kDone);
}
