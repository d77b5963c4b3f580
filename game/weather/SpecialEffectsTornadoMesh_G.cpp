/*
 * Shapes and draws a swaying tornado funnel with debris circling its foot. Init creates the
 * buffers, the index list and the random fragments; Update then rebuilds the vertices on every
 * other call, bending a stack of rings along a curve whose top circles and whose tangents wobble.
 * The vertices are relative to the funnel's base, so Draw can place the same shape at an instance
 * position with a plain translation. Draw emits nothing until a rebuild has succeeded, which needs
 * a camera and a base position within reach of it.
 */
#include "game/weather/SpecialEffectsTornadoMesh_G.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/render/DrawContext.h"
#include "engine/render/IndexBuffer_Z.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/render/VertexFormat.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/weather/FxTankSupport.h"
#include "game/weather/SpecialEffectsManager_G.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr float kFunnelPi = std::numbers::pi_v<float>;
constexpr uint32_t kFunnelFragmentBytes = 60;

float FunnelUniform(float low, float high)
{
    return low + RandomF() * (high - low);
}

Vec3f FunnelNormalised(const Vec3f& v)
{
    // A vector this short has no direction worth keeping: it stays as it is.
    const float lengthSq = v.LengthSq();
    return lengthSq > 1e-6f ? v / std::sqrt(lengthSq) : v;
}

/// v turned about the unit axis (right-hand rule) by the angle of cosine c and sine s.
Vec3f FunnelRotateAbout(const Vec3f& v, const Vec3f& axis, float c, float s)
{
    // Rodrigues' formula, which holds only for an axis of unit length. Turning (1, 0, 0) about (0,
    // 0, 1) with c = 0 and s = 1 gives (0, 1, 0).
    return v * c + Vec3f::Cross(axis, v) * s + axis * (Vec3f::Dot(axis, v) * (1.0f - c));
}

bool FunnelWithinReach(const Vec3f& a, const Vec3f& b)
{
    return (a - b).LengthSq() <= SpecialEffectsTornadoMesh_G::kReach * SpecialEffectsTornadoMesh_G::kReach;
}

void SetFunnelPrimitive(PrimitiveRecord& p, VertexBuffer_Z* vb, IndexBuffer_Z* ib, uint32_t vertexCount,
                          uint32_t triangles, uint16_t stride)
{
    ResetPrimitiveRecord(p);
    p.vertexBuffer = vb;
    p.indexBuffer = ib;
    p.primitiveType = PrimitiveRecord::kTriangleList;
    p.declaration = SpecialEffectsTornadoMesh_G::kGeometryClass;
    p.vertexCount = vertexCount;
    // The count is narrowed to 16 bits, so a mesh described here must stay below 65536 vertices.
    p.maxIndex = static_cast<uint16_t>(vertexCount);
    p.primitiveCount = triangles;
    p.stride = stride;
}

} // namespace

SpecialEffectsTornadoMesh_G::SpecialEffectsTornadoMesh_G(bool isBig, SpecialEffectsManager_G* manager)
    : big(isBig), effects(manager)
{
    tuning.wobbleUnit = big ? 200.0f : 250.0f;
}

SpecialEffectsTornadoMesh_G::~SpecialEffectsTornadoMesh_G()
{
    // A virtual call from a destructor would not reach a further derived class, so this runs the
    // version below. It leaves the fragment buffer and its record alone, which is why they go
    // separately here.
    ReleaseBuffers();
    if (fragmentBuffer != nullptr && renderer != nullptr)
        renderer->ReleaseVertexBuffer(fragmentBuffer);
    delete fragmentRecord;
}

void SpecialEffectsTornadoMesh_G::Clear()
{
    SpecialEffectsMesh_G::Clear();
    drawn = 0;
}

void SpecialEffectsTornadoMesh_G::AddInstance(const Vec3f& position, const Float4& rotation)
{
    // The two lists run in parallel: entry i of each belongs to the same instance, and the
    // rotation travels in the colour list.
    basePositions.Add(position);
    baseColours.Add(rotation);
}

