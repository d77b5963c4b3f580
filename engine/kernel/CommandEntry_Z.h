#pragma once

#include "engine/kernel/NameKey_Z.h"

/// A console command's handler: reads the console's word table of the line being run and answers
/// true when the command succeeded.
using CommandHandler = bool (*)();

/// One registered console command, owned by the console's command list (most recent first).
struct CommandEntry_Z {
    NameKey_Z fullKey = 0;          ///< key of the name as registered
    NameKey_Z abbreviationKey = 0;  ///< key of its capitals and digits; 0 when it has none
    CommandHandler handler = nullptr;
    bool secret = false;            ///< its lines carry a secret: never traced or logged whole
    bool answersFalse = false;      ///< it answers false whatever it did: no fault of the line
    CommandEntry_Z* next = nullptr;
};
