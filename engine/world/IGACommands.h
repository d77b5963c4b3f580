#pragma once

class Console_Z;

/// Registers "AddIGACell name number": binds the texture name to the advertising cell number in
/// the manager of gData.igaManager.
void RegisterIGACommands(Console_Z& console);
