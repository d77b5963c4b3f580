#pragma once

/// Broken invariants stop the program through one fatal path in every build.
/// ENGINE_CHECK(cond, "what broke") logs the file and line and calls the fatal handler.
#define ENGINE_CHECK(cond, what)                                   \
    do {                                                           \
        if (!(cond))                                               \
            EngineCheckFailed(__FILE__, __LINE__, #cond, (what));  \
    } while (0)

/// Receives a failed check; the default handler logs and aborts. Tests install their own
/// handler (which may throw) to observe the failure.
using EngineCheckHandler = void (*)(const char* file, int line, const char* condition, const char* what);

/// Installs a handler and returns the previous one; null restores the default.
EngineCheckHandler SetEngineCheckHandler(EngineCheckHandler handler);

[[noreturn]] void EngineCheckFailed(const char* file, int line, const char* condition, const char* what);
