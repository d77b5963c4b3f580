#pragma once

class Console_Z;

/// "SourceByDisplay windowScript headlessScript [parameters]": runs the first script when the game
/// has a window (gWinGlobals's), the second when it runs headless (no display, or "-Headless"), with
/// the words after them as its parameters, as "SouRCe" would. The start-up scripts keep what differs
/// between the two modes that way; a line without both script names is refused.
void RegisterDisplayModeCommands(Console_Z& console);
