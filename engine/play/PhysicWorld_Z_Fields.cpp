/*
 * Keeps the short-lived force fields: AddVortex appends one and wakes the bodies in reach, the
 * queries hand out indices or forces, and UpdateFields ages and erases them. Indices hold only
 * until that erasure shifts the list.
 */
#include "engine/play/PhysicWorld_Z.h"

#include "engine/kernel/Log_Z.h"
#include "engine/physics/PhysicObj_Z.h"

#include <algorithm>

namespace {

constexpr uint32_t kFieldLogChannel = 1;

} // namespace

bool PhysicWorld_Z::AddVortex(const Vec3f& centre, float strength, float radius)
{
    // Written as a negation so that a NaN radius is refused too.
    if (!(radius > 0.0f)) {
        LogF(kFieldLogChannel, 0, ">? AddVortex: a vortex needs a radius above 0, not %g", static_cast<double>(radius));
        return false;
    }
    ForceField& f = fields.emplace_back();
    f.centre = Vec4f(centre, 0.0f);
    f.strength = strength;
    f.radius = radius;
    f.inverseRadius = 1.0f / radius;
    f.pending = 1;
    f.flags = ForceField::kVortexFlags | ForceField::kDirectional;
    for (ContactGroup& g : groups) {
        if (g.inUse == 0 || g.members.empty() || (g.centre - centre).Length() >= radius + g.radius)
            continue;
        bool woken = false;
        for (PhysicObj_Z* body : g.members) {
            const Vec3f p = body->state.position.Xyz();
            const float dx = p.x - centre.x;
            const float dz = p.z - centre.z;
            const float reach = radius + body->radius;
            // Height is ignored for members: with radius 5 and body radius 1, offsets dx 3 and dz
            // 4 give 25 < 36, so the body wakes.
            if (dx * dx + dz * dz >= reach * reach)
                continue;
            body->Wake();
            woken = true;
        }
        // Without this, Step would still pass over the group until its next timed check.
        if (woken)
            g.asleep = 0;
    }
    return true;
}

bool PhysicWorld_Z::AnyFieldNear(const Vec3f& point, float radius) const
{
    return std::any_of(fields.begin(), fields.end(),
                       [&](const ForceField& f) { return FieldReaches(f, point, radius); });
}

// Appends to out without emptying it first.
void PhysicWorld_Z::CollectFieldsNear(const Vec3f& point, float radius, std::vector<int32_t>& out) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (FieldReaches(fields[i], point, radius))
            out.push_back(static_cast<int32_t>(i));
}

bool PhysicWorld_Z::EvaluateFields(const Vec3f& position, float bodyRadius, const std::vector<int32_t>& indices,
                                   Vec3f& force, uint32_t& flags) const
{
    bool acts = false;
    for (const int32_t i : indices) {
        if (i < 0 || i >= static_cast<int32_t>(fields.size()))
            continue;
        const ForceField& f = fields[static_cast<size_t>(i)];
        if (VortexForce(f, position, bodyRadius, force)) {
            // Flags of all acting fields are added to what the caller passed in, so it must start
            // from a set value.
            flags |= f.flags;
            acts = true;
        }
    }
    return acts;
}

void PhysicWorld_Z::UpdateFields(float dt)
{
    for (ForceField& f : fields) {
        f.pending = 0;
        f.lifetime -= dt;
    }
    // A lifetime of exactly 0 survives; only a negative one is erased.
    std::erase_if(fields, [](const ForceField& f) { return f.lifetime < 0.0f; });
}

float PhysicWorld_Z::StrongestField(const PhysicObj_Z& body) const
{
    float strongest = 0.0f;
    const Vec3f p = body.state.position.Xyz();
    for (const ForceField& f : fields) {
        const float distance = (p - f.centre.Xyz()).Length();
        if (distance >= body.radius + f.radius + 1.0f)
            continue;
        // At distance 6, with body radius 1, field radius 8 and strength 10, beyond is 4, fade is
        // 1 - 0.25 = 0.75 and the push 7.5, enough to keep the group from sleeping in SolveGroup.
        const float beyond = std::max(distance - body.radius - 1.0f, 0.001f);
        const float fade = std::max(1.0f - (beyond * f.inverseRadius) * (beyond * f.inverseRadius), 0.01f);
        strongest = std::max(strongest, fade * f.strength);
    }
    return strongest;
}
