/*
 * Looks for the entry by its first column and value, and inserts the whole row only when that read
 * finds none.
 */
#include "platform/modules/ComDBRecordNewEntry_Z.h"

#include "platform/modules/ComDB_Z.h"
#include "platform/modules/DBStatements.h"

int32_t ComDBRecordNewEntry_Z::Execute(ComDBodbc_Z& client, uint16_t id, DBStatements& statements)
{
    std::string found;
    // The submission leaves keyColumn and keyValue unset, so the first pair serves as the key; it
    // exists because fewer than one column is refused.
    const DBStep read = statements.Read(table, columns[0], columns[0], values[0], found);
    if (read == DBStep::Failed)
        return Finish(client, id, ComDB_Z::kError);
    // An existing row is the entry already recorded: done, nothing inserted.
    if (read == DBStep::Done)
        return Finish(client, id, ComDB_Z::kDone);
    const DBStep inserted = statements.Insert(table, columns, values, false, true);
    return Finish(client, id, inserted == DBStep::Done ? ComDB_Z::kDone : ComDB_Z::kError);
}
