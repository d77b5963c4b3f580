#include "game/items/ItemAgents.h"

namespace {

// The flags the engine's animated and level-of-detail agents start with.
constexpr uint32_t kAnimatedFlags = 0x4480;
constexpr uint32_t kHelicoClearedFlags = 0x19;

} // namespace

IT_DYNBASE_G::IT_DYNBASE_G()
{
    // The flags are set, not added: the level-of-detail agent's mover bit goes.
    flags &= ~LodAgent_Z::kFlagMakesLodMove;
    flags |= kDefaultFlags;
}

void IT_DYNBASE_G::Init()
{
    Throwable_Z::Init();
    hitCount = 0;
    activationDistanceSq = kItemActivationDistanceSq;
}

IT_DYNOBJ_G::IT_DYNOBJ_G()
{
    flags |= AgentFlags::HasSoundBank;
    kindFlags |= AgentKindFlags::DynObject;
}

void IT_DYNOBJ_G::Init()
{
    IT_DYNBASE_G::Init();
    // Binding the body makes the agent its owner and marks that it has a mover.
    MakeMove("IT_DYNOBJMove_G");
}

IT_ANIMATED::IT_ANIMATED()
{
    flags |= kAnimatedFlags;
}

void IT_ANIMATED::Init()
{
    Agent_Z::Init();
    kindFlags |= AgentKindFlags::AnimatedItem;
}

IT_Helico::IT_Helico()
{
    flags |= kAnimatedFlags;
    flags &= ~kHelicoClearedFlags;
}

IT_BREAKBASE_G::IT_BREAKBASE_G()
{
    kindFlags |= AgentKindFlags::Breakable;
}

IT_Break::IT_Break()
{
    flags |= AgentFlags::HasSoundBank;
    kindFlags |= AgentKindFlags::BreakItem;
}