void SpecialEffectsTornadoMesh_G::StartWobbleSegment()
{
    const float a = wobbleAmplitude;
    const float h = tuning.wobbleUnit;
    // The old target becomes the new start while the blend returns to 0, so the curve goes on from
    // where it was heading. With amplitude 1 and unit 200 the targets are (0, 100, 0) and a point
    // at height 200, up to 100 off the axis in x and z.
    previousWobble[0] = nextWobble[0];
    previousWobble[1] = nextWobble[1];
    nextWobble[0] = Vec3f(0.0f, a * h / 2.0f, 0.0f);
    nextWobble[1] = Vec3f(FunnelUniform(-a * h / 2.0f, a * h / 2.0f), a * h, FunnelUniform(-a * h / 2.0f, a * h / 2.0f));
    wobbleT = 0.0f;
}

void SpecialEffectsTornadoMesh_G::Init(Renderer_Z& r)
{
    SpecialEffectsMesh_G::Init(r);
    // Two calls are needed: the first fills only the next points, and the second moves them to the
    // previous ones, giving the blend two real ends.
    StartWobbleSegment();
    StartWobbleSegment();

    fragments.assign(kFragmentCount, Fragment{});
    fragmentAlphas.assign(kFragmentCount, 0.0f);
    fragmentVertices.assign(static_cast<size_t>(kFragmentCount) * 4, FragmentVertex{});
    for (Fragment& f : fragments) {
        f.radiusFactor = FunnelUniform(0.7f, 1.3f) * tuning.fragmentRadiusBase;
        f.height = RandomF();
        f.fallSpeed = (1.0f + RandomF()) * 0.03f;
        f.angle = FunnelUniform(-kFunnelPi, kFunnelPi);
        f.spin = FunnelUniform(-kFunnelPi, kFunnelPi);
        f.angularStep = FunnelUniform(-tuning.stepLow, -tuning.stepHigh);
        f.spinSpeed = (1.0f + RandomF()) * 0.04f;
    }
    const uint32_t fragmentBytes = kFragmentCount * 4 * kFunnelFragmentBytes;
    fragmentBuffer = r.CreateVertexBuffer(fragmentBytes, Renderer_Z::kPooledBufferFlags);
    if (fragmentRecord == nullptr)
        fragmentRecord = new PrimitiveRecord;
    // Each fragment is a quad of 4 vertices and 2 triangles, indexed by the effects manager's
    // shared quad buffer. Without a manager the index buffer is null and DrawFragments skips the
    // draw.
    SetFunnelPrimitive(*fragmentRecord, fragmentBuffer, effects != nullptr ? effects->quadIndexBuffer : nullptr,
                         kFragmentCount * 4, kFragmentCount * 2, kFunnelFragmentBytes);

    vertexBuffer = r.CreateVertexBuffer(kVertexCount * sizeof(CylinderVertex), Renderer_Z::kPooledBufferFlags);
    indexBuffer = r.CreateIndexBuffer(kIndexCapacity, Renderer_Z::kPooledBufferFlags);
    // If the buffer can't be created or locked this stays 0, and the record below ends up with no
    // triangles.
    indicesWritten = 0;
    if (indexBuffer != nullptr) {
        if (auto* out = static_cast<uint16_t*>(indexBuffer->Lock(0, kIndexCapacity * 2, 0))) {
            for (int32_t ring = 0; ring + 1 < kRings; ++ring)
                for (int32_t j = 0; j < kColumns; ++j) {
                    // With 16 columns the first quad is 0, 17, 16 and 0, 1, 17. The wrap joins the
                    // last column to column 0, which share one angle, so that quad has practically
                    // no area.
                    const int32_t k = (j + 1) % kColumns;
                    const int32_t a = kColumns * ring;
                    const int32_t b = kColumns * (ring + 1);
                    const int32_t quad[6] = {a + j, b + k, b + j, a + j, a + k, b + k};
                    for (int32_t q : quad)
                        out[indicesWritten++] = static_cast<uint16_t>(q);
                }
            indexBuffer->Unlock();
        }
    }
    // Column 15 repeats column 0: the seam closes on the same angle with u = 1.
    angleTable.resize(kColumns * 2);
    for (int32_t j = 0; j < kColumns; ++j) {
        const float angle = 2.0f * kFunnelPi * static_cast<float>(j) / static_cast<float>(kColumns - 1);
        angleTable[static_cast<size_t>(2 * j)] = std::sin(angle);
        angleTable[static_cast<size_t>(2 * j + 1)] = std::cos(angle);
    }
    vertices.assign(kVertexCount, CylinderVertex{});
    if (primitiveRecord == nullptr)
        primitiveRecord = new PrimitiveRecord;
    SetFunnelPrimitive(*primitiveRecord, vertexBuffer, indexBuffer, kVertexCount,
                         static_cast<uint32_t>(indicesWritten / 3), sizeof(CylinderVertex));
}

