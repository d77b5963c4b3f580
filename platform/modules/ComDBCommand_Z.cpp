/*
 * Gives the commands their shared endings and number parsing: an ending stores the request's final
 * state in the client and turns it into Execute's answer.
 */
#include "platform/modules/ComDBCommand_Z.h"

#include "platform/modules/ComDB_Z.h"
#include "platform/modules/ComDBodbc_Z.h"
#include "platform/modules/DBReplyNumber.h"
#include "platform/modules/DBStatements.h"

int32_t ComDBCommand_Z::Finish(ComDBodbc_Z& client, uint16_t id, int32_t state, const std::string& result)
{
    // Once the state is set the main thread may release the request, so Execute must not touch its
    // own members afterwards.
    client.FinishRequest(id, state, result);
    return state == ComDB_Z::kError ? kConnectionFailed : kCarriedOut;
}

int32_t ComDBCommand_Z::FinishHeld(ComDBodbc_Z& client, uint16_t id, DBStatements& statements, int32_t state)
{
    // A failed End overrides even state 3: the request ends in 5.
    if (!statements.End(state == ComDB_Z::kDone))
        state = ComDB_Z::kError;
    return Finish(client, id, state);
}

bool ComDBCommand_Z::ReadNumber(ComDBodbc_Z& client, const char* what, const std::string& text, double* decimal,
                                int32_t* integer)
{
    std::string error;
    // With decimal null, integer must be given.
    const bool read = decimal ? DBReplyNumber::ReadDecimal(text, *decimal, error)
                              : DBReplyNumber::ReadInteger(text, *integer, error);
    if (!read)
        client.DebugOutput(std::string(">? ComDBodbc_Z: the ") + what + " is " + error);
    return read;
}
