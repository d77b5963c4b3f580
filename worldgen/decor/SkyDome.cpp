/*
 * Builds and moves the sky: a dome cut into sixteen tiles and a sun quad, both centred on the
 * camera. The first Update builds the meshes, posts them to the context's draw queue and keeps
 * their ids. Every call is counted, and each kPlacementPeriod-th one has Place queue new
 * transforms. The vertices are relative to the camera, so following it needs no rebuild. Reset
 * releases the primitives and clears the state, after which the next Update builds again from the
 * view it is given.
 */
#include "worldgen/decor/SkyDome.h"

#include "engine/maths/ColorPack.h"
#include "engine/maths/Quat.h"
#include "engine/maths/ScalarMath.h"
#include "engine/render/ViewVolume.h"
#include "engine/render/WorldPrimitive.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDomeFactor = 0.9f;
// Widens the tile bounds a little, so that points at exactly the dome's radius are not lost to
// rounding.
constexpr float kTileUnitScale = 1.001f;
constexpr float kHeightScale = 6.25e-5f;
constexpr float kSunDistance = 0.9f;
constexpr float kSunHalfSize = 0.05f;
constexpr float kSunInset = 0.95f;
constexpr uint16_t kSkyFormat = 30;
// The sun quad draws without a material of its own (its layer takes the sun's draw resource).
constexpr uint32_t kNoMaterial = 0xFFF;

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// A point of ring r (latitude (pi/2) r / N) at step i of n in quadrant g, relative to the camera.
Vec3f RingPoint(float radius, int32_t rings, int32_t r, int32_t g, int32_t n, int32_t i)
{
    // Quadrant and step form one angle: g = 1, n = 4, i = 2 gives 6/4 of a right angle, 135
    // degrees. n must not be 0.
    const float phi = static_cast<float>(g * n + i) * (1.0f / static_cast<float>(n)) * kHalfPi;
    const float theta = kHalfPi * static_cast<float>(r) / static_cast<float>(rings);
    return {radius * CosF(theta) * CosF(phi), radius * SinF(theta), radius * CosF(theta) * SinF(phi)};
}

// The texture attributes 16 to 23 of a dome vertex from its azimuth t (a fraction of a turn) and
// its height; uv0 takes 16 and 17, the parameters all eight.
uint16_t AddDomeVertex(BuildMesh& mesh, const Vec3f& p)
{
    const uint16_t index = mesh.vertices.Take();
    if (index == 0)
        return 0;
    FullVertex& v = mesh.vertices[index];
    v.position[0] = p.x;
    v.position[1] = p.y;
    v.position[2] = p.z;
    const float across = SqrtF(p.x * p.x + p.z * p.z);
    // Rounding can push the quotient just past 1, outside the arc cosine's domain. Straight
    // overhead there is no azimuth, and 1 stands for angle 0.
    const float nx = across > 0.0f ? std::clamp(p.x / across, -1.0f, 1.0f) : 1.0f;
    float t = ACosF(nx);
    // The arc cosine covers only half a turn, so the half with negative z is mirrored.
    if (p.z < 0.0f)
        t = kTwoPi - t;
    t /= kTwoPi;
    // Rises from 0 to 1 over the first half of each third of a turn, then stays at 1. At t = 0.4
    // it is 0.4 in sector 1, which gives the weights 0.4 and 0.
    const float ramp = Clamp01(6.0f * std::fmod(t, 1.0f / 3.0f));
    const int sector = std::min(2, static_cast<int>(std::floor(3.0f * t)));
    const float h = p.y * kHeightScale;
    float* a = v.params;
    a[0] = 6.0f * t;
    a[1] = 1.0f - Clamp01(h) / 3.0f;
    a[2] = h <= 1.0f ? 1.0f : 0.0f;
    // Neighbouring rows meet at their ends, at (0, 0), (1, 0) and, across the full turn, (0, 1),
    // so the weights do not jump from sector to sector.
    const float weights[3][2] = {{0.0f, 1.0f - ramp}, {ramp, 0.0f}, {1.0f - ramp, ramp}};
    a[3] = h > 1.0f ? 0.0f : weights[sector][0];
    a[4] = h > 1.0f ? 0.0f : weights[sector][1];
    a[5] = 6.0f * t;
    v.uv0[0] = a[0];
    v.uv0[1] = a[1];
    return index;
}