void SpecialEffectsTornadoMesh_G::Update(float dt)
{
    // The clock advances on skipped calls too, so the texture scroll in the draw calls stays
    // smooth between rebuilds.
    clock += dt;
    // Half the frames carry the work: the first call rebuilds, the next one skips.
    skipNext ^= 1;
    if (skipNext == 0)
        return;
    RebuildCylinder(dt);
    UpdateFragments(dt);
}

Vec3f SpecialEffectsTornadoMesh_G::AxisPoint(float s) const
{
    // Cubic Hermite from the base (0) to the top offset, with the blended wobble points giving the
    // end tangents.
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // The wobble points count three times as tangents. At s = 0 only the base remains and at s = 1
    // only the top offset; at s = 0.5 the result is 0.375 of the first point, half the top offset
    // and minus 0.375 of the second.
    return blended[0] * (3.0f * h10) + topOffset * h01 + blended[1] * (3.0f * h11);
}

float SpecialEffectsTornadoMesh_G::RingRadius(int32_t i) const
{
    // The foot has no width up to strength 0.75 and reaches baseRadius at strength 1. The fourth
    // power keeps the funnel slim for long: halfway up, only 1/16 of radiusGrowth is added.
    const float r0 = tuning.baseRadius * std::max(0.0f, 4.0f * (strength - 0.75f));
    return std::pow(static_cast<float>(i) / static_cast<float>(kRings), 4.0f) * tuning.radiusGrowth + r0;
}

