/*
 * Runs the pickups that a player collects. The agent keeps an item's state (enabled, collected,
 * ready, save index) while its mover handles the motion, blinking and halo; each finds the other
 * through a cast that may give null. Items join a shared registry on entering the world and take
 * the save index that the collected bits are written and read by, so a save fits only when the
 * items enter in the same order again. Collecting hides the node and marks the item instead of
 * destroying it, which is what lets Reset bring it back.
 */
#include "game/items/BreakKeywords.h"
#include "game/items/ItemAgents.h"
#include "game/items/ItemMovers.h"
#include "game/items/ItemRegistry.h"
#include "game/items/ItemServices.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/agents/AgentGameLists.h"
#include "engine/world/LightData_Z.h"
#include "game/items/ItemMgr_G.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/agents/AgentParam.h"
#include "game/agents/GameParticleMgr_G.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace {

constexpr int32_t kMsgHideForever = 113;
constexpr int32_t kAttractionGainEntry = 120;
constexpr uint32_t kVisionNodeFlag = 0x20000000;

// Gives null for an empty handle and for one that holds something other than a node, so callers
// have to test the result.
Node_Z* CollectNodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

void HideCollectNode(Node_Z& node)
{
    if ((node.flags & Node_Z::kHidden) == 0)
        node.Hide(false);
}

// The flag is cleared first, then the seads are linked again. Unlike the hiding helper this does
// not look at the flag beforehand, so a node already shown is relinked too.
void ShowCollectNode(Node_Z& node)
{
    node.flags &= ~Node_Z::kHidden;
    node.LinkSeads(false);
}

void PlaceNode(Node_Z& node, const Vec3f& position)
{
    node.SetPosition(position);
    node.Update();
}

float AttractionGain()
{
    const ParameterStore* table = GetParameterStore();
    const float gain = table != nullptr ? table->Get(kAttractionGainEntry) : 0.0f;
    // A table entry counts only when it is above zero: a missing table, an entry of 0 and a
    // negative one all fall back to the constant.
    return gain > 0.0f ? gain : IT_COLLECTMove_G::kAttractionGain;
}

} // namespace

void ObjectAgent_G::Init()
{
    NoMoverAgent<ObjectAgent_G>::Init();
    MakeMove("IT_COLLECTMove_G");
    SetFlags(0x8000000);
}

void ObjectAgent_G::AddToWorld(Handle_Z worldHandle)
{
    NoMoverAgent<ObjectAgent_G>::AddToWorld(worldHandle);
    // Entering again keeps the halo it already has rather than spawning a second one.
    if (halo == 0 || haloHandle.Get() != nullptr)
        return;
    // When the handle holds no game lists the item stays without a halo, which Reset and
    // UpdateHalo both allow for.
    if (auto* game = dynamic_cast<AgentGameLists*>(worldHandle.Get()))
        haloHandle = game->SpawnLibraryAgent(NameKeyOf("Halo"), NameKeyOf("Agent_Z"));
}

void ObjectAgent_G::HideForever()
{
    if (Node_Z* own = CollectNodeOf(GetNode()))
        HideCollectNode(*own);
    PostMsg(kMsgHideForever, GetHandle(), ObjectMove_Z::kNoValue);
}

IT_COLLECT_G::IT_COLLECT_G()
{
    flags &= ~0x10u;
    flags |= 0x4000u;
    // IsCollectibleNode recognises an item by this bit alone, so it is set from construction on.
    kindFlags |= kCollectibleKind;
}

IT_COLLECT_G::~IT_COLLECT_G()
{
    Unregister();
}

// Gives up both the place in the list and the save index. Numbering restarts at 0 only when the
// last item has left; while others remain, a freed number is not handed out again, so no two
// listed items share a save bit.
void IT_COLLECT_G::Unregister()
{
    UnregisterItem(registered, this);
    saveIndex = -1;
    if (registered.GetCount() == 0)
        nextSaveIndex = 0;
}

