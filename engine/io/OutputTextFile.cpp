/*
 * Writes a command's text to the output folder, and separately checks for plain names; the write
 * does not call the check, so a command that needs it must do so first.
 */
#include "engine/io/OutputTextFile.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/ReplaceWholeFile.h"

#include <string>

bool WriteOutputTextFile(std::string_view name, std::string_view outputFolder, std::string_view text,
                         const char* command)
{
    std::string hostPath;
    if (!DbPath::MakeOutputPath(name, outputFolder, hostPath))
        return false;
    if (!ReplaceWholeFile(hostPath, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) {
        LogF(kLogChannel, 0, ">? %s: %s", command, CannotWriteText(hostPath).c_str());
        return false;
    }
    return true;
}

bool IsPlainOutputFileName(std::string_view name, const char* command)
{
    // Only the whole name ".." is refused, so "a..b" passes.
    if (name.find_first_of("\\/") == std::string_view::npos && name != "..")
        return true;
    // A string_view need not end in a null, so the length is passed along.
    LogF(kLogChannel, 0, ">? %s: %.*s is not a plain file name", command, static_cast<int>(name.size()), name.data());
    return false;
}
