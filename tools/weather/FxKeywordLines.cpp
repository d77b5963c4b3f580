/*
 * Reads a whole word as a finite float, so "1.5x" and "1e99" fail, and builds the numbered error
 * text.
 */
#include "tools/weather/FxKeywordLines.h"

#include <cmath>
#include <locale>

bool FxKeywordNumber(const std::string& word, float& value)
{
    std::istringstream in(word);
    in.imbue(std::locale::classic());
    in >> value;
    return !in.fail() && in.eof() && std::isfinite(value);
}

std::string FxLineError(int32_t number, const std::string& what)
{
    return "line " + std::to_string(number) + ": " + what;
}