IT_COLLECTMove_G* IT_COLLECT_G::Mover() const
{
    return dynamic_cast<IT_COLLECTMove_G*>(GetMove().Get());
}

// Keywords match in any letter case, and an absent one leaves its field as it was. FARCOLLECT
// takes its value from the second word, so "FARCOLLECT 7.5" sets collectRadius to 7.5. VISION is
// stored on the node, not in the item.
void IT_COLLECT_G::ReadKeywords(const Node_Z& own)
{
    const UserDefine_Z* text = ObjectParamText(own);
    std::string_view rest = text != nullptr ? std::string_view(text->GetText().bytes) : std::string_view();
    while (!rest.empty()) {
        // On the last line there is no break to find, and substr then takes all that is left.
        const size_t end = rest.find('\n');
        ParamLine line;
        SplitParamLine(rest.substr(0, end), line);
        const char* keyword = line.words[0];
        if (strcasecmp(keyword, "NOANIM") == 0)
            animate = 0;
        else if (strcasecmp(keyword, "NEEDSAVE") == 0)
            needsSave = 1;
        else if (strcasecmp(keyword, "REGENERATE") == 0)
            regenerate = 1;
        else if (strcasecmp(keyword, "FARCOLLECT") == 0)
            collectRadius = std::strtof(line.words[1], nullptr);
        else if (strcasecmp(keyword, "VISION") == 0)
            const_cast<Node_Z&>(own).flags |= kVisionNodeFlag;
        if (end == std::string_view::npos)
            break;
        // Drops the line with its break, then blank lines and leading spaces, so that the next
        // keyword starts at the first character. A text that ends in a break leaves nothing and
        // the loop stops.
        rest.remove_prefix(end + 1);
        while (!rest.empty() && (rest.front() == '\r' || rest.front() == '\n' || rest.front() == ' '))
            rest.remove_prefix(1);
    }
}

void IT_COLLECT_G::AddToWorld(Handle_Z worldHandle)
{
    // An item that enters again without having left keeps its number, so its save bit stays put.
    // The first item gets 0, the next 1, and so on.
    if (saveIndex < 0) {
        RegisterItem(registered, this);
        saveIndex = nextSaveIndex++;
    }
    ObjectAgent_G::AddToWorld(worldHandle);
    placedWorld = worldHandle;
    // Has to come before the keywords are read, because NOANIM can only switch the animation off.
    animate = 1;
    Node_Z* own = CollectNodeOf(GetNode());
    if (own == nullptr)
        return;
    ReadKeywords(*own);
    IT_COLLECTMove_G* mover = Mover();
    if (mover != nullptr) {
        // A step of zero time sets the starting pose; with the fade clock at 0 it also makes the
        // item fully transparent, ready to fade in.
        if (animate != 0)
            mover->IdleAnimate(0.0f);
        mover->Activate();
    }
    // The node's own parameters win over the object's keyword lines.
    char value[kParamWordBytes];
    if (GetAgentParam(OwnParamText(*own), nullptr, "DONTNEEDSAVE", value, -1, nullptr, nullptr))
        needsSave = 0;
    // Where a hop ends and where an item returns when its attraction stops. It stays unset for an
    // item without a node, which returned above.
    home = own->GetWorldMatrix().Translation();
}

// Leaving gives up the save index: an item that comes back gets the next free number, not its
// former one.
void IT_COLLECT_G::RemoveFromWorld()
{
    Unregister();
    ObjectAgent_G::RemoveFromWorld();
}

void IT_COLLECT_G::Reset()
{
    if (Node_Z* own = CollectNodeOf(GetNode()))
        ShowCollectNode(*own);
    if (halo != 0)
        if (const auto* haloAgent = dynamic_cast<Agent_Z*>(haloHandle.Get()))
            if (Node_Z* haloNode = CollectNodeOf(haloAgent->GetNode()))
                HideCollectNode(*haloNode);
    collected = 0;
    // Set here because a hop cancelled below will never land, and landing is what otherwise makes
    // a released item ready.
    ready = 1;
    if (IT_COLLECTMove_G* mover = Mover()) {
        // Sends an item caught on its way to the player back home. Without the -1, StepHop would
        // carry on with the old hop.
        mover->SetAttractTarget(false);
        mover->hopClock = -1.0f;
    }
}