bool SpecialEffectsTornadoMesh_G::RebuildCylinder(float dt)
{
    Vec3f camera;
    // Each early return comes before any state changes, so the last built shape stays in the
    // buffers.
    if (!GetLocalPlayerCameraPosition(camera) || vertices.empty())
        return false;
    const Vec3f* near = nullptr;
    for (const Vec3f& p : basePositions)
        if (near == nullptr && FunnelWithinReach(p, camera))
            near = &p;
    if (near == nullptr)
        return false;
    const Vec3f at = *near;
    const float h = tuning.wobbleUnit;
    // The share of the axis that the rings cover, counted from the top: strength 0.375 gives k =
    // 0.5, so ring 0 starts at s = 0.5 and a weak funnel hangs without touching its base. From
    // 0.75 up it covers the whole axis.
    const float k = std::min(1.0f, 4.0f / 3.0f * strength);

    // The order of the probes must match the registers in DrawFragments, which pairs ground[0] to
    // ground[3] with these directions by position.
    const Vec3f probes[4] = {{0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}};
    FxTankGround* field = FxTankGround::Current();
    for (int q = 0; q < 4; ++q) {
        const Vec3f p = at + probes[q] * (3.0f * tuning.baseRadius);
        ground[q] = field != nullptr ? field->BaseFractal(p.x, p.z) : 0.0f;
    }

    spinPhase += spinRate * dt;
    const float c = std::cos(spinPhase);
    const float s = std::sin(spinPhase);
    // The top runs round a circle about the base: phase 0 puts it at (h, height, h).
    topOffset = Vec3f((c - s) * h, height, (c + s) * h);

    for (int q = 0; q < 2; ++q)
        blended[q] = previousWobble[q] + (nextWobble[q] - previousWobble[q]) * wobbleT;
    // The blend runs at four times the spin, so a wobble segment ends after a quarter radian of
    // spinPhase. It advances after the blend above, so a new segment is first used in the next
    // rebuild.
    wobbleT += 4.0f * spinRate * dt;
    if (wobbleT >= 1.0f)
        StartWobbleSegment();
    built = 1;
    ++rebuildCount;

    for (int32_t i = 0; i < kRings; ++i) {
        const float fi = static_cast<float>(i);
        const Vec3f centre = AxisPoint(1.0f - k + k * fi / kRings);
        // The direction looks one step ahead along the curve. For the last ring that step ends
        // exactly at s = 1, so it stays on the curve.
        const Vec3f d = FunnelNormalised(AxisPoint(1.0f - k + k * (fi + 1.0f) / kRings) - centre);
        const Vec3f a = FunnelNormalised(Vec3f::Cross({0.0f, 0.0f, 1.0f}, d));
        // b lies square to the axis and is the spoke that is turned to each column. For an upright
        // axis (0, 1, 0), a is (-1, 0, 0) and b is (0, 0, 1).
        const Vec3f b = FunnelNormalised(Vec3f::Cross(d, a));
        const float r = RingRadius(i);
        // Takes the tilt out of the upper rings: the factor is almost 1 up to the middle, about
        // 0.72 at nine tenths of the way, and 0 on the last ring, which therefore lies level.
        const float flatten = 1.0f - std::pow(fi / static_cast<float>(kRings - 1), 12.0f);
        float ringAlpha = alpha;
        // The rings from 27 up fade out along a curve: ring 27 keeps the full alpha, ring 29 has
        // 0.75 of it and ring 30 about 0.44.
        if (i >= 27) {
            const float x = 1.0f - (fi - 27.0f) * 0.25f;
            ringAlpha = alpha * x * (2.0f - x);
        }
        const float along = fi / kRings;
        CylinderVertex* row = vertices.data() + kColumns * i;
        for (int32_t j = 0; j < kColumns; ++j) {
            // Turned by -2 pi j / 15: the table's cosine, its sine negated.
            Vec3f n = FunnelRotateAbout(b, d, angleTable[static_cast<size_t>(2 * j + 1)], -angleTable[static_cast<size_t>(2 * j)]);
            n.y *= flatten;
            CylinderVertex& v = row[j];
            v.position = centre + n * r;
            v.normal = n;
            v.u = static_cast<float>(j) / static_cast<float>(kColumns - 1);
            // The texture is spaced unevenly along the funnel: at k = 1 the coordinate is 2 x
            // textureHeight at the first ring, 0.75 x textureHeight halfway, and nears 0 at the
            // top.
            v.v = tuning.textureHeight * (1.0f - along) * (2.0f - along) * k;
            v.alpha = ringAlpha;
            v.zero = 0.0f;
        }
        // A second pass, because each tangent needs the position of the next column, which the
        // loop above must have written already.
        for (int32_t j = 0; j + 1 < kColumns; ++j) {
            row[j].tangent = row[j].position - row[j + 1].position;
            row[j].bitangent = Vec3f::Cross(row[j].tangent, row[j].normal);
        }
        // The last column has no neighbour to measure against. It sits on column 0, so copying
        // from there keeps the shading even across the seam.
        row[kColumns - 1].tangent = row[0].tangent;
        row[kColumns - 1].bitangent = row[0].bitangent;
    }
    WriteCylinderBuffer();
    return true;
}

