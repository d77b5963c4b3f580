#include "game/agents/BaseAgent_G.h"

BaseAgent_G::BaseAgent_G()
{
    flags |= kDefaultFlags;
}

void BaseAgent_G::FollowVehicle(const Quat&, const Vec3f&) {}
