#include "net/ComNet_Z.h"

#include <cstdio>
#include <string>

ComNet_Z::~ComNet_Z() = default;

void ComNet_Z::DumpHex(const uint8_t* data, size_t size) const
{
    if (data == nullptr)
        return;
    std::string line;
    for (size_t i = 0; i < size; ++i) {
        char word[4];
        std::snprintf(word, sizeof(word), "%X ", data[i]);
        line += word;
        if (i % 16 == 15)
            line.clear();
    }
}
