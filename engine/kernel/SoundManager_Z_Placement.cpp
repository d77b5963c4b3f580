/*
 * Turns scene positions into gain, pan and speaker levels. ComputeTrackVolume starts from the
 * category and own volumes, stops a track that IsOutOfRange rejects, multiplies in the gain from
 * GetTrack3DParams and applies the fade. Culling and attenuation both take their distances from
 * GetSoundRange, so they agree on defaults and node scale. SetSpeakerLayout must run before
 * GetSpeakerGains, which only reads the table it fills and gives zeros until then.
 */
#include "engine/kernel/SoundManager_Z.h"

#include "engine/kernel/SoundSceneLink.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {

constexpr float kSoundPanRadius = 0.9f;        // the largest pan the placement gives
constexpr float kSoundQuadrantOffsets[4] = {0.0f, std::numbers::pi_v<float> / 2.0f, -std::numbers::pi_v<float>,
                                            -std::numbers::pi_v<float> / 2.0f};

// Maps a table index to an angle in radians, 128 entries to a quadrant: 64 gives atan(64 / 64), a
// quarter of pi, and 192 gives three quarters. The second half starts again at -pi. The divisor is
// at least 1.
float SoundDirectionAngle(int k)
{
    const int q = k / 128;
    const int t = k % 128;
    return std::atan(static_cast<float>(t) / static_cast<float>(128 - t)) + kSoundQuadrantOffsets[q];
}

} // namespace

bool SoundManager_Z::GetSoundRange(Handle_Z node, const BaseObject_Z* subObject, float scale, float& minDistance,
                                   Vec3f& position, float& maxDistance)
{
    SoundEmitterPlace place;
    if (!scene || !scene->FindEmitter(node, subObject, place))
        return false;
    float start = place.startDistance;
    float end = place.endDistance;
    // The defaults apply only when both distances are zero; a start of 0 with an end of 50 is
    // kept.
    if (start == 0.0f && end == 0.0f) {
        start = kDefaultStartDistance;
        end = kDefaultEndDistance;
    }
    position = place.hasSubObject ? Mat4x4::TransformPoint(place.subObjectLocal, place.world) : place.world.Translation();
    // The node's scale is the length of its world matrix's first column.
    const Vec3f column{place.world.m[0][0], place.world.m[1][0], place.world.m[2][0]};
    const float nodeScale = column.Length();
    // With the defaults 6 and 140, a scale of 1.5 and a node scaled by 2, the distances become 18
    // and 420.
    minDistance = scale * start * nodeScale;
    maxDistance = scale * end * nodeScale;
    return true;
}

bool SoundManager_Z::IsOutOfRange(Handle_Z node)
{
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    Vec3f position;
    SoundEmitterPlace place;
    // The range is measured from the node itself, without a sub-object. A node that does not
    // resolve counts as out of range.
    if (!scene || !scene->FindEmitter(node, nullptr, place) ||
        !GetSoundRange(node, nullptr, 1.5f, minDistance, position, maxDistance))
        return true;
    const int count = scene->ViewportCount();
    for (int v = 0; v < count; ++v) {
        SoundListener listener;
        if (!scene->FindListener(v, listener) || listener.worldNumber != place.worldNumber)
            continue;
        // One listener in the same world is enough to keep the sound; with the default end
        // distance on an unscaled node it must be nearer than 210.
        if ((listener.position - position).Length() < maxDistance)
            return false;
    }
    return true;
}

