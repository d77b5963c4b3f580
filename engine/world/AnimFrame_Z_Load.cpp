/*
 * Reads and writes a node animation's stored payload and manages the objects it refers to. Stored
 * data holds name keys only: Load fills the payload, and LinkHandles must then turn the keys into
 * handles before GetTargetNode can find a node. Mark passes the marking on to the objects behind
 * those handles, and Minimize drops the tracks and lists.
 */
#include "engine/world/AnimFrame_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/KeyTrackStore.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/Node_Z.h"

namespace {

// Six four-byte values: the spline key, three locks, lookAhead and orient.
constexpr size_t kStoredPathBytes = 24;
// Only the fixed part of a link, its pair count and time; the pairs that follow are checked
// separately.
constexpr size_t kStoredLinkBytes = 8;
constexpr size_t kStoredLinkPairBytes = 8;

bool ReadNodeAnimPaths(ByteReader& cursor, std::vector<NodeAnimPathRecord>& out)
{
    uint32_t count = 0;
    if (!KeyStore_ReadCount(cursor, kStoredPathBytes, count))
        return false;
    out.resize(count);
    for (NodeAnimPathRecord& path : out) {
        path.splineKey = cursor.ReadU32();
        for (float& lock : path.lock)
            lock = cursor.ReadF32();
        path.lookAhead = cursor.ReadF32();
        path.orient = cursor.ReadU32();
    }
    return !cursor.Failed();
}

bool ReadNodeAnimLinks(ByteReader& cursor, std::vector<NodeAnimLink>& out)
{
    uint32_t count = 0;
    if (!KeyStore_ReadCount(cursor, kStoredLinkBytes, count))
        return false;
    out.resize(count);
    for (NodeAnimLink& link : out) {
        // The pair count comes before the trigger time.
        uint32_t pairs = cursor.ReadU32();
        link.time = cursor.ReadF32();
        // The count is tested before the resize, so a damaged one cannot ask for a huge
        // allocation. The product is taken in 64 bits: 0x20000001 pairs need 0x100000008 bytes,
        // which 32 bits would cut down to 8.
        if (cursor.Failed() || static_cast<uint64_t>(pairs) * kStoredLinkPairBytes > cursor.Remaining())
            return false;
        link.targets.resize(pairs);
        for (NodeAnimLink::Target& target : link.targets) {
            target.key = cursor.ReadU32();
            target.action = cursor.ReadU32();
        }
    }
    return !cursor.Failed();
}

} // namespace

bool AnimFrame_Z::ReadPayload(ByteReader& cursor, Payload& out)
{
    // Filled locally and moved out only at the end, so a failed read leaves the caller's payload
    // as it was.
    Payload p;
    p.targetKey = cursor.ReadU32();
    p.duration = cursor.ReadF32();
    // The chain stops at the first failure and fixes the order of the stored parts. WritePayload
    // uses the same order, so a change to one needs the same change in the other.
    const bool read = !cursor.Failed() && ReadKeyTrack(cursor, p.position) &&
                      ReadKeyList(cursor, p.rotation) && ReadKeyTrack(cursor, p.vector) &&
                      ReadKeyTrack(cursor, p.pathFraction) && ReadKeyTrack(cursor, p.colour) &&
                      ReadKeyTrack(cursor, p.colour2) && EventTrack_Read(cursor, p.events) &&
                      ReadNodeAnimPaths(cursor, p.paths) && ReadNodeAnimLinks(cursor, p.links);
    if (!read)
        return false;
    p.time = cursor.ReadF32();
    p.delay = cursor.ReadF32();
    p.previousTime = cursor.ReadF32();
    p.flags = cursor.ReadU16();
    if (cursor.Failed())
        return false;
    out = std::move(p);
    return true;
}

