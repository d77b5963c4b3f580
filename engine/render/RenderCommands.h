#pragma once

#include <string>
#include <string_view>

class Console_Z;
class RenderLog;

/// Registers the renderer's commands, in this order: "SetSplitType", "SetWorldToSplit",
/// "SetLodRender", "SetLIghtingType", "SetLodTexture", "SetMaxAnisotropy", "SetTExtureFiltering",
/// "FitOnObject", "MakeAVI", "CloseAVI", "StartRenderBench", "WriteRenderLog" (the null back
/// end's frame log, written to a file inside the output folder) and "WritePoolLog" (the two
/// primitive buffer pools' classes, buffers and ranges, to a plain file of the output folder). A command whose argument is
/// missing, not a number or out of range answers false and changes nothing.
void RegisterRenderCommands(Console_Z& console);

/// Writes the log's text to name inside outputFolder, through a temporary file renamed into
/// place; false, with a ">?" log line, for a name outside the folder or a failed write.
bool WriteRenderLogFile(const RenderLog& log, std::string_view name, std::string_view outputFolder);