void SoundManager_Z::GetTrack3DParams(int index, float& gain, float& pan, float& spare, Vec3f& direction)
{
    SoundTrack& track = tracks[index];
    gain = 0.0f;
    pan = 0.0f;
    spare = 1.0f;
    direction = Vec3f();
    SoundEmitterPlace place;
    if (!scene || !scene->FindEmitter(track.node, track.subObject, place))
        return;
    if (place.worldNumber < 0) {
        gain = 1.0f;
        return;
    }
    Vec3f position;
    GetSoundRange(track.node, track.subObject, 1.0f, track.minDistance, position, track.maxDistance);
    const bool placed = (track.flags & (SoundTrackFlag::kTwoChannels | SoundTrackFlag::kNoStereo)) == 0 &&
                        outputChannels != 1;
    const int count = scene->ViewportCount();
    for (int v = 0; v < count; ++v) {
        SoundListener listener;
        if (!scene->FindListener(v, listener) || listener.worldNumber != place.worldNumber)
            continue;
        Vec3f local = Mat4x4::TransformPoint(position, listener.view);
        float distance = local.Length();
        // Occlusion lengthens the distance instead of scaling the gain: a factor of 2 makes a
        // sound at 20 fade as if at 40. The scene's test comes last, so it runs only within range,
        // and the check on v guards listenerZone.
        if ((track.flags & SoundTrackFlag::kOcclusionTest) != 0 && distance <= track.maxDistance &&
            v < kMaxViewports && listenerZone[v] >= 0 && scene->IsOccluded(v, listenerZone[v], position))
            distance *= track.occlusionFactor;
        track.distance = distance;
        // With distances 6 and 140 the second term is 7 / distance. At 20 the gain is the smaller
        // of 0.896 and 0.35; at 139 the straight line gives 0.0075 and brings the gain down to 0
        // at the end.
        float g = 0.0f;
        if ((track.flags & SoundTrackFlag::kNoAttenuation) != 0 || distance <= track.minDistance)
            g = 1.0f;
        else if (distance < track.maxDistance)
            g = std::min(1.0f - (distance - track.minDistance) / (track.maxDistance - track.minDistance),
                         std::max(0.05f * track.maxDistance, track.minDistance) / distance);
        // The loudest viewport decides; adding the gains up could exceed 1.
        gain = std::max(gain, g);
        if (placed) {
            const float length = local.Length();
            // Only the direction is kept: local (3, 0, 4) becomes (0.54, 0, 0.72), which adds 0.54
            // to the pan. The test avoids dividing by zero when the sound sits on the listener.
            if (length > 0.000001f)
                local *= kSoundPanRadius / length;
            direction += local;
            pan += local.x;
        }
    }
    if (count > 0) {
        pan /= static_cast<float>(count);
        direction /= static_cast<float>(count);
    }
}

void SoundManager_Z::ComputeTrackVolume(float dt, int index, float& volume, float& pan, Vec3f& direction)
{
    SoundTrack& track = tracks[index];
    constexpr uint32_t kDialogLine = SoundTrackFlag::kDialog | SoundTrackFlag::kStreamed;
    // Both bits must be set for the dialogue volume; a track with just one of them follows the
    // effects volume.
    const float category = (track.flags & kDialogLine) == kDialogLine ? dialogVolume : fxVolume;
    volume = (track.flags & SoundTrackFlag::kIgnoreCategory) != 0 ? track.ownVolume : category * track.ownVolume;
    pan = 0.0f;
    SoundEmitterPlace place;
    if ((track.flags & SoundTrackFlag::kMuted) != 0) {
        volume = 0.0f;
    } else if (scene && track.node && scene->FindEmitter(track.node, track.subObject, place)) {
        if ((track.flags & SoundTrackFlag::kNeverCulled) == 0 && IsOutOfRange(track.node)) {
            StopTrack(index);
        } else {
            float gain = 0.0f;
            float spare = 0.0f;
            GetTrack3DParams(index, gain, pan, spare, direction);
            volume *= gain;
        }
    }
    if ((track.flags & SoundTrackFlag::kFadingOut) != 0) {
        // The level is applied before it is lowered, so a rate of 2 with a dt of 0.1 gives 1, 0.8,
        // 0.6 and so on.
        volume *= track.fadeLevel;
        track.fadeLevel -= track.fadeRate * dt;
        if (track.fadeLevel < 0.0f)
            StopTrack(index);
    }
    track.finalVolume = volume;
}