void SpecialEffectsTornadoMesh_G::WriteCylinderBuffer()
{
    if (vertexBuffer == nullptr)
        return;
    const uint32_t bytes = kVertexCount * sizeof(CylinderVertex);
    if (void* out = vertexBuffer->Lock(0, bytes, 0)) {
        std::memcpy(out, vertices.data(), bytes);
        vertexBuffer->Unlock();
    }
}

void SpecialEffectsTornadoMesh_G::UpdateFragments(float dt)
{
    for (size_t i = 0; i < fragments.size(); ++i) {
        Fragment& f = fragments[i];
        f.height -= f.fallSpeed * dt;
        // A fragment that reaches the ground starts again at the top. The jump can't be seen,
        // because its alpha is 0 at both ends.
        if (f.height <= 0.0f)
            f.height = 1.0f;
        // Once per rebuild, whatever its length: the orbit turns by a fixed step.
        f.angle += f.angularStep;
        f.spin += f.spinSpeed * dt;

        // d is near 0 for most of the fall and shoots up to 1 at the ground: height 0.5 gives
        // 0.004 and height 0.1 gives 0.43. It widens the orbit near the foot and at the same time
        // fades the fragment out.
        const float d = std::pow(1.0f - f.height, 8.0f);
        const float fragmentAlpha = (1.0f - d) * (1.0f - f.height) * alpha * f.radiusFactor;
        fragmentAlphas[i] = fragmentAlpha;
        FragmentVertex v;
        v.radius = Vec3f(0.0f, d * tuning.fragmentOrbitRadius + 0.05f * tuning.fragmentSizeBase, 0.0f);
        v.size = (0.75f * f.height + 0.25f) * tuning.fragmentSizeBase;
        v.height = (tuning.fragmentHeightScale * f.height + 0.5f) * tuning.baseRadius;
        v.spin = f.spin;
        v.orbit = f.angle;
        v.shade[0] = FloatToHalf(0.05f);
        v.shade[1] = FloatToHalf(fragmentAlpha);
        // The four corners are equal copies and the texture coordinates are overwritten as well,
        // so WriteFragmentBuffer must run afterwards to tell the corners apart.
        fragmentVertices[4 * i] = fragmentVertices[4 * i + 1] = fragmentVertices[4 * i + 2] =
            fragmentVertices[4 * i + 3] = v;
    }
    WriteFragmentBuffer();
}

void SpecialEffectsTornadoMesh_G::WriteFragmentBuffer()
{
    float rect[4];
    FxMaterialRectangle(effects, kFragmentRectMaterial, rect);
    // The corners go left edge first, each with its far v before its near v. The order has to suit
    // the shared quad index buffer, or the triangles would cross.
    const float corners[4][2] = {{rect[0], rect[1] + rect[3]}, {rect[0], rect[1]},
                                 {rect[0] + rect[2], rect[1] + rect[3]}, {rect[0] + rect[2], rect[1]}};
    for (size_t i = 0; i < fragmentVertices.size(); ++i) {
        fragmentVertices[i].uv[0] = FloatToHalf(corners[i % 4][0]);
        fragmentVertices[i].uv[1] = FloatToHalf(corners[i % 4][1]);
    }
    if (fragmentBuffer == nullptr)
        return;
    // The size counts 60 bytes a vertex, so FragmentVertex must stay exactly that large, or the
    // copy would drift from the record's stride.
    const uint32_t bytes = static_cast<uint32_t>(fragmentVertices.size()) * kFunnelFragmentBytes;
    if (void* out = fragmentBuffer->Lock(0, bytes, 0)) {
        std::memcpy(out, fragmentVertices.data(), bytes);
        fragmentBuffer->Unlock();
    }
}