void AddTriangle(BuildMesh& mesh, uint16_t a, uint16_t b, uint16_t c)
{
    const uint16_t index = mesh.triangles.Take();
    if (index == 0)
        return;
    mesh.triangles[index].index[0] = a;
    mesh.triangles[index].index[1] = b;
    mesh.triangles[index].index[2] = c;
}

// Rotation of q with its axis rows scaled by s, translated to position.
Mat4x4 Placement(Quat q, float s, const Vec3f& position)
{
    q.Normalize();
    Mat4x4 m = Mat4x4::Identity();
    m.FromQuat(q);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m.m[row][col] *= s;
    m.SetTranslation(position);
    return m;
}

uint16_t PostBuild(GenWorldContext& context, PrimitiveBuild& build, uint16_t layer, uint32_t material,
                   const Vec3f& eye)
{
    FinishPrimitiveBuild(build, build.mesh, kSkyFormat, layer, 0, nullptr);
    build.primitive.ownerWords[0] = material;
    // Until the first placement the meshes stand where the camera was when they were built.
    build.primitive.transform = Mat4x4::Identity();
    build.primitive.transform.SetTranslation(eye);
    return context.DrawQueue().PostCreate(build.primitive);
}

} // namespace

float SkyDome::Radius(const ViewVolume& view) const
{
    return kDomeFactor * view.farDistance;
}

uint16_t SkyDome::BuildTile(const ViewVolume& view, int32_t xLow, int32_t zLow, int32_t xHigh, int32_t zHigh)
{
    const GenWorldParams& params = context->Params();
    // At least one ring, since RingPoint divides by the count; the rings below the horizon cannot
    // outnumber those above.
    const int32_t rings = std::max(1, params.skyRings[0]);
    PrimitiveBuild build;
    BuildTileMesh(Radius(view), rings, std::clamp(params.skyRings[1], 0, rings), xLow, zLow, xHigh, zHigh, build.mesh);
    return PostBuild(*context, build, static_cast<uint16_t>(WorldLayer::Sky), kSkyMaterial, view.eye);
}

void SkyDome::BuildTileMesh(float radius, int32_t rings, int32_t below, int32_t xLow, int32_t zLow, int32_t xHigh,
                            int32_t zHigh, BuildMesh& mesh)
{
    // One tile unit is a 32nd of the radius; the bounds Update passes run from -32 to 32.
    const float u = radius / 32.0f * kTileUnitScale;
    for (int32_t g = 0; g < 4; ++g) {
        for (int32_t r = -below; r < rings; ++r) {
            // Steps per quadrant on the band's lower edge (e) and upper edge (f): rings + 1 at the
            // horizon and one fewer for each ring away from it.
            const int32_t e = rings + 1 - std::abs(r);
            const int32_t f = rings + 1 - std::abs(r + 1);
            for (int32_t k = 0; k < std::max(e, f); ++k) {
                const Vec3f a0 = RingPoint(radius, rings, r, g, e, k);
                // A cell belongs to a tile by its first corner and is kept whole, even where it
                // reaches past the bounds.
                if (a0.x < xLow * u || a0.x > xHigh * u || a0.z < zLow * u || a0.z > zHigh * u)
                    continue;
                const uint16_t A0 = AddDomeVertex(mesh, a0);
                const uint16_t A1 = AddDomeVertex(mesh, RingPoint(radius, rings, r, g, e, k + 1));
                const uint16_t B1 = AddDomeVertex(mesh, RingPoint(radius, rings, r + 1, g, f, k + 1));
                const uint16_t B0 = AddDomeVertex(mesh, RingPoint(radius, rings, r + 1, g, f, k));
                // Below the horizon the upper edge has the extra step, above it the lower edge.
                // That step gets one triangle and the others two: with 4 rings, the band at r = 0
                // has 5 + 4 = 9 per quadrant.
                if (r < 0) {
                    AddTriangle(mesh, A0, B0, B1);
                    if (k < e)
                        AddTriangle(mesh, A0, B1, A1);
                } else {
                    AddTriangle(mesh, A0, B0, A1);
                    if (k < e - 1)
                        AddTriangle(mesh, A1, B0, B1);
                }
            }
        }
    }
}

uint16_t SkyDome::BuildSun(const ViewVolume& view)
{
    PrimitiveBuild build;
    BuildSunMesh(Radius(view), build.mesh);
    return PostBuild(*context, build, static_cast<uint16_t>(WorldLayer::SkySun), kNoMaterial, view.eye);
}

