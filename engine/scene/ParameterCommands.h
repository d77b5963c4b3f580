#pragma once

#include <cstdint>

class Console_Z;

/// The value word of "PutParameter" as the 32 bits it stores: its number when its first byte,
/// taken as signed, is below "A"; an ARGB colour for "R<r>G<g>B<b>A<a>" (first "G" before the
/// first "B" and the first "A", channels clamped to 0 to 255); else the word's name key.
/// number is the console's value of the word.
uint32_t ParameterValueBits(const char* word, float number);

/// Registers, at their place among the world and game commands, "PutParameter",
/// "ReadParameters", the three memory-report commands (which do nothing here) and the network
/// and traffic switches.
void RegisterParameterCommands(Console_Z& console);
