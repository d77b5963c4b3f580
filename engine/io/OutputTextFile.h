#pragma once

#include <string_view>

/// Writes text to the named file of the output folder (DbPath::MakeOutputPath's rules: no "..", no
/// absolute names) through a temporary file renamed into place, so a failed write leaves any earlier
/// file whole. False, with ">? <command>: cannot write <path>" in the log, when it cannot.
bool WriteOutputTextFile(std::string_view name, std::string_view outputFolder, std::string_view text,
                         const char* command);

/// Whether name is a plain file name (no separator, not ".."), for the commands whose file goes
/// nowhere but the output folder itself; false with ">? <command>: <name> is not a plain file
/// name" in the log.
bool IsPlainOutputFileName(std::string_view name, const char* command);
