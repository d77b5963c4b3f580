#include "game/career/BufferPack_G.h"

#include <algorithm>

void BufferPack_G::Reset()
{
    packed.clear();
    work.assign(kWorkBytes, 0);
}

void BufferPack_G::Pack()
{
    packed = work;
}

void BufferPack_G::Unpack()
{
    work = packed;
    if (work.size() < kWorkBytes)
        work.resize(kWorkBytes, 0);
}
