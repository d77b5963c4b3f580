#pragma once

class ClassManager_Z;
class Console_Z;
class ScriptManager_G;

/// Registers our aid for looking at the interface's drawing: "ShowGuiSheet primitives" shows the
/// sheet of every 2-D primitive on viewport 4 (GuiSheetDraw_G), "ShowGuiSheet off" hides it; any
/// other word gets a ">?" line.
void RegisterGuiSheetCommands(Console_Z& console);

/// Shows (makes, the first time, into the module's guiSheet) or hides the sheet; false when it
/// cannot be made.
bool ShowGuiSheet(ClassManager_Z& classes, ScriptManager_G& module, bool shown);
