#pragma once

#include <string>
#include <string_view>

class Console_Z;
class RenderLog;

/// Registers the renderer's commands: "SetSplitType n" lays out the split viewports, and
/// "WriteRenderLog name" writes the null back end's frame log to a file inside the output folder.
void RegisterRenderCommands(Console_Z& console);

/// Writes the log's text to name inside outputFolder, through a temporary file renamed into
/// place; false, with a ">?" log line, for a name outside the folder or a failed write.
bool WriteRenderLogFile(const RenderLog& log, std::string_view name, std::string_view outputFolder);
