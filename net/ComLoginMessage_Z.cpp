/*
 * Lays the login texts out in fixed-size fields behind the type byte.
 */
#include "net/ComLoginMessage_Z.h"

#include <cstring>

namespace {

// The bytes after the text keep the zeros of the array's initialiser, which is what terminates a
// text of 15 characters.
void PutLoginField(uint8_t* field, std::string_view text)
{
    if (text.size() < ComLoginMessage_Z::kFieldSize)
        std::memcpy(field, text.data(), text.size());
}

} // namespace

ComLoginMessage_Z::ComLoginMessage_Z(std::string_view name, std::string_view code, std::string_view host,
                                     std::string_view protocol)
{
    bytes[0] = kType;
    uint8_t* field = bytes.data() + 1;
    for (const std::string_view text : {name, code, host, protocol}) {
        PutLoginField(field, text);
        field += kFieldSize;
    }
}