// Serves two kinds of question. With blinkIfRefused false, an item already drawn to the player is
// refused. Collect passes true, so an attracted item can still be taken, and one refused because
// life is full blinks to show it. Without services the life test is skipped.
bool IT_COLLECT_G::CanCollect(bool blinkIfRefused, Agent_Z* collector)
{
    IT_COLLECTMove_G* mover = Mover();
    if (enabled == 0 || collected != 0 || ready == 0)
        return false;
    if (mover != nullptr && mover->attracted != 0 && !blinkIfRefused)
        return false;
    ItemServices* services = ItemServices::Current();
    const Node_Z* own = CollectNodeOf(GetNode());
    const NameKey_Z objectKey = own != nullptr && own->object != nullptr ? own->object->GetNameKey() : 0;
    (void)collector;
    if (services != nullptr && services->IsLifeFullForItem(objectKey)) {
        if (blinkIfRefused && mover != nullptr)
            mover->Blink();
        return false;
    }
    return true;
}

void IT_COLLECT_G::HideAndMark()
{
    // Ending the attraction moves the node home, so it is done before hiding: the item then waits
    // at its own place and not beside the player.
    if (IT_COLLECTMove_G* mover = Mover())
        mover->SetAttractTarget(false);
    if (Node_Z* own = CollectNodeOf(GetNode())) {
        HideCollectNode(*own);
        own->HideChildren();
    }
    ClearFlags(kAwakeFlag);
    collected = 1;
}

void IT_COLLECT_G::Collect(Agent_Z* collector)
{
    if (!CanCollect(true, collector))
        return;
    ItemServices* services = ItemServices::Current();
    // A refusal here changes no state, so the item can still be collected once gameplay resumes.
    if (services != nullptr && services->IsGameplaySuspended())
        return;
    // Marked before the notice and the break actions, so that if either leads back to this item,
    // CanCollect already refuses it.
    HideAndMark();
    if (services != nullptr)
        services->NotifyItemCollected(*this);
    if (Node_Z* own = CollectNodeOf(GetNode()))
        RunBreakActions(*own, false);
}

// Collects without asking CanCollect. Quiet, as used when a save is restored, it ignores suspended
// gameplay and sends no notice, but the break actions still run.
void IT_COLLECT_G::MarkCollected(bool quiet)
{
    ItemServices* services = ItemServices::Current();
    if (!quiet && services != nullptr && services->IsGameplaySuspended())
        return;
    HideAndMark();
    if (!quiet && services != nullptr)
        services->NotifyItemCollected(*this);
    if (Node_Z* own = CollectNodeOf(GetNode()))
        RunBreakActions(*own, true);
}

// Throws a hidden item out of a broken object: it starts at the given position and hops to its
// home. Refused for an item that is collected, already shown, or without node or mover; with
// savedOnly, also for one that does not need saving.
bool IT_COLLECT_G::ReleaseFromBreakable(const Vec3f& position, bool savedOnly)
{
    Node_Z* own = CollectNodeOf(GetNode());
    IT_COLLECTMove_G* mover = Mover();
    if ((needsSave == 0 && savedOnly) || collected != 0 || own == nullptr || mover == nullptr)
        return false;
    if ((own->flags & Node_Z::kHidden) == 0)
        return false;
    ShowCollectNode(*own);
    // Switched on now, but StepAttraction waits until the hop clock has run out, so the pull
    // begins only after landing.
    mover->SetAttractTarget(true);
    mover->hopDuration = mover->hopClock = IT_COLLECTMove_G::kHopTime;
    mover->hopStart = position;
    // A hundredth of full size, the same floor that StepHop keeps; the item grows during the hop.
    mover->itemScale = 0.01f;
    own->SetPositionScale(position, mover->itemScale);
    own->Update();
    if (!mover->IsActive())
        mover->Activate();
    SetFlags(kAwakeFlag);
    // CanCollect refuses the item until StepHop lands it and sets this again.
    ready = 0;
    return true;
}

