/*
 * Prepares and drives the springs that move secondary bones. ReadParams turns a model's dynamic
 * bones into records with rest pose, parameters and parent links; Update then measures the owner's
 * velocity, turns the wind, places each record's animated target and runs Solve in sub-steps.
 * Records sit parents first, so within a sub-step a child is solved after its parent. Emitters
 * queue up between updates and are dropped at the end of a completed one, so a lasting emitter has
 * to be added again for each frame.
 */
#include "engine/anim/DynamicAnim2_Z.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/BoneNode_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/ScalarMath.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t kDynNodeSuspended = 0x200;
constexpr uint32_t kDynBoneSimulated = 0x100;
constexpr float kDynMinStep = 0.0001f;
constexpr float kDynWindSpeed = 50.0f;
constexpr float kDynWindTurn = 0.25f;

/// Each line of the text, as the user-define reader cuts them.
template <class Visit>
void ForEachDynLine(std::string_view text, Visit&& visit)
{
    size_t position = 0;
    while (position < text.size()) {
        const size_t start = position;
        // A '\r' before the '\n' stays at the end of the visited line, which does no harm because
        // the readers match the start of a line and strtol stops at it.
        while (position < text.size() && text[position] != '\n')
            ++position;
        visit(text.substr(start, position - start));
        // Also swallows blank lines and the spaces that indent the next line, so after the first
        // line an indented keyword still matches at position 0.
        while (position < text.size() && (text[position] == '\r' || text[position] == '\n' || text[position] == ' '))
            ++position;
    }
}

/// The integer after a case-sensitive keyword at the start of the line, as a decimal conversion
/// reads it (leading blanks skipped; 0 when no digits follow).
bool ReadDynKeyword(std::string_view line, std::string_view keyword, int32_t& value)
{
    if (line.substr(0, keyword.size()) != keyword)
        return false;
    // The rest is copied so that the conversion stops inside the line.
    char rest[64];
    const std::string_view tail = line.substr(keyword.size());
    const size_t length = std::min(tail.size(), sizeof(rest) - 1);
    std::copy_n(tail.data(), length, rest);
    rest[length] = '\0';
    const long read = std::strtol(rest, nullptr, 10);
    // long is 64 bits on some platforms, so the value is bounded before it is narrowed.
    value = static_cast<int32_t>(std::clamp<long>(read, INT32_MIN, INT32_MAX));
    return true;
}

float DynPercent(int32_t value, int32_t high)
{
    // With high at 100, 35 gives 0.35, 250 gives 1.0 and -5 gives 0.0.
    return static_cast<float>(std::clamp(value, 0, high)) * 0.01f;
}

std::string_view UserDefineTextOf(const BoneNode_Z* bone)
{
    // A null bone, a missing user define or one of another type yields an empty text, so no
    // keyword is found and the defaults stand.
    const auto* define = bone ? dynamic_cast<const UserDefine_Z*>(bone->userDefine.Get()) : nullptr;
    return define ? std::string_view(define->GetText().bytes) : std::string_view();
}

int32_t DynChainDepth(const std::vector<DynamicAnim2_Z::DynBone>& records, const DynamicAnim2_Z::DynBone& record)
{
    // Counts the record itself plus each ancestor that has a record. Plain bones in between are
    // walked through but not counted: dynamic, plain, dynamic gives 2.
    int32_t depth = 1;
    for (const BoneNode_Z* up = record.bone->parent; up; up = up->parent)
        if (std::any_of(records.begin(), records.end(), [&](const DynamicAnim2_Z::DynBone& r) { return r.bone == up; }))
            ++depth;
    return depth;
}

} // namespace

bool DynamicAnim2_Z::IsDynamicBone(const BoneNode_Z* bone, int32_t index)
{
    bool marked = false;
    ForEachDynLine(UserDefineTextOf(bone), [&](std::string_view line) {
        marked = marked || line.substr(0, 9) == "DYNAMICON";
    });
    // Slots 34 to 49 are dynamic without any user define: 49 - 34 = 15 passes, 50 - 34 = 16 does
    // not.
    return marked || (index - kFirstDynamicSlot >= 0 && index - kFirstDynamicSlot < kDynamicSlotCount);
}

bool DynamicAnim2_Z::HasDynamicBones(const Skel_Z& skeleton)
{
    const AnimationManager_Z* manager = gData.animationManager;
    const uint32_t names = manager ? const_cast<AnimationManager_Z*>(manager)->BoneNames().GetCount() : 0;
    // Same slot range and test as in ReadParams, so true here means that ReadParams will find at
    // least one record. Without a manager the range is empty.
    const uint32_t count = std::min(names, skeleton.GetSlotCount());
    for (uint32_t i = 0; i < count; ++i)
        if (const BoneNode_Z* bone = skeleton.GetBoneBySlot(static_cast<int32_t>(i)))
            if (IsDynamicBone(bone, static_cast<int32_t>(i)))
                return true;
    return false;
}

