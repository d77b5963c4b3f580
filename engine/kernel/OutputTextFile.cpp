/*
 * Writes a command's text output under a temporary name first and renames it once complete, so
 * that a failed write leaves no half-written file under the final name.
 */
#include "engine/kernel/OutputTextFile.h"

#include "engine/kernel/DbPath.h"
#include "engine/kernel/Log_Z.h"

#include <cstdio>
#include <string>

bool WriteOutputTextFile(std::string_view name, std::string_view outputFolder, std::string_view text,
                         const char* command)
{
    std::string hostPath;
    if (!DbPath::MakeOutputPath(name, outputFolder, hostPath))
        return false;
    const std::string temporary = hostPath + ".tmp";
    // Binary mode keeps the text's line ends as they are.
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    bool written = file != nullptr;
    if (file) {
        written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        // fclose comes first in the condition so that it runs even after a short write; it also
        // reports errors from flushing buffered bytes.
        written = std::fclose(file) == 0 && written;
    }
    if (!written || std::rename(temporary.c_str(), hostPath.c_str()) != 0) {
        std::remove(temporary.c_str());
        LogF(kLogChannel, 0, ">? %s: cannot write %s", command, hostPath.c_str());
        return false;
    }
    return true;
}

bool IsPlainOutputFileName(std::string_view name, const char* command)
{
    if (name.find_first_of("\\/") == std::string_view::npos && name != "..")
        return true;
    LogF(kLogChannel, 0, ">? %s: %.*s is not a plain file name", command, static_cast<int>(name.size()), name.data());
    return false;
}