void IT_COLLECT_G::SetEnabled(bool on)
{
    enabled = on ? 1 : 0;
    if (Node_Z* own = CollectNodeOf(GetNode())) {
        ShowCollectNode(*own);
        for (int i = 0; i < 3; ++i)
            own->extraFactors[i] = 1.0f;
        // A disabled item stays visible but faint; it is the enabled field that makes CanCollect
        // refuse it.
        own->extraFactors[3] = on ? 1.0f : 0.2f;
    }
}

bool IT_COLLECT_G::IsCollectibleNode(const Node_Z* node)
{
    const auto* agent = node != nullptr ? dynamic_cast<const Agent_Z*>(node->ownerHandle.Get()) : nullptr;
    return agent != nullptr && (agent->kindFlags & kCollectibleKind) != 0;
}

// Searches the registry by node handle, so it finds an item only between its entering and leaving
// the world.
IT_COLLECT_G* IT_COLLECT_G::FindByNode(const Node_Z* node)
{
    if (node == nullptr)
        return nullptr;
    for (IT_COLLECT_G* item : registered)
        if (item->GetNode() == node->GetHandle())
            return item;
    return nullptr;
}

// If items 0 and 2 are collected and only 2 needs saving, only bit 2 is set. With nothing to save
// the result is empty.
std::vector<uint8_t> IT_COLLECT_G::CollectedBits()
{
    std::vector<uint8_t> bits;
    for (const IT_COLLECT_G* item : registered)
        if (item->collected != 0 && item->needsSave != 0)
            SetSaveBit(bits, item->saveIndex);
    return bits;
}

// Call it after the items have entered the world, since it matches by save index. An item without
// a bit is left as it is, not shown again.
void IT_COLLECT_G::RestoreCollected(const std::vector<uint8_t>& bits)
{
    for (IT_COLLECT_G* item : registered)
        if (item->needsSave != 0 && HasSaveBit(bits, item->saveIndex))
            item->MarkCollected(true);
}

void IT_COLLECT_G::ReleaseAttractions()
{
    for (IT_COLLECT_G* item : registered)
        if (IT_COLLECTMove_G* mover = item->Mover())
            mover->SetAttractTarget(false);
}

void IT_COLLECTMove_G::Init()
{
    ObjectMove_Z::Init();
    // Made once and kept through a later Init. Without a class manager there is no light, and
    // UpdateHalo then does nothing.
    if (lightResource.Get() == nullptr && gData.classManager != nullptr)
        lightResource = gData.classManager->NewObjectAutoName("LightData_Z");
    Reinit();
}

bool IT_COLLECTMove_G::Mark()
{
    if (!ObjectMove_Z::Mark())
        return false;
    if (BaseObject_Z* light = lightResource.Get())
        light->Mark();
    return true;
}

void IT_COLLECTMove_G::RunCollisionQuery(SeadQuery& query, float dt)
{
    ObjectMove_Z::RunCollisionQuery(query, dt);
    // Done here and not in Update, which returns early for far items, so their halo still follows
    // them.
    UpdateHalo(dt);
}

float IT_COLLECTMove_G::HaloFlicker(float dt)
{
    // One clock for all halos: the first item to ask in a frame advances it.
    if (haloFrame != ItemMgr_G::FrameCounter()) {
        haloFrame = ItemMgr_G::FrameCounter();
        haloClock += dt;
        // Swings between 0 and 1: at a clock of 0.785 the sine is 1 and the halo at full strength,
        // at 1.57 it is dark again.
        haloFlicker = std::fabs(std::sin(2.0f * haloClock));
    }
    return haloFlicker;
}

