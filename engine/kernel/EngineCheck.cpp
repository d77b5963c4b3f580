/*
 * Routes a failed check through an optional installed handler, then logs it and aborts.
 */
#include "engine/kernel/EngineCheck.h"

#include "engine/kernel/Log_Z.h"

#include <cstdlib>

namespace {
EngineCheckHandler gHandler = nullptr;
}

EngineCheckHandler SetEngineCheckHandler(EngineCheckHandler handler)
{
    EngineCheckHandler previous = gHandler;
    gHandler = handler;
    return previous;
}

void EngineCheckFailed(const char* file, int line, const char* condition, const char* what)
{
    if (gHandler)
        gHandler(file, line, condition, what);
    // Reached when no handler is set or the handler returns; only a handler that throws avoids the
    // abort.
    LogF(kLogChannel, 0, ">! %s:%d: check failed (%s): %s", file, line, condition, what ? what : "");
    std::abort();
}