void DynamicAnim2_Z::ReadBoneParams(std::string_view text, DynBone& record)
{
    // Each line is tried against each keyword, so a repeated keyword takes its last value and an
    // absent one leaves the record's default. A keyword without digits reads as 0, not as the
    // default.
    ForEachDynLine(text, [&](std::string_view line) {
        int32_t v = 0;
        if (ReadDynKeyword(line, "DYN_XFILTER", v))
            record.filter[0] = DynPercent(v, 100);
        if (ReadDynKeyword(line, "DYN_YFILTER", v))
            record.filter[1] = DynPercent(v, 100);
        if (ReadDynKeyword(line, "DYN_ZFILTER", v))
            record.filter[2] = DynPercent(v, 100);
        // Only the lower end is bounded here, unlike the filters: 250 gives a tension of 2.5.
        if (ReadDynKeyword(line, "DYN_TENSION", v))
            record.tension = static_cast<float>(std::max(v, 0)) * 0.01f;
        if (ReadDynKeyword(line, "DYN_VCOL", v)) {
            record.groundOffset = static_cast<float>(std::max(v, 0)) * 0.001f;
            // The keyword itself turns ground contact on, even with a value of 0; 20 gives an
            // offset of 0.02.
            record.groundContact = 1;
        }
        if (ReadDynKeyword(line, "DYN_WINDPOW", v))
            record.windPower = static_cast<float>(std::max(v, 0)) * 0.01f;
        if (ReadDynKeyword(line, "DYN_EXTPOW", v))
            record.externalPower = static_cast<float>(std::max(v, 0)) * 0.01f;
        if (ReadDynKeyword(line, "DYN_MVRATIO", v))
            record.mvRatio = static_cast<float>(std::max(v, 0)) * 0.01f;
        if (ReadDynKeyword(line, "DYN_VISCOSITY", v))
            record.viscosity = DynPercent(v, 100);
        if (line.substr(0, 18) == "DYN_STATICROTATION")
            record.staticRotation = 1;
    });
}

void DynamicAnim2_Z::Reinit()
{
    // Keeps the records, their parameters and the queued emitters. Clearing the two kinds of start
    // flag makes the next update take the owner as at rest and put each simulated tip back on its
    // animated target with no velocity.
    stepRemainder = 0.0f;
    totalTime = 0.0f;
    started = 0;
    for (DynBone& record : records) {
        record.initialised = 0;
        record.velocity = Vec3f();
    }
    collisionNormal = Vec3f();
}

void DynamicAnim2_Z::SetNode(Node_Z* owner)
{
    node = owner;
}

void DynamicAnim2_Z::ReadParams(Skel_Z* skeleton)
{
    stepRemainder = 0.0f;
    totalTime = 0.0f;
    started = 0;
    records.clear();
    collisionNormal = Vec3f();
    model = skeleton;
    if (model == nullptr)
        return;
    AnimationManager_Z* manager = gData.animationManager;
    const uint32_t names = manager ? manager->BoneNames().GetCount() : 0;
    const uint32_t count = std::min(names, model->GetSlotCount());
    for (uint32_t i = 0; i < count; ++i) {
        BoneNode_Z* bone = model->GetBoneBySlot(static_cast<int32_t>(i));
        if (bone == nullptr || !IsDynamicBone(bone, static_cast<int32_t>(i)))
            continue;
        DynBone record;
        record.bone = bone;
        record.parentBone = bone->parent;
        const BoneNode_Z* bind = model->GetReferenceBone(static_cast<int32_t>(i));
        // The offset comes from the reference skeleton, so the pose the bone happens to be in does
        // not alter its length; the live bone is the fallback.
        record.restOffset = bind ? bind->localPosition : bone->localPosition;
        record.length = record.restOffset.Length();
        // A bone lying on its parent has no direction to normalise; its inverse length stays 0.
        if (record.length > 1e-6f) {
            record.inverseLength = 1.0f / record.length;
            record.restDirection = record.restOffset * record.inverseLength;
        }
        record.bindRotation = bind ? bind->localRotation : Quat();
        record.bindDirection = Quat::RotateVector(record.bindRotation, record.restDirection);
        // Unlike the bind rotation, this is the bone's local rotation at the time of the call, so
        // the pose must be set before ReadParams runs.
        record.restRotation = bone->localRotation;
        record.restRotation.Normalize();
        record.resultRotation = record.restRotation;
        record.rotatedOffset = Quat::RotateVector(record.restRotation, record.restOffset);
        ReadBoneParams(UserDefineTextOf(bone), record);
        records.push_back(record);
    }
    // Parents before children: a record whose parent bone comes later moves just after it.
    for (bool moved = true; moved;) {
        moved = false;
        for (size_t i = 0; i < records.size() && !moved; ++i)
            for (size_t j = i + 1; j < records.size(); ++j)
                if (records[j].bone == records[i].parentBone) {
                    const DynBone child = records[i];
                    records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
                    // After the erase the parent has slipped to j - 1, so inserting at j lands
                    // right behind it. The scan then restarts: C, B, A with A as the root becomes
                    // B, C, A, then C, A, B, then A, B, C.
                    records.insert(records.begin() + static_cast<std::ptrdiff_t>(j), child);
                    moved = true;
                    break;
                }
    }
    records.shrink_to_fit();
    float ratio = 0.0f;
    for (const DynBone& record : records)
        ratio += record.mvRatio;
    int32_t deepest = 0;
    for (DynBone& record : records) {
        // All records share the mean ratio, so a chain moves in one common reference frame: 1.0
        // and 0.5 both become 0.75. With no records the loop does not run and nothing is divided
        // by zero.
        record.mvRatio = ratio / static_cast<float>(records.size());
        deepest = std::max(deepest, DynChainDepth(records, record));
    }
    // Three dynamic bones in one line of descent are enough for the finer sub-step.
    subStep = deepest > 2 ? kLongChainSubStep : kShortChainSubStep;
    // These indices refer to the sorted order, so they must be taken after the sort and hold only
    // while the records are not reordered. A record whose parent bone is not dynamic keeps -1.
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].parentRecord = -1;
        for (size_t j = 0; j < records.size(); ++j)
            if (records[j].bone == records[i].parentBone)
                records[i].parentRecord = static_cast<int32_t>(j);
    }
}

