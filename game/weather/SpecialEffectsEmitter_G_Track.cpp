#include "game/weather/SpecialEffectsEmitter_G.h"

#include "game/weather/SpecialEffectsManager_G.h"

#include <cmath>

namespace {

using TrackEmitter = SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>;

// A record's state is its motion mode: growing while attached to the emitter, then finished.
constexpr uint8_t kTrackGrowing = 1;
constexpr uint8_t kTrackFinished = 2;
constexpr uint32_t kTrackMaxPoints = 32;
// A wheel that moves this far in one frame has jumped: the track breaks there.
constexpr float kTrackJump = 4.0f;
constexpr float kTrackFadeLife = 5.0f;

// Each point carries the emitter's current colour, and its acceleration and velocity values, where
// the wheel emitter puts the ground contact and the ground's up direction.
void AddTrackPoint(TrackEmitter& emitter, SpecialEffectsRibbonTrail_G& record)
{
    record.AddPoint(emitter.position, emitter.colour.current, emitter.acceleration.current,
                    emitter.velocity.current);
}

// Finishes the record at index and keeps it as the manager's geometry. Its vertices are rebuilt
// first: the record's own step ran before this update laid its last points, and geometry without
// them would leave a gap before the record that continues it.
void FinishRecord(TrackEmitter& emitter, size_t index, bool continueTrack)
{
    SpecialEffectsRibbonTrail_G& record = emitter.Particles()[index];
    record.motionMode = kTrackFinished;
    record.Update(0.0f);
    if (emitter.manager != nullptr)
        emitter.manager->RegisterGeometry(record);
    if (!continueTrack)
        return;
    // The spawn may move the array (and fade or remove records): the record is not read after it.
    const float textureEnd = record.GetTextureEnd();
    if (emitter.Spawn() && emitter.handOver == 0)
        emitter.Particles().back().textureOffset = textureEnd;
}

// Places the last point one spacing from the point before it, toward the emitter, and appends the
// emitter's position, until the emitter lies within two spacings of the point placed or the record
// is full.
void StepTrackTowardEmitter(TrackEmitter& emitter, SpecialEffectsRibbonTrail_G& record)
{
    const float spacing = record.segmentLength;
    for (;;) {
        const uint32_t n = record.points.GetCount();
        Vec3f toward = emitter.position - record.points[n - 2];
        toward.SetLength(spacing);
        const Vec3f placed = record.points[n - 2] + toward;
        record.points[n - 1] = placed;
        AddTrackPoint(emitter, record);
        if (record.points.GetCount() >= kTrackMaxPoints || (emitter.position - placed).Length() <= 2.0f * spacing)
            return;
    }
}

} // namespace

template <>
void TrackEmitter::Stop()
{
    SpecialEffectsBaseEmitter_G::Stop();
    if ((particleFlags & kStopClears) == 0)
        return;
    if (manager != nullptr)
        for (SpecialEffectsRibbonTrail_G& record : particles)
            manager->UnregisterGeometry(record);
    particles.clear();
}

template <>
void TrackEmitter::Pause()
{
    SpecialEffectsBaseEmitter_G::Pause();
    if (motionMode != kTrackGrowing)
        return;
    for (size_t i = 0; i < particles.size(); ++i)
        if (particles[i].motionMode == kTrackGrowing)
            FinishRecord(*this, i, false);
}

template <>
bool TrackEmitter::RetireParticle(size_t index)
{
    SpecialEffectsRibbonTrail_G& record = particles[index];
    // A record leaves with its geometry, or its range would stay in the pages for good.
    if (manager != nullptr)
        manager->UnregisterGeometry(record);
    if ((record.flags & SpecialEffectsParticle_G::kFadesOut) == 0) {
        particles.erase(particles.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }
    record.flags = SpecialEffectsParticle_G::kExpiresWithAge;
    record.age = 0.0f;
    record.opacityCurve = &ParticleCurveFadeOut;
    record.life = kTrackFadeLife;
    // The removal mark is kept, as tracks have always done: a record marked because it lies beyond
    // 200 of the player starts its fade and is removed at the next update all the same.
    return false;
}

template <>
void TrackEmitter::UpdateParticle(SpecialEffectsRibbonTrail_G& record, size_t index, float dt)
{
    record.Update(dt);
    if (record.motionMode != kTrackGrowing)
        return;
    record.position = position + record.origin;
    if (record.points.GetCount() < 2) {
        while (record.points.GetCount() < 2)
            AddTrackPoint(*this, record);
        return;
    }
    const uint32_t n = record.points.GetCount();
    if (n >= kTrackMaxPoints) {
        FinishRecord(*this, index, true);
        return;
    }
    // The point before the last is the last fixed one; the last follows the emitter until the
    // emitter is a whole spacing away from it.
    const float spacing = record.segmentLength;
    const float d = (position - record.points[n - 2]).Length();
    if (!(spacing > 0.0f) || std::trunc(d / spacing) == 0.0f) {
        record.points[n - 1] = position;
        return;
    }
    if (d >= kTrackJump) {
        FinishRecord(*this, index, true);
        return;
    }
    if (d <= spacing)
        return;
    StepTrackTowardEmitter(*this, record);
    if (record.points.GetCount() >= kTrackMaxPoints)
        FinishRecord(*this, index, true);
}