void SkyDome::BuildSunMesh(float radius, BuildMesh& mesh)
{
    const Vec3f a(0.0f, 1.0f, 0.0f);
    Vec3f b = Vec3f::Cross(a, {1.0f, 0.0f, 0.0f});
    if (b.LengthSq() <= 0.0f)
        b = Vec3f::Cross(a, {0.0f, 0.0f, 1.0f});
    b.Normalize();
    Vec3f c = Vec3f::Cross(b, a);
    c.Normalize();
    // Built straight overhead; Place turns it towards the light.
    const Vec3f centre = a * (kSunDistance * radius);
    const float w = kSunHalfSize * radius;
    const Vec3f corners[4] = {centre + b * w + c * w, centre - b * w + c * w, centre - b * w - c * w,
                              centre + b * w - c * w};
    const float uvs[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    uint16_t ids[4] = {};
    for (int i = 0; i < 4; ++i) {
        Vec3f p = corners[i];
        if (p.y > -1.0f) {
            // On the dome's sphere above the corner's (x, z).
            const float left = radius * radius - p.x * p.x - p.z * p.z;
            // With a radius of 1000 the corners lie 50 out in x and z, so the height becomes about
            // 997.5, and the inset below brings it to about 947.6.
            p.y = left > 0.0f ? SqrtF(left) : 0.0f;
        }
        ids[i] = mesh.vertices.Take();
        if (ids[i] == 0)
            continue;
        FullVertex& v = mesh.vertices[ids[i]];
        // Just inside the dome.
        v.position[0] = p.x * kSunInset;
        v.position[1] = p.y * kSunInset;
        v.position[2] = p.z * kSunInset;
        v.colour = PackColorARGB(0.0f, 0.0f, 0.0f, 1.0f);
        v.uv0[0] = v.params[0] = uvs[i][0];
        v.uv0[1] = v.params[1] = uvs[i][1];
    }
    AddTriangle(mesh, ids[0], ids[2], ids[1]);
    AddTriangle(mesh, ids[0], ids[3], ids[2]);
}

void SkyDome::Update(const ViewVolume& view)
{
    if (!built) {
        built = 1;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                tileIds[4 * i + j] = BuildTile(view, 16 * i - 32, 16 * j - 32, 16 * i - 16, 16 * j - 16);
        sunId = BuildSun(view);
        calls = 0;
        lastPosition[0] = view.eye.x;
        lastPosition[1] = view.eye.y;
        lastPosition[2] = view.eye.z;
    }
    // The call that built the sky counts too. Until the count reaches the period, the sky stays at
    // the eye position of the build.
    if (++calls % kPlacementPeriod != 0)
        return;
    Place(view);
}

void SkyDome::Place(const ViewVolume& view)
{
    lastPosition[0] = view.eye.x;
    lastPosition[1] = view.eye.y;
    lastPosition[2] = view.eye.z;
    const float s = Scale();
    const Mat4x4 tile = Placement(Quat(0.0f, 0.0f, 0.0f, 1.0f), s, view.eye);
    Vec3f towardLight = context->TowardLight();
    // The sun's mesh lies along +Y, so the turn from +Y to the light direction puts it in place.
    // The tiles are not rotated.
    const Mat4x4 sun = Placement(Quat::FromTwoVectors({0.0f, 1.0f, 0.0f}, towardLight), s, view.eye);
    DrawCommandQueue& queue = context->DrawQueue();
    // One locked section and one room test for the 17 transforms: the sky moves as a whole.
    std::unique_lock<std::mutex> held(queue.Lock());
    // The lock has to stay held from here to the last QueueMatrix, or other threads could take the
    // room found.
    queue.WaitForRoom(held);
    for (uint32_t id : tileIds)
        queue.QueueMatrix(static_cast<uint16_t>(id), tile);
    queue.QueueMatrix(static_cast<uint16_t>(sunId), sun);
}

void SkyDome::Reset()
{
    // The primitives of the old build would stay in the store for good otherwise (its cap is
    // 5760): they are deleted, unless the whole store is going anyway.
    if (built && !context->bulkClear) {
        // Posted before the ids are cleared below, since they are needed to name what is released.
        for (uint32_t id : tileIds)
            context->DrawQueue().Post(DrawCommandQueue::Kind::Release, static_cast<uint16_t>(id));
        context->DrawQueue().Post(DrawCommandQueue::Kind::Release, static_cast<uint16_t>(sunId));
    }
    std::fill(std::begin(tileIds), std::end(tileIds), 0u);
    sunId = 0;
    built = 0;
    calls = 0;
}
