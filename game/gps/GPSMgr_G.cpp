#include "game/gps/GPSMgr_G.h"

#include <algorithm>

GPSMgr_G::GPSMgr_G()
{
    std::fill(std::begin(slots), std::end(slots), -1);
}
