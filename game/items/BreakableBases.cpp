#include "game/items/ItemAgents.h"

#include "engine/play/GameWorld.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/AnimFrame_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/GameParticleMgr_G.h"
#include "game/items/DecorKeywords.h"
#include "game/items/ItemMgr_G.h"
#include "game/items/ItemRegistry.h"

namespace {

Node_Z* BaseNodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

/// The world that the game of the agent plays in.
Handle_Z WorldOfBaseGame(Handle_Z gameHandle)
{
    const auto* game = dynamic_cast<const Game_Z*>(gameHandle.Get());
    return game != nullptr ? game->GetWorld() : Handle_Z();
}

} // namespace

IT_BREAKBASE_G::IT_BREAKBASE_G()
{
    kindFlags |= AgentKindFlags::Breakable;
}

IT_BREAKBASE_G::~IT_BREAKBASE_G()
{
    Unregister();
}

void IT_BREAKBASE_G::Unregister()
{
    UnregisterItem(registered, this);
}

void IT_BREAKBASE_G::Init()
{
    ApplyBehaviorSets(0);
    StartBehavior(kExplodeBehavior, -1);
}

void IT_BREAKBASE_G::Reset()
{
    // Flushes the pending and timed messages (a countdown under way stops) and the behaviours.
    Agent_Z::Reset();
    StartBehavior(kExplodeBehavior, -1);
    if (Node_Z* own = BaseNodeOf(GetNode()))
        own->LinkSeads(false);
    RemoveReplacement();
}

void IT_BREAKBASE_G::AddToWorld(Handle_Z worldHandle)
{
    RegisterItem(registered, this);
    Agent_Z::AddToWorld(worldHandle);
}

void IT_BREAKBASE_G::RemoveFromWorld()
{
    Unregister();
    RemoveReplacement();
    Agent_Z::RemoveFromWorld();
}

void IT_BREAKBASE_G::BreakSetUp()
{
    Node_Z* own = BaseNodeOf(GetNode());
    if (own == nullptr)
        return;
    const BreakBaseKeywords keywords = ReadBreakBaseKeywords(*own);
    if (auto* world = dynamic_cast<World_Z*>(WorldOfBaseGame(GetWorld()).Get()))
        for (const NameKey_Z name : keywords.startAnims)
            if (const Handle_Z object = world->FindObjectByKey(name))
                World_StartNodeAnimOf(*world, object);
    if (keywords.hideSons)
        own->HideChildren();
    number = keywords.number;
    delay = keywords.delay;
    if (keywords.replace != 0 && !replacement)
        if (ItemMgr_G* items = ItemMgr_G::OfGame(GetWorld()))
            replacement = items->SpawnNodeUnderObject(keywords.replace);
    if (replacement.Get() != nullptr)
        PlaceReplacement(*own);
    lifetime = keywords.lifetime;
    if (keywords.hasObject) {
        objectKey = keywords.object;
        StartBehavior(kSonsBehavior, -1);
        SendTimedMsg(kMsgCountdown, delay, 0.0f);
    }
    if (keywords.explosion != 0)
        PlayExplosion(*own, keywords.explosion);
}

void IT_BREAKBASE_G::PlaceReplacement(Node_Z& own)
{
    auto* agent = dynamic_cast<Agent_Z*>(replacement.Get());
    Node_Z* piece = agent != nullptr ? BaseNodeOf(agent->GetNode()) : nullptr;
    if (piece == nullptr)
        return;
    agent->Reset();
    piece->Detach(true);
    Node_Z::AttachTo(piece->GetHandle(), own, false);
    piece->linkedObject = own.linkedObject;
    piece->SetPositionRotation(own.GetWorldMatrix().Translation(), own.worldRotation, own.worldScale);
    piece->Update();
    piece->LinkSeads(false);
    for (int i = 0; i < 4; ++i)
        piece->extraFactors[i] = own.extraFactors[i];
    piece->lightData = own.lightData;
    piece->fogData = own.fogData;
    if ((own.flags & Node_Z::kHidden) == 0)
        own.Hide(false);
}

void IT_BREAKBASE_G::PlayExplosion(const Node_Z& own, NameKey_Z effect) const
{
    GameParticleMgr_G* particles = GameParticleMgr_G::Current();
    if (particles == nullptr)
        return;
    EffectRequest request;
    request.key = effect;
    request.owner = own.GetHandle();
    particles->PlayEffect(request, false);
}

void IT_BREAKBASE_G::RemoveReplacement()
{
    auto* agent = dynamic_cast<Agent_Z*>(replacement.Get());
    if (agent == nullptr) {
        replacement = Handle_Z();
        return;
    }
    if (Node_Z* piece = BaseNodeOf(agent->GetNode())) {
        piece->Detach(true);
        if (Node_Z* top = GameWorld::GetRoot(WorldOfBaseGame(GetWorld())))
            Node_Z::AttachTo(piece->GetHandle(), *top, false);
    }
    if (ItemMgr_G* items = ItemMgr_G::OfGame(GetWorld()))
        items->RemoveNodeInstance(replacement);
    replacement = Handle_Z();
}

int32_t IT_BREAKBASE_G::ExplodeEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<IT_BREAKBASE_G&>(self).BehaviorExplode(code, instance);
}

int32_t IT_BREAKBASE_G::SonsEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance)
{
    return static_cast<IT_BREAKBASE_G&>(self).BehaviorSons(code, instance);
}

void IT_BREAKBASE_G::DeclareBehaviors(ABC_Agent& prototype)
{
    RegisterMsgReactions(prototype, kExplodeBehavior);
    RegisterMsgReactions(prototype, kSonsBehavior);
}

// Breaks once: the behaviour ends, and only a Reset arms it again.
int32_t IT_BREAKBASE_G::BehaviorExplode(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        DeclareKey(*instance, 0, 0);
        return 1;
    case BehaviorCode::CanStart:
        return 1;
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgBreak) ? 1 : 0;
    case BehaviorCode::StateAction0:
        RemoveMessage(kMsgBreak);
        BreakSetUp();
        StopBehavior(kExplodeBehavior);
        return 1;
    default:
        return AnswerCommonCode(kExplodeBehavior, code, instance);
    }
}

int32_t IT_BREAKBASE_G::BehaviorSons(BehaviorCode code, BehaviorInstance* instance)
{
    switch (code) {
    case BehaviorCode::DeclareKeys:
        DeclareKey(*instance, 0, 0);
        return 1;
    case BehaviorCode::CanStart:
        return 1;
    case BehaviorCode::StateTest0:
        return GetMsg(kMsgCountdown) ? 1 : 0;
    case BehaviorCode::StateAction0:
        RemoveMessage(kMsgCountdown);
        ++countdownSteps;
        --number;
        if (number >= 1)
            SendTimedMsg(kMsgCountdown, delay, 0.0f);
        else
            StopBehavior(kSonsBehavior);
        return 1;
    default:
        return AnswerCommonCode(kSonsBehavior, code, instance);
    }
}
