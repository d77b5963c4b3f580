#pragma once

#include "engine/kernel/EngineCheck.h"

#include <stdexcept>

/// What a failed engine check throws while a ThrowingChecks lives; what() is the check's message.
struct CheckFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Turns a failed engine check into a CheckFailed exception for the length of a test, so that the
/// test can expect it instead of the process stopping.
class ThrowingChecks {
public:
    ThrowingChecks() : previous(SetEngineCheckHandler(&Throw)) {}
    ~ThrowingChecks() { SetEngineCheckHandler(previous); }
    ThrowingChecks(const ThrowingChecks&) = delete;
    ThrowingChecks& operator=(const ThrowingChecks&) = delete;

private:
    static void Throw(const char*, int, const char*, const char* what) { throw CheckFailed(what); }
    EngineCheckHandler previous;
};
