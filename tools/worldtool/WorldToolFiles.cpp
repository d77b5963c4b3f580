/*
 * Moves whole files between disk and byte vectors, reporting failure as false.
 */
#include "tools/worldtool/WorldToolFiles.h"

#include "engine/io/ReplaceWholeFile.h"

#include <fstream>
#include <iterator>

namespace worldtoolfiles {

// The old content of out is replaced; an empty file succeeds and leaves it empty.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return ReplaceWholeFile(path, bytes);
}

} // namespace worldtoolfiles
