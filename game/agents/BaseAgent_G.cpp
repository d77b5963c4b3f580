#include "game/agents/BaseAgent_G.h"

BaseAgent_G::BaseAgent_G()
{
    flags |= kDefaultFlags;
}
