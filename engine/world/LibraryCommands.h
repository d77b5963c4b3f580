#pragma once

class Console_Z;

/// Registers the resource-library commands in their global order: "LoadObjectLib",
/// "RemoveObjectLib", "LoadMaterialLib", "RemoveMaterialLib", then "LoadSysRtc", "RemoveSysRtc"
/// and "LoadRefWorld" (the font commands, registered between the two groups, come with fonts).
void RegisterLibraryCommands(Console_Z& console);