void SpecialEffectsTornadoMesh_G::Draw(DrawContext& context, int32_t index)
{
    // Set before the checks, so it tells that Draw was called, not that anything was drawn.
    drawn = 1;
    Vec3f camera;
    if (built == 0 || renderer == nullptr || index < 0 || static_cast<uint32_t>(index) >= workingPositions.GetCount() ||
        !GetLocalPlayerCameraPosition(camera))
        return;
    const SystemDatas_Z* system = gData.systemDatas;
    auto* material = system != nullptr
                         ? dynamic_cast<Material_Z*>(system->FindMaterial(NameKeyOf("TORNADE_CYLINDRE")).Get())
                         : nullptr;
    const Vec3f at = workingPositions[static_cast<uint32_t>(index)];
    if (material == nullptr || !FunnelWithinReach(at, camera))
        return;
    Renderer_Z& r = *renderer;
    if (effects != nullptr)
        effects->QueueViewConstants(context);
    Mat4x4 world = Mat4x4::Identity();
    world.SetTranslation(at);
    // The inverse of a pure translation is the opposite translation, so no general matrix
    // inversion is needed.
    Mat4x4 inverse = Mat4x4::Identity();
    inverse.SetTranslation(-at);
    r.SetWorldMatrix(world, &inverse);
    r.GetDrawState().depthKey = std::sqrt((at - camera).LengthSq());
    r.SetMaterial(material);
    DrawCylinder(r, at, camera);
    DrawFragments(r, at, camera);
}

void SpecialEffectsTornadoMesh_G::DrawCylinder(Renderer_Z& r, const Vec3f&, const Vec3f& camera)
{
    r.SetRecordState(kCylinderState);
    Vec3f direction(0.0f, 0.0f, 1.0f);
    GetLocalPlayerCameraDirection(direction);
    auto& packet = r.AllocPacketAs<UserConstant_Z>(PacketType::User);
    const float scroll = clock * tuning.scrollSpeed;
    // Two components scroll in opposite directions, the first twice as fast: a scroll of 1 gives
    // twist - 2 and 1 + secondTwist.
    packet.reg[0] = {1.0f, twist - 2.0f * scroll, scroll + secondTwist, 0.0f};
    packet.reg[1].x = 0.0f;
    packet.reg[1].y = 0.0f;
    packet.reg[6] = {direction.x, direction.y, direction.z, 0.0f};
    packet.reg[7] = {camera.x, camera.y, camera.z, 0.0f};
    if (primitiveRecord != nullptr) {
        r.BeginDrawRecord(primitiveRecord, kCylinderLayer);
        ++drawCount;
    }
}

void SpecialEffectsTornadoMesh_G::DrawFragments(Renderer_Z& r, const Vec3f& at, const Vec3f& camera)
{
    auto& packet = r.AllocPacketAs<UserConstant_Z>(PacketType::User);
    const float scroll = clock * tuning.scrollSpeed;
    packet.reg[0] = {1.0f, -2.0f * scroll, scroll, 0.0f};
    // The ground heights are made relative to the base, as the world matrix already adds the
    // instance position. The last register carries the camera in place of its probe's direction.
    packet.reg[4] = {0.0f, 0.0f, 1.0f, ground[0] - at.y};
    packet.reg[5] = {-1.0f, 0.0f, 0.0f, ground[1] - at.y};
    packet.reg[6] = {0.0f, 0.0f, -1.0f, ground[2] - at.y};
    packet.reg[7] = {camera.x, camera.y, camera.z, ground[3] - at.y};
    r.SetRecordState(kFragmentState);
    if (effects != nullptr)
        effects->SelectFxMaterial(kFragmentMaterial, r);
    if (fragmentRecord != nullptr && fragmentRecord->indexBuffer != nullptr) {
        r.BeginDrawRecord(fragmentRecord, kFragmentLayer);
        ++drawCount;
    }
}

void SpecialEffectsTornadoMesh_G::ReleaseBuffers()
{
    SpecialEffectsMesh_G::ReleaseBuffers();
    delete primitiveRecord;
    // Null makes DrawCylinder skip its draw and lets a later Init make a new record.
    primitiveRecord = nullptr;
    angleTable.clear();
    angleTable.shrink_to_fit();
}
