#include "engine/io/ReplaceWholeFile.h"

#include <cstdio>
#include <unistd.h>

bool ReplaceWholeFile(const std::string& path, std::initializer_list<std::span<const uint8_t>> parts)
{
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = true;
    for (const std::span<const uint8_t> part : parts)
        written = written && std::fwrite(part.data(), 1, part.size(), file) == part.size();
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool ReplaceWholeFile(const std::string& path, std::span<const uint8_t> bytes)
{
    return ReplaceWholeFile(path, {bytes});
}