int32_t SoundManager_Z::VolumeToCentibels(float volume)
{
    if (!(volume > 0.000001f))
        return -10000;
    // 868 is close to 2000 / ln 10, so a volume of 0.5 gives -601. Volumes above 1 are clamped to
    // 0.
    const float centibels = std::trunc(868.0f * std::log(volume));
    return static_cast<int32_t>(std::clamp(centibels, -10000.0f, 0.0f));
}

int32_t SoundManager_Z::PanToCentibels(float pan)
{
    // The two sides mirror each other: 0.5 gives 601 and -0.5 gives -601. pan must lie within -1
    // to 1, since the logarithm of a negative number is not a number.
    const float raw = pan >= 0.0f ? -868.0f * std::log(1.0f - pan) : 868.0f * std::log(1.0f + pan);
    // A pan of ±1 gives an infinite logarithm, which the clamp turns into the full side.
    return static_cast<int32_t>(std::clamp(std::trunc(raw), -10000.0f, 10000.0f));
}

int32_t SoundManager_Z::ClampFrequency(int32_t frequency)
{
    return std::clamp(frequency, 100, 100000);
}

void SoundManager_Z::SetSpeakerLayout(int count, const float* angles, const int* channels)
{
    speakerCount = std::clamp(count, 0, kMaxSpeakers);
    // Clearing first leaves nothing of an earlier layout behind, and a layout of fewer than two
    // speakers keeps all gains at 0.
    for (auto& row : speakerGains)
        std::fill(std::begin(row), std::end(row), 0.0f);
    if (speakerCount < 2)
        return;
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    for (int k = 0; k < kSpeakerDirections; ++k) {
        const float theta = SoundDirectionAngle(k);
        for (int i = 0; i < speakerCount; ++i) {
            const int next = (i + 1) % speakerCount;
            float low = angles[i];
            // The last speaker pairs with the first across the wrap. A full turn added to the
            // first angle keeps high above low, and a direction below low is moved by the same
            // turn.
            float high = next == 0 ? angles[0] + kTwoPi : angles[next];
            float angle = theta;
            if (next == 0 && angle < low)
                angle += kTwoPi;
            if (angle < low || angle >= high)
                continue;
            // Halfway between two speakers phi is a quarter of pi and both get about 0.707; the
            // squares add up to 1, so the power stays even as a sound moves across.
            const float phi = (angle - low) / (high - low) * std::numbers::pi_v<float> / 2.0f;
            speakerGains[k][std::clamp(channels[i], 0, kMaxSpeakers - 1)] = std::cos(phi);
            speakerGains[k][std::clamp(channels[next], 0, kMaxSpeakers - 1)] = std::sin(phi);
            break;
        }
    }
}

void SoundManager_Z::GetSpeakerGains(const Vec3f& direction, float* gains)
{
    // The inverse of the table's direction rule: quadrant first, then the position inside it.
    const float theta = std::atan2(direction.x, direction.z);
    int q = 0;
    for (int i = 0; i < 4; ++i) {
        const float r = theta - kSoundQuadrantOffsets[i];
        if (r >= 0.0f && r < std::numbers::pi_v<float> / 2.0f)
            q = i;
    }
    const float tangent = std::tan(theta - kSoundQuadrantOffsets[q]);
    // Solves t / (128 - t) = tangent for t: a tangent of 1 gives 64. Near the end of a quadrant
    // the rounding can reach 128, and the clamp keeps the index from spilling into the next one.
    const int t = std::clamp(static_cast<int>(std::lround(128.0f * tangent / (1.0f + tangent))), 0, 127);
    const int k = q * 128 + t;
    for (int i = 0; i < kMaxSpeakers; ++i)
        gains[i] = speakerGains[k][i];
}