void AnimFrame_Z::WritePayload(ByteWriter& out, const Payload& p)
{
    out.WriteU32(p.targetKey);
    out.WriteF32(p.duration);
    KeyStore_WriteTrack(out, p.position);
    KeyStore_WriteKeys(out, p.rotation);
    KeyStore_WriteTrack(out, p.vector);
    KeyStore_WriteTrack(out, p.pathFraction);
    KeyStore_WriteTrack(out, p.colour);
    KeyStore_WriteTrack(out, p.colour2);
    EventTrack_Write(out, p.events);
    // The count goes ahead of the records, where ReadNodeAnimPaths expects it; an empty list is
    // stored as a count of 0.
    out.WriteU32(static_cast<uint32_t>(p.paths.size()));
    for (const NodeAnimPathRecord& path : p.paths) {
        out.WriteU32(path.splineKey);
        for (float lock : path.lock)
            out.WriteF32(lock);
        out.WriteF32(path.lookAhead);
        out.WriteU32(path.orient);
    }
    out.WriteU32(static_cast<uint32_t>(p.links.size()));
    for (const NodeAnimLink& link : p.links) {
        out.WriteU32(static_cast<uint32_t>(link.targets.size()));
        out.WriteF32(link.time);
        for (const NodeAnimLink::Target& target : link.targets) {
            out.WriteU32(target.key);
            out.WriteU32(target.action);
        }
    }
    out.WriteF32(p.time);
    out.WriteF32(p.delay);
    out.WriteF32(p.previousTime);
    out.WriteU16(p.flags);
}

bool AnimFrame_Z::Load(ByteReader& cursor)
{
    Payload payload;
    // On failure the current data and target stay in place, and the log gives the byte where
    // reading stopped.
    if (!ReadPayload(cursor, payload)) {
        LogConsoleF(kLogChannel, 0, ">? node animation %08X: bad payload at byte %zu", GetNameKey(), cursor.Position());
        return false;
    }
    data = std::move(payload);
    // The old handle belonged to the previous target key, so it is emptied until LinkHandles
    // resolves the new one.
    target = Handle_Z();
    return true;
}

void AnimFrame_Z::LinkHandles()
{
    ClassManager_Z* classes = gData.classManager;
    // A zero key, or a missing class manager, gives an empty handle instead of a lookup.
    const auto handleOf = [classes](NameKey_Z key) { return classes && key ? classes->FindObjectByName(key) : Handle_Z(); };
    target = handleOf(data.targetKey);
    for (NodeAnimPathRecord& path : data.paths)
        path.splineNode = handleOf(path.splineKey);
    for (NodeAnimLink& link : data.links)
        for (NodeAnimLink::Target& t : link.targets)
            t.animation = handleOf(t.key);
    EventTrack_LinkHandles(data.events);
}

void AnimFrame_Z::Minimize()
{
    // Duration, times, target key and target handle are kept; only the tracks, events, paths and
    // links go.
    data.position = {};
    data.rotation = {};
    data.vector = {};
    data.pathFraction = {};
    data.colour = {};
    data.colour2 = {};
    data.events.clear();
    data.paths.clear();
    data.links.clear();
    // The same flag reset that ends RewindNodeAnim: an auto-start animation is left running, with
    // its links on.
    data.flags &= kRewindKeep;
    if (data.flags & kAutoStart)
        data.flags |= kRunning | kPlaying | kLinksOn;
}

bool AnimFrame_Z::Mark()
{
    // When the base class answers false, the objects named here are not marked through this call.
    if (!ResourceObject_Z::Mark())
        return false;
    if (ClassManager_Z* classes = gData.classManager) {
        classes->MarkObjectOfHandle(target);
        for (const NodeAnimPathRecord& path : data.paths)
            classes->MarkObjectOfHandle(path.splineNode);
        for (const NodeAnimLink& link : data.links)
            for (const NodeAnimLink::Target& t : link.targets)
                classes->MarkObjectOfHandle(t.animation);
    }
    EventTrack_Mark(data.events);
    return true;
}

Node_Z* AnimFrame_Z::GetTargetNode() const
{
    // Gives null when the handle yields no object or one that is not a node, so callers have to
    // test the result.
    return dynamic_cast<Node_Z*>(target.Get());
}
