#pragma once

class ClassManager_Z;
class Console_Z;

/// Starts reading the big file prefix + name + ".DPC" through the scratch StreamFile_Z, which takes
/// the key of name as its name key; the console's engine hold keeps the scripts waiting until the
/// load is over. False, with the hold released and a log line, when no StreamFile_Z can be made or
/// the path is too long.
bool OpenBF(ClassManager_Z& classes, Console_Z& console, const char* name);

/// Opens the big file prefix + name + ".DPC" in streamed form through the class manager's stream
/// file; the console's engine hold keeps the scripts waiting until its ordinary part is loaded.
/// False, with the hold released and a log line, when the path is too long or no further
/// streamed file can be opened.
bool OpenBFS(ClassManager_Z& classes, Console_Z& console, const char* name);

/// Ends the reading of the big file on the class manager's side: the loaded-object list is emptied
/// (the objects stay) and the console's engine hold is released.
void CloseBF(ClassManager_Z& classes, Console_Z& console);

/// Registers "OpenBF", "OpenBFS", "ForceBF" and "CloseBF".
void RegisterBigFileCommands(Console_Z& console);
