#pragma once

class Console_Z;

/// Registers the extras shop's item commands: "AddExtraMulti", "AddExtraSolo",
/// "AddExtraCHAMPIONSHIP", "AddExtraCHEAT", "AddExtraMovieClip", "AddExtraMovieStill" and
/// "AddExtraConceptArt". Each appends one item to the game module's extras list.
void RegisterExtrasCommands(Console_Z& console);
