#pragma once

/// Reads a palette colour word of the career scripts: the letter R, the red component, G, the green
/// component, B and the blue component, decimal numbers 0 to 255 (R255G128B0), into red, green and
/// blue in 0..1. The green and blue parts start at the first "G" and "B" after the leading letter;
/// a part the word lacks reads 0.
void ReadColourWord(const char* word, float (&rgb)[3]);