namespace {

LightData_Z* HaloLightOf(Node_Z& haloNode)
{
    // The node's own data comes first; the search is for a halo whose light hangs elsewhere. Both
    // can fail, and the result is then null.
    if (auto* own = dynamic_cast<LightData_Z*>(haloNode.datas))
        return own;
    return dynamic_cast<LightData_Z*>(haloNode.FindLightData());
}

bool HasDefaultSettings(const LightData_Z& light)
{
    // As a fresh "LightData_Z" is made: white, no direction, no parameters.
    constexpr uint32_t kDefaultLightFlags = 0x400000;
    const auto is = [](const float* values, float expected) {
        return values[0] == expected && values[1] == expected && values[2] == expected;
    };
    return is(light.colour, 1.0f) && is(light.parameters, 0.0f) && light.lightFlags == kDefaultLightFlags &&
           light.direction.x == 0.0f && light.direction.y == 0.0f && light.direction.z == 0.0f;
}

} // namespace

void IT_COLLECTMove_G::UpdateHalo(float dt)
{
    const IT_COLLECT_G* owner = Owner();
    auto* light = dynamic_cast<LightData_Z*>(lightResource.Get());
    const auto* haloAgent = owner != nullptr && owner->halo != 0 ? dynamic_cast<Agent_Z*>(owner->haloHandle.Get()) : nullptr;
    Node_Z* haloNode = haloAgent != nullptr ? CollectNodeOf(haloAgent->GetNode()) : nullptr;
    Node_Z* node = OwnerNode();
    if (light == nullptr || haloNode == nullptr || node == nullptr)
        return;
    const LightData_Z* haloLight = HaloLightOf(*haloNode);
    // Copied only while the light still has the values it was made with. Once it has taken on
    // other settings the test fails, and later changes to the halo's light are not picked up.
    if (haloLight != nullptr && HasDefaultSettings(*light)) {
        light->direction = haloLight->direction;
        std::copy(std::begin(haloLight->colour), std::end(haloLight->colour), std::begin(light->colour));
        light->lightFlags = haloLight->lightFlags;
        std::copy(std::begin(haloLight->parameters), std::end(haloLight->parameters), std::begin(light->parameters));
    }
    const Vec3f at = node->GetWorldMatrix().Translation();
    light->position = at;
    // Worked out afresh from the halo's factor, so the flicker does not build up: a factor of 0.5
    // and a flicker of 0.8 give 0.4.
    light->factor = (haloLight != nullptr ? haloLight->factor : 1.0f) * HaloFlicker(dt);
    PlaceNode(*haloNode, at);
}

void IT_COLLECTMove_G::Reinit()
{
    ObjectMove_Z::Reinit();
    far = 0;
    waitClock = fadeClock = 0.0f;
    itemScale = 1.0f;
    hopDuration = 0.0f;
    // Below zero means that none is running. For the hop 0 would not do, since Update tests the
    // camera distance only while this clock is negative.
    hopClock = blinkClock = -1.0f;
    blinkReturn = 0.0f;
    blinking = attracted = 0;
}

IT_COLLECT_G* IT_COLLECTMove_G::Owner() const
{
    return dynamic_cast<IT_COLLECT_G*>(GetOwner().Get());
}

Node_Z* IT_COLLECTMove_G::OwnerNode() const
{
    const IT_COLLECT_G* owner = Owner();
    return owner != nullptr ? CollectNodeOf(owner->GetNode()) : nullptr;
}

