#pragma once

class Console_Z;

/// Registers "DisplaySTream": without exactly one argument it turns the stream display (debug flag
/// bit 30) over; with one number it sets the display when the number is not 0 and clears it when
/// it is 0; one other word changes nothing. While the display is on, the stream file keeps its
/// usage figures and shows its statistics text. Always true.
void RegisterStreamFileCommands(Console_Z& console);
