#pragma once

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"

#include <initializer_list>

/// A class a fuzz target registers, with no parent.
struct FuzzClass {
    const char* name;
    ClassManager_Z::Factory factory;
};

/// The fuzz target's one class manager: built at the first call with the given classes, left in
/// gData.classManager for the life of the process, with the console off so that refused inputs
/// only log. Later calls return the same manager and ignore their list. Only for a target's own
/// source: each fuzz binary has exactly one.
inline ClassManager_Z& FuzzClassManager(std::initializer_list<FuzzClass> registered)
{
    static ClassManager_Z* classes = [registered] {
        gData.debugFlags[0] |= kDebugFlagDisableConsole;
        auto* c = new ClassManager_Z;
        c->Init();
        for (const FuzzClass& entry : registered)
            c->RegisterClass(nullptr, entry.name, entry.factory);
        gData.classManager = c;
        return c;
    }();
    return *classes;
}