void DynamicAnim2_Z::AddConeEmitter(const Vec3f& position, const Vec3f& direction, float strength, float cosInner,
                                    float cosOuter, float startDistance, float fullDistance)
{
    // A fifth emitter in the same frame is dropped without notice.
    if (!IsActive() || coneCount >= kMaxEmitters)
        return;
    cones[coneCount++] = {position, direction, strength, cosInner, cosOuter, startDistance, fullDistance};
}

void DynamicAnim2_Z::AddSphereEmitter(const float sphere[4], float strength, float factor)
{
    if (!IsActive() || sphereCount >= kMaxEmitters)
        return;
    spheres[sphereCount++] = {{sphere[0], sphere[1], sphere[2]}, sphere[3], strength, factor * sphere[3]};
}

void DynamicAnim2_Z::Update(float dt)
{
    lastStepCount = 0;
    // Keeps the division by dt below within bounds. The early returns leave queued emitters in
    // place for the next update that runs.
    if (dt < kDynMinStep || node == nullptr)
        return;
    if (node->flags & kDynNodeSuspended) {
        suspended = 1;
        return;
    }
    if (suspended) {
        // The owner may have moved while suspended; without the restart that whole distance would
        // count as one frame's velocity.
        Reinit();
        suspended = 0;
    }
    const Vec3f position = node->worldMatrix ? node->GetWorldMatrix().Translation() : node->localPosition;
    if (started) {
        ownerVelocity = (position - previousPosition) * (1.0f / dt);
    } else {
        started = 1;
        ownerVelocity = Vec3f();
    }
    previousPosition = position;
    // At a dt of 0.02 this means more than 0.4 units in one frame. The restart comes before the
    // record loop, so simulated tips snap to their targets in this same update.
    if (ownerVelocity.Length() > kTeleportSpeed)
        Reinit();
    totalTime += dt;
    float angle = kDynWindTurn * totalTime;
    // Removes whole turns so that the sine and cosine get a small argument however long the model
    // has run.
    angle -= 2.0f * kPiF * static_cast<float>(static_cast<int64_t>(angle / (2.0f * kPiF)));
    // A horizontal wind of constant strength that takes about 25 seconds for a full turn.
    wind = {kDynWindSpeed * SinF(angle), 0.0f, kDynWindSpeed * CosF(angle)};
    int32_t steps = 1;
    // Counts the sub-steps needed so that none exceeds subStep: a dt of 0.033 gives 3 steps of
    // 0.011 for a long chain and a single step for a short one.
    for (float rest = dt; rest > subStep; rest -= subStep)
        ++steps;
    if (dt <= subStep)
        steps = 1;
    const float h = dt / static_cast<float>(steps);
    ownerMatrix = node->worldMatrix ? node->GetWorldMatrix() : Mat4x4::Identity();
    ownerRotation = node->worldRotation;
    for (DynBone& record : records) {
        if (!record.staticRotation) {
            record.reference = ownerMatrix;
            // The tip is simulated in a frame that follows only a share of the owner's travel:
            // with a ratio of 1, an owner at x = 4 gives a frame at x = 1. record.position is
            // therefore not a world position.
            record.reference.SetTranslation(ownerMatrix.Translation() * (record.mvRatio / 4.0f));
        }
        record.animatedTarget =
            Mat4x4::TransformPoint(Mat4x4::TransformPoint(record.restOffset, record.bone->WorldMatrix()), record.reference);
        if (record.bone->flags & kDynBoneSimulated) {
            if (!record.initialised) {
                record.position = record.animatedTarget;
                record.velocity = Vec3f();
                record.initialised = 1;
            }
        } else {
            // A bone that stops being simulated starts from its animated target when it is
            // switched on again, not from a stale position.
            record.initialised = 0;
        }
    }
    // Steps outside, records inside: the whole chain advances together, which a child needs to
    // follow its parent's latest rotation.
    for (int32_t s = 0; s < steps; ++s)
        for (DynBone& record : records)
            if (record.bone->flags & kDynBoneSimulated)
                Solve(record, h);
    lastStepCount = steps;
    sphereCount = 0;
    coneCount = 0;
}
