#include "game/player/DurationText.h"

#include <cstdint>

namespace {

/// The leading integer at pos (an optional sign, then digits), 0 when there is none. Saturates
/// instead of overflowing on long digit runs.
int64_t LeadingInteger(std::string_view text, size_t pos)
{
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    int64_t value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        if (value < 1000000000000LL)
            value = value * 10 + (text[pos] - '0');
    return negative ? -value : value;
}

} // namespace

float ParseDurationText(std::string_view text)
{
    const size_t hours = text.find('h');
    const size_t minutes = text.find('m');
    double total = 0.0;
    size_t pos = 0;
    if (hours != std::string_view::npos) {
        total += static_cast<double>(LeadingInteger(text, pos)) * 3600.0;
        pos = hours + 1;
    }
    if (minutes != std::string_view::npos) {
        total += static_cast<double>(LeadingInteger(text, pos)) * 60.0;
        pos = minutes + 1;
    }
    total += static_cast<double>(LeadingInteger(text, pos));
    return static_cast<float>(total);
}
