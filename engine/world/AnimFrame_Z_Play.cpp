#include "engine/world/AnimFrame_Z.h"

#include "engine/scene/Node_Z.h"
#include "engine/world/NodeAnimEvents.h"

#include <cmath>

namespace {

constexpr uint32_t kNodeFrozen = 0x10000000;
constexpr float kSelfStopStep = 0.001f;
constexpr float kPauseStep = 0.000001f;
constexpr float kMaxNodeAnimWraps = 65536.0f;

/// A running animation is not restarted; an ended play-once one only without kNoRestart.
bool NodeAnimStartRefused(uint16_t flags)
{
    const bool busy = (flags & AnimFrame_Z::kRunning) ||
                      ((flags & AnimFrame_Z::kPlayOnce) && (flags & AnimFrame_Z::kEnded));
    return busy && (flags & 0x038) != 0x028;
}

/// The start that a link trigger gives, and that an elapsed delay gives its own animation
/// (own: the running bit is the delay's, not a refusal), catching up by the overshoot.
void NodeAnimDelayedStart(AnimFrame_Z& animation, float overshoot, bool own)
{
    uint16_t& flags = animation.data.flags;
    if (!own && NodeAnimStartRefused(flags))
        return;
    flags = static_cast<uint16_t>((flags & ~AnimFrame_Z::kEnded) | AnimFrame_Z::kRunning | AnimFrame_Z::kPlaying |
                                  AnimFrame_Z::kLinksOn);
    if (flags & AnimFrame_Z::kPaused) {
        flags &= static_cast<uint16_t>(~AnimFrame_Z::kPaused);
        return;
    }
    animation.data.delay = 0.0f;
    animation.data.time = 0.0f;
    flags &= static_cast<uint16_t>(~(AnimFrame_Z::kAdvanced | AnimFrame_Z::kEnded));
    AdvanceNodeAnim(animation, overshoot);
}

/// Stop (kEnded) or pause (kPaused) of a link target; true when it was this animation.
bool StopLinkedNodeAnim(AnimFrame_Z& self, AnimFrame_Z& other, float triggerTime, float from, uint16_t bit)
{
    if (&other == &self) {
        self.data.time = triggerTime + kSelfStopStep;
        self.data.flags = static_cast<uint16_t>((self.data.flags | bit) ^ AnimFrame_Z::kRunning);
        return true;
    }
    if (other.data.flags & AnimFrame_Z::kRunning) {
        const float step = bit == AnimFrame_Z::kEnded ? triggerTime - from : triggerTime - from + kPauseStep;
        AdvanceNodeAnim(other, step);
        EvaluateNodeAnim(other);
        other.data.flags =
            static_cast<uint16_t>((other.data.flags | bit) ^ (AnimFrame_Z::kRunning | AnimFrame_Z::kLinksOn));
    }
    return false;
}

/// The triggers with from <= time <= to, in order; true when one stopped this animation.
bool RunNodeAnimLinkRange(AnimFrame_Z& animation, float from, float to)
{
    for (const NodeAnimLink& link : animation.data.links) {
        if (link.time < from || link.time > to)
            continue;
        for (const NodeAnimLink::Target& target : link.targets) {
            auto* other = dynamic_cast<AnimFrame_Z*>(target.animation.Get());
            if (other == nullptr)
                continue;
            if (target.action == AnimFrame_Z::kLinkStart) {
                NodeAnimDelayedStart(*other, animation.data.time - link.time, false);
            } else if (target.action == AnimFrame_Z::kLinkStop || target.action == AnimFrame_Z::kLinkPause) {
                const uint16_t bit = target.action == AnimFrame_Z::kLinkStop ? AnimFrame_Z::kEnded : AnimFrame_Z::kPaused;
                if (StopLinkedNodeAnim(animation, *other, link.time, from, bit))
                    return true;
            }
        }
    }
    return false;
}

bool RunNodeAnimLinks(AnimFrame_Z& animation, float from, float to)
{
    if (from > to) {
        if (RunNodeAnimLinkRange(animation, from, animation.data.duration))
            return true;
        return RunNodeAnimLinkRange(animation, 0.0f, to);
    }
    return RunNodeAnimLinkRange(animation, from, to);
}

/// End of pass, link triggers, the advanced mark and the events of the step.
void FinishNodeAnimAdvance(AnimFrame_Z& animation)
{
    AnimFrame_Z::Payload& d = animation.data;
    if (d.time > d.duration) {
        if (d.flags & AnimFrame_Z::kPlayOnce) {
            d.time = d.duration;
            d.flags |= AnimFrame_Z::kEnded;
        }
        if (d.duration <= 0.0f)
            d.time = d.duration;  // a loop of no length would wrap for ever
        else if (d.time / d.duration > kMaxNodeAnimWraps)
            d.time = std::fmod(d.time, d.duration);  // too many lengths to take off one by one
        while (d.time > d.duration)
            d.time -= d.duration;
    }
    if ((d.flags & AnimFrame_Z::kLinksOn) && !d.links.empty() && RunNodeAnimLinks(animation, d.previousTime, d.time)) {
        const uint16_t kept = d.flags & (AnimFrame_Z::kRunning | AnimFrame_Z::kPlaying);
        d.flags |= AnimFrame_Z::kRunning | AnimFrame_Z::kPlaying;
        EvaluateNodeAnim(animation);
        d.flags = static_cast<uint16_t>((d.flags & ~(AnimFrame_Z::kRunning | AnimFrame_Z::kPlaying)) | kept);
    }
    d.flags |= AnimFrame_Z::kAdvanced;
    FireNodeAnimEvents(animation, d.previousTime, d.time, NodeAnimEventUse::Play);
}

} // namespace

void StartNodeAnim(AnimFrame_Z& animation, float delay, float startTime, float previousTime)
{
    AnimFrame_Z::Payload& d = animation.data;
    if (NodeAnimStartRefused(d.flags))
        return;
    d.flags = static_cast<uint16_t>((d.flags & ~AnimFrame_Z::kEnded) | AnimFrame_Z::kPlaying | AnimFrame_Z::kLinksOn);
    if (d.flags & AnimFrame_Z::kPaused) {
        d.flags = static_cast<uint16_t>((d.flags & ~AnimFrame_Z::kPaused) | AnimFrame_Z::kRunning);
        return;
    }
    if (previousTime >= 0.0f)
        d.previousTime = previousTime;
    d.time = startTime;
    d.delay = delay;
    if (delay == 0.0f)
        d.flags |= AnimFrame_Z::kRunning;
}

void AdvanceNodeAnim(AnimFrame_Z& animation, float dt)
{
    AnimFrame_Z::Payload& d = animation.data;
    if (d.flags & (AnimFrame_Z::kAdvanced | AnimFrame_Z::kPaused))
        return;
    if ((d.flags & (AnimFrame_Z::kRunning | AnimFrame_Z::kPlaying)) != (AnimFrame_Z::kRunning | AnimFrame_Z::kPlaying))
        return;
    const Node_Z* node = animation.GetTargetNode();
    if (node == nullptr || (node->flags & kNodeFrozen))
        return;
    if (d.time > d.duration)
        d.time = 0.0f;
    d.previousTime = d.time;
    d.time += dt;
    if (d.delay != 0.0f) {
        if (d.time <= d.delay)
            return;
        // The delayed start advances by the overshoot and fires [0, overshoot) itself: the rest
        // of this step would fire the same window again.
        const float overshoot = d.time - d.delay;
        d.previousTime = 0.0f;
        NodeAnimDelayedStart(animation, overshoot, true);
        return;
    }
    FinishNodeAnimAdvance(animation);
}
