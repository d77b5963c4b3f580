#pragma once

#include <string>

class GlobalVarMgr_Z;
class PopupMenu_Z;

/// A float of its owner registered as a tweak variable for exactly the owner's lifetime: registers
/// in the constructor and unregisters in the destructor. Declared after the float it edits, so
/// the float is initialised first. Main thread only.
class ScopedTweakFloat {
public:
    /// menu may be null (no debug menu): the variable is still bound.
    ScopedTweakFloat(GlobalVarMgr_Z& manager, PopupMenu_Z* menu, std::string path, float* value, float minimum,
                     float maximum);
    ~ScopedTweakFloat();

    ScopedTweakFloat(const ScopedTweakFloat&) = delete;
    ScopedTweakFloat& operator=(const ScopedTweakFloat&) = delete;
    ScopedTweakFloat(ScopedTweakFloat&&) = delete;
    ScopedTweakFloat& operator=(ScopedTweakFloat&&) = delete;

private:
    GlobalVarMgr_Z& manager;
    PopupMenu_Z* menu;
    std::string path;
};
