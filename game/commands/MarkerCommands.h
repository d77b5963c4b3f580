#pragma once

class Console_Z;

/// Registers the open world's developer commands: markers and their files, race recording,
/// generated races and points of interest, the road editor's modes and the weather scenario test.
void RegisterMarkerCommands(Console_Z& console);
