#pragma once

#include <string>
#include <string_view>

class ClassManager_Z;
class Console_Z;

/// The class registry as text: one line per class record in order ("index name parent maker",
/// the maker being "creator", "pooled" or "none", the parent "-" when the record has none), and
/// one line per pooled class with its objects in use, capacity and high-water mark.
std::string ClassLogText(const ClassManager_Z& classes);

/// Writes ClassLogText into a file of the output folder (through a temporary file); false, with
/// one ">?" line, for a name with a separator or "..", or when the file cannot be written.
bool WriteClassLogFile(const ClassManager_Z& classes, std::string_view name, std::string_view outputFolder);

/// Registers "WriteClassLog name".
void RegisterClassLogCommands(Console_Z& console);
