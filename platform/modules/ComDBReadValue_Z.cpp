/*
 * Looks up one column for the key and maps the three outcomes of the read to final states; the
 * text found becomes the request's result.
 */
#include "platform/modules/ComDBReadValue_Z.h"

#include "platform/modules/ComDB_Z.h"
#include "platform/modules/DBStatements.h"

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
    // Reached only from Failed.
    return Finish(client, id, ComDB_Z::kError);
}