void IT_COLLECTMove_G::SetAttractTarget(bool on)
{
    Node_Z* node = OwnerNode();
    if (on) {
        attracted = 1;
        attractStart = node != nullptr ? node->GetWorldMatrix().Translation() : Vec3f();
        // Each attraction starts from rest, without speed left over from an earlier one.
        attractVelocity = Vec3f();
        return;
    }
    // Only an item that was attracted is moved, so callers may switch the attraction off for items
    // at rest without shifting them.
    if (attracted != 0 && node != nullptr && Owner() != nullptr)
        PlaceNode(*node, Owner()->home);
    attracted = 0;
}

void IT_COLLECTMove_G::Blink()
{
    blinking = 1;
    blinkReturn = 0.0f;
    // Lifts the idle -1 to 0 but keeps a running clock, so a second refusal does not restart the
    // dimming. During the return it drops the alpha back to 0.2, and an item refused continually
    // stays dim.
    blinkClock = std::max(blinkClock, 0.0f);
}

void IT_COLLECTMove_G::ResetFade(bool skipFade)
{
    waitClock = 0.0f;
    // Skipping leaves just the end of the fade: 0.299 gives an alpha of 0.997.
    fadeClock = skipFade ? 0.299f : 0.0f;
    IT_COLLECT_G* owner = Owner();
    Node_Z* node = OwnerNode();
    if (owner == nullptr || owner->animate == 0 || node == nullptr)
        return;
    IdleAnimate(0.0f);
    if ((node->flags & Node_Z::kHidden) != 0)
        ShowCollectNode(*node);
}

void IT_COLLECTMove_G::IdleAnimate(float dt)
{
    const IT_COLLECT_G* owner = Owner();
    Node_Z* node = OwnerNode();
    if (owner == nullptr || node == nullptr)
        return;
    // Spin and pulse are computed from the clock, not added to the last pose, so they cannot
    // drift. The size swings between 0.9 and 1.1 times itemScale.
    const Quat rotation = owner->spin != 0 ? Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), 2.0f * waitClock) : Quat();
    const float pulse = owner->pulse != 0 ? 1.0f + 0.1f * std::sin(5.0f * waitClock) : 1.0f;
    node->SetPositionRotation(node->GetWorldMatrix().Translation(), rotation, itemScale * pulse);
    // After the fade the alpha is left alone. That matters to StepBlink, which runs earlier in the
    // update and would otherwise be overwritten.
    if (fadeClock < kFadeTime) {
        fadeClock += dt;
        node->extraFactors[3] = std::min(1.0f, fadeClock * 3.3333333f);
    }
    node->Update();
}

void IT_COLLECTMove_G::StepAttraction(Node_Z& node, float dt)
{
    Vec3f player;
    ItemServices* services = ItemServices::Current();
    if (attracted == 0 || hopClock > 0.0f || services == nullptr || !services->GetPlayerPosition(player))
        return;
    const Vec3f at = node.GetWorldMatrix().Translation();
    const Vec3f toPlayer = player - at;
    const float length = toPlayer.Length();
    // At the player's exact position there is no direction, and the division below would be by
    // zero.
    if (length <= 0.0f)
        return;
    const Vec3f direction = toPlayer * (1.0f / length);
    // Keeps only the speed along the line to the player; the sideways part is dropped, so the item
    // does not circle.
    attractVelocity = direction * Vec3f::Dot(attractVelocity, direction);
    // The pull grows with distance. From rest 10 units away, a gain of 4 and a dt of 0.1 give a
    // speed of 4 and a move of 0.4.
    attractVelocity = attractVelocity + toPlayer * (AttractionGain() * dt);
    PlaceNode(node, at + attractVelocity * dt);
}

void IT_COLLECTMove_G::StepBlink(Node_Z& node, float dt)
{
    if (blinking == 0)
        return;
    // Falls from 1 to 0.2, then climbs back at the same rate: at a clock of 0.15 the alpha is 0.6
    // either way.
    float alpha = blinkClock < kBlinkHalf ? 1.0f - blinkClock * 3.3333333f * 0.8f : 0.2f;
    if (blinkReturn > 0.0f)
        alpha = blinkReturn * 3.3333333f * 0.8f + 0.2f;
    node.extraFactors[3] = alpha;
    // Read before the clock advances, so the step that crosses the half does not yet count towards
    // the return.
    const bool returning = blinkClock >= kBlinkHalf;
    blinkClock += dt;
    if (!returning)
        return;
    blinkReturn += dt;
    if (blinkReturn > kBlinkHalf) {
        blinking = 0;
        blinkClock = -1.0f;
        blinkReturn = 0.0f;
        node.extraFactors[3] = 1.0f;
    }
}

