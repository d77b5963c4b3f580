/*
 * Splits a colour word at its letters and scales each number by 1/255, so 128 gives about 0.502.
 */
#include "game/vehicles/ColourWord.h"

#include <cstdlib>
#include <cstring>

namespace {

float ColourPart(const char* letter)
{
    constexpr float kByteScale = 1.0f / 255.0f;
    // atoi stops at the next letter, so R255G128B0 gives 255 for red.
    return letter != nullptr ? static_cast<float>(std::atoi(letter + 1)) * kByteScale : 0.0f;
}

} // namespace

void ReadColourWord(const char* word, float (&rgb)[3])
{
    if (word[0] == '\0') {
        rgb[0] = rgb[1] = rgb[2] = 0.0f;
        return;
    }
    rgb[0] = ColourPart(word);
    rgb[1] = ColourPart(std::strchr(word + 1, 'G'));
    rgb[2] = ColourPart(std::strchr(word + 1, 'B'));
}
