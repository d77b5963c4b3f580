/*
 * Decides whether a name may stand in SQL text, where it cannot be bound as a parameter.
 */
#include "platform/modules/DBIdentifier.h"

namespace {

constexpr size_t kMaxIdentifier = 64;

// Compares ASCII ranges directly, so the locale has no influence and bytes of accented letters are
// refused.
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

} // namespace

bool IsDBIdentifier(std::string_view name)
{
    if (name.empty() || name.size() > kMaxIdentifier || !IsLetter(name[0]))
        return false;
    for (const char c : name.substr(1))
        if (!IsLetter(c) && !(c >= '0' && c <= '9'))
            return false;
    return true;
}
