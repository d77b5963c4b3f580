/*
 * Writes a server's row in one of two ways, chosen by a first read on the key: a single insert of
 * all columns, or a touch followed by one update per column. The first failing statement ends the
 * request in state 5.
 */
#include "platform/modules/ComDBSetServerStatus_Z.h"

#include "platform/modules/ComDB_Z.h"
#include "platform/modules/DBStatements.h"

int32_t ComDBSetServerStatus_Z::Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements)
{
    std::string found;
    const DBStep read = statements.Read(table, keyColumn, keyColumn, keyValue, found);
    if (read == DBStep::Failed)
        return Finish(client, id, ComDB_Z::kError);
    if (read == DBStep::NoRow) {
        // The key goes first in both lists, so that each column keeps the index of its value:
        // eleven of each with ten pairs.
        std::vector<std::string> allColumns{keyColumn};
        std::vector<std::string> allValues{keyValue};
        allColumns.insert(allColumns.end(), columns.begin(), columns.end());
        allValues.insert(allValues.end(), values.begin(), values.end());
        const DBStep inserted = statements.Insert(table, allColumns, allValues, true, false);
        return Finish(client, id, inserted == DBStep::Done ? ComDB_Z::kDone : ComDB_Z::kError);
    }
    if (statements.Touch(table, keyColumn, keyValue) != DBStep::Done)
        return Finish(client, id, ComDB_Z::kError);
    // The submission fills both vectors pair by pair, so one index serves both.
    for (size_t i = 0; i < columns.size(); ++i)
        if (statements.Update(table, columns[i], values[i], keyColumn, keyValue) != DBStep::Done)
            return Finish(client, id, ComDB_Z::kError);
    return Finish(client, id, ComDB_Z::kDone);
}