void IT_COLLECTMove_G::StepHop(Node_Z& node, float dt)
{
    IT_COLLECT_G* owner = Owner();
    if (hopClock <= 0.0f || owner == nullptr)
        return;
    hopClock -= dt;
    if (hopClock <= 0.0f) {
        // The clock is cut to exactly 0 so that progress is exactly 1 and the item lands on its
        // home, however long the last step was.
        owner->ready = 1;
        hopClock = 0.0f;
    }
    const float progress = 1.0f - hopClock / hopDuration;
    // A parabola: 0 at both ends, 0.75 a quarter of the way and 1 in the middle.
    const float arc = 1.0f - (progress - 0.5f) * (progress - 0.5f) * 4.0f;
    const Vec3f at = hopStart + (owner->home - hopStart) * progress + Vec3f(0.0f, 1.0f, 0.0f) * (arc * kHopHeight);
    // Kept in the member because IdleAnimate scales the node again right after the hop.
    itemScale = std::max(progress, 0.01f);
    node.SetPositionScale(at, itemScale);
    node.Update();
    // Back to the idle value, which lets Update test the camera distance again.
    if (hopClock <= 0.0f)
        hopClock = -1.0f;
}

void IT_COLLECTMove_G::StepEffect(Node_Z& node)
{
    const IT_COLLECT_G* owner = Owner();
    // An item made without an effect has key 0, which names none either.
    if (owner == nullptr || owner->effectKey == 0 || owner->effectKey == NameKeyOf("none"))
        return;
    GameParticleMgr_G* particles = GameParticleMgr_G::Current();
    EffectRequest request;
    request.key = owner->effectKey;
    request.owner = node.GetHandle();
    if ((node.flags & Node_Z::kHidden) == 0) {
        // Started when none runs for the item; a running one only follows the node.
        if (particles != nullptr)
            particles->PlayEffect(request, true);
        effectAttached = 1;
    } else if (effectAttached != 0) {
        if (particles != nullptr)
            particles->StopEffect(request);
        // Makes a hidden item ask for the stop once and not at every update.
        effectAttached = 0;
    }
}

void IT_COLLECTMove_G::Update(float dt)
{
    IT_COLLECT_G* owner = Owner();
    Node_Z* node = OwnerNode();
    if (owner == nullptr || node == nullptr)
        return;
    StepAttraction(*node, dt);
    Vec3f camera;
    ItemServices* services = ItemServices::Current();
    // A hop is never cut short by distance: if it were, the item would stay not ready until it
    // came near again.
    if (hopClock < 0.0f && services != nullptr && services->GetFirstCameraPosition(camera)) {
        const Vec3f away = node->GetWorldMatrix().Translation() - camera;
        if (Vec3f::Dot(away, away) > kFarDistanceSq) {
            if (fadeClock < kFadeTime && owner->animate != 0) {
                // Far away nothing turns or pulses: the fade-in only finishes.
                fadeClock += dt;
                node->extraFactors[3] = std::min(1.0f, fadeClock * 3.3333333f);
            }
            far = 1;
            // Blink, effect and wait clock all stand still for a far item, while attraction has
            // already been applied above.
            return;
        }
    }
    far = 0;
    StepBlink(*node, dt);
    // Goes before the idle pose, which reads the position and scale set here.
    StepHop(*node, dt);
    if (owner->animate != 0)
        IdleAnimate(dt);
    StepEffect(*node);
    waitClock += dt;
}
