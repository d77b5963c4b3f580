#pragma once

#include "engine/kernel/NameKey_Z.h"

#include <string>
#include <string_view>

class ClassManager_Z;
class Console_Z;

/// The name of a parent class that the game's class registration names but never registers (the
/// bases of its tables), null when it names none of that key.
using ClassLogParentNames = const char* (*)(NameKey_Z parentKey);

/// The class registration (game/module) puts its answer in when it registers the game's classes,
/// so that the log names those parents rather than showing their keys; null takes it out.
void SetClassLogParentNames(ClassLogParentNames names);

/// The class registry as text: one line per class record in order ("index name parent maker",
/// the maker being "creator", "pooled" or "none", the parent "-" when the record has none), and
/// one line per pooled class with its objects in use, capacity and high-water mark.
std::string ClassLogText(const ClassManager_Z& classes);

/// Writes ClassLogText into a file of the output folder (through a temporary file); false, with
/// one ">?" line, for a name with a separator or "..", or when the file cannot be written.
bool WriteClassLogFile(const ClassManager_Z& classes, std::string_view name, std::string_view outputFolder);

/// Registers "WriteClassLog name".
void RegisterClassLogCommands(Console_Z& console);
