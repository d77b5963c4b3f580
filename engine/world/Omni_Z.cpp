/*
 * Keeps a light's range, cone, colour and projected animations consistent and turns them into what
 * the renderer reads. The range and cone setters store their values and refresh the local bounding
 * sphere through UpdateRange; UpdateMatrices then carries that sphere to a node and builds two
 * matrices from the node's placement, one of which DrawShadowMap reuses. Load leaves name keys in
 * the projector handles, so LinkHandles has to run before PostLink, which picks the materials. The
 * matrices are built for row vectors and transposed when stored. They belong to the light, not to
 * the node, so they describe the node bound last.
 */
#include "engine/world/Omni_Z.h"

#include "engine/maths/BoundingSphere.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/ScalarMath.h"
#include "engine/io/StoredMaths.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "engine/world/World_Z.h"

#include <cstring>

namespace {

// Object flags the constructor clears: 0x10 and 0x400 to 0x100000.
constexpr uint32_t kClearedFlags = 0x10u | 0x1FFC00u;
constexpr uint32_t kSetFlags = 0x8u | 0x400000u;
// The cone's texture projection spans depths 1 to 100.
constexpr float kDepthScale = 100.0f / 99.0f;

// Null while there is no system data; SetProjector then leaves its projector empty.
Handle_Z DefaultAnimation()
{
    return gData.systemDatas != nullptr ? gData.systemDatas->DefaultMaterialAnim : Handle_Z();
}

Mat4x4 Transposed(const Mat4x4& a)
{
    Mat4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.m[r][c] = a.m[c][r];
    return t;
}

// Left-handed view matrix for row vectors: eye looking along forward with the given up.
Mat4x4 LookAtLH(const Vec3f& eye, const Vec3f& forward, const Vec3f& up)
{
    Vec3f z = forward;
    if (!z.SetLength(1.0f))
        z = Vec3f(0.0f, 0.0f, 1.0f);
    Vec3f x = Vec3f::Cross(up, z);
    // An up vector parallel to forward gives a zero cross product and so no side axis. With X in
    // its place, a light looking straight up (0, 1, 0) still gets a full set of axes: x = (1, 0,
    // 0) and y = (0, 0, -1).
    if (!x.SetLength(1.0f))
        x = Vec3f(1.0f, 0.0f, 0.0f);
    const Vec3f y = Vec3f::Cross(z, x);
    const Vec3f axes[3] = {x, y, z};
    Mat4x4 view = Mat4x4::Identity();
    for (int c = 0; c < 3; ++c) {
        view.m[0][c] = axes[c].x;
        view.m[1][c] = axes[c].y;
        view.m[2][c] = axes[c].z;
        // The eye is brought into the new axes and negated, so the eye itself maps to the origin.
        view.m[3][c] = -Vec3f::Dot(axes[c], eye);
    }
    return view;
}

// Perspective with scale s on x and y, near 1 and far 100, then the bias to texture space.
Mat4x4 ConeProjection(float s)
{
    Mat4x4 perspective = {};
    perspective.m[0][0] = s;
    perspective.m[1][1] = s;
    // Before the divide, depth is (z - 1) * 100/99 and w is z: z = 1 gives 0, and z = 100 gives
    // 100 / 100 = 1.
    perspective.m[2][2] = kDepthScale;
    perspective.m[2][3] = 1.0f;
    perspective.m[3][2] = -kDepthScale;
    Mat4x4 bias = Mat4x4::Identity();
    bias.m[0][0] = 0.5f;
    // Clip y points up and v points down, hence the negative half: y = 1 gives v = 0 and y = -1
    // gives v = 1.
    bias.m[1][1] = -0.5f;
    bias.m[3][0] = 0.5f;
    bias.m[3][1] = 0.5f;
    return Mat4x4::Mul(perspective, bias);
}

// The stored projection takes world positions to the cone's texture (u, v in 0..1, v down). The
// casters draw as every view does, relative to the eye, and over the whole target: the eye comes
// back in before it, and the texture bias comes off after it (x = 2u - 1, y = 1 - 2v, times w).
Mat4x4 ShadowDrawProjection(const Mat4x4& worldToTexture, const Vec3f& eye)
{
    Mat4x4 fromEye = Mat4x4::Identity();
    fromEye.m[3][0] = eye.x;
    fromEye.m[3][1] = eye.y;
    fromEye.m[3][2] = eye.z;
    Mat4x4 unbias = {};
    unbias.m[0][0] = 2.0f;
    // Offsets in the last row are multiplied by w, so they hold after the divide: u = 0.25 gives x
    // = 2 * 0.25 - 1 = -0.5.
    unbias.m[3][0] = -1.0f;
    unbias.m[1][1] = -2.0f;
    unbias.m[3][1] = 1.0f;
    unbias.m[2][2] = 1.0f;
    unbias.m[3][3] = 1.0f;
    return Mat4x4::Mul(Mat4x4::Mul(fromEye, worldToTexture), unbias);
}

// Inverse of a matrix made of orthogonal rows: the transposed 3×3 part with the translation
// brought through it.
Mat4x4 RigidInverse(const Mat4x4& a)
{
    Mat4x4 inverse = Mat4x4::Identity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            inverse.m[r][c] = a.m[c][r];
    const Vec3f t = a.Translation();
    for (int c = 0; c < 3; ++c)
        inverse.m[3][c] = -(t.x * inverse.m[0][c] + t.y * inverse.m[1][c] + t.z * inverse.m[2][c]);
    return inverse;
}

} // namespace

Omni_Z::Omni_Z()
{
    type = static_cast<uint16_t>(ObjectType::Omni);
    flags = (flags & ~kClearedFlags) | kSetFlags;
    // A unit sphere at the origin, in line with the default range and radii of 1.
    bounds[0] = bounds[1] = bounds[2] = 0.0f;
    bounds[3] = 1.0f;
    projectors[0] = projectors[1] = DefaultAnimation();
}

bool Omni_Z::Load(ByteReader& cursor)
{
    // The length is checked once for the whole payload, before the first field is written, so a
    // short payload leaves the light as it was.
    if (cursor.Remaining() < kStoredBytes) {
        LogReadFailure("Omni_Z payload", cursor);
        return false;
    }
    projection = ReadMatrix(cursor);
    lightSpace = ReadMatrix(cursor);
    for (float& c : colour)
        c = cursor.ReadF32();
    intensity = cursor.ReadF32();
    for (float& c : finalColour)
        c = cursor.ReadF32();
    // Read and dropped, to bring the cursor to the angles that follow.
    for (int i = 0; i < 3; ++i)
        cursor.ReadF32();
    innerAngle = cursor.ReadF32();
    outerAngle = cursor.ReadF32();
    coneScale = cursor.ReadF32();
    coneBias = cursor.ReadF32();
    word = cursor.ReadU32();
    range = cursor.ReadF32();
    for (Handle_Z& projector : projectors)
        projector = Handle_Z(cursor.ReadU32());
    // The stored extent is not used: a loaded light is as wide as its range in every direction.
    radii = Vec3f(1.0f, 1.0f, 1.0f);
    UpdateRange();
    return true;
}

void Omni_Z::LinkHandles()
{
    NodeObject_Z::LinkHandles();
    for (Handle_Z& projector : projectors) {
        // The key is replaced in place by the value of the handle it names.
        uint32_t key = projector.Value();
        if (gData.classManager != nullptr)
            gData.classManager->KeyToHandle(key);
        else
            key = 0;
        projector = Handle_Z(key);
    }
}

void Omni_Z::PostLink()
{
    NodeObject_Z::PostLink();
    // SetProjector follows the animation to its target material, so it needs linked handles rather
    // than name keys.
    for (int i = 0; i < kProjectorCount; ++i)
        SetProjector(i, projectors[i]);
}

BaseObject_Z* Omni_Z::RequestStream(float priority)
{
    // A projector without a material does not hold up the answer. The first null ends the loop, so
    // a later material is not asked in that call.
    for (Handle_Z material : projectorMaterials)
        if (auto* m = dynamic_cast<Material_Z*>(material.Get()))
            if (m->RequestBitmaps(Material_Z::kAllLayers, priority) == nullptr)
                return nullptr;
    return this;
}

uint32_t Omni_Z::GetStreamState()
{
    // Bit 0 is set even without materials; the states of the materials are merged into it.
    uint32_t state = 1;
    for (Handle_Z material : projectorMaterials)
        if (BaseObject_Z* m = material.Get())
            state |= m->GetStreamState();
    return state;
}

bool Omni_Z::Mark()
{
    if (!NodeObject_Z::Mark())
        return false;
    for (Handle_Z projector : projectors)
        if (BaseObject_Z* animation = projector.Get())
            animation->Mark();
    return true;
}

LightSource Omni_Z::MakeLightSource()
{
    LightSource source;
    source.object = this;
    source.flags = flags;
    source.range = range;
    source.secondRange = range;
    source.coneAngle = outerAngle;
    source.shading[0] = coneScale;
    source.shading[1] = coneBias;
    // finalColour is taken as it stands, so UpdateColor has to follow a change of colour or
    // intensity before the change shows here.
    std::memcpy(source.colour, finalColour, sizeof source.colour);
    return source;
}

void Omni_Z::bind(Node_Z& node, ObjectDatas_Z*)
{
    UpdateMatrices(node);
}

void Omni_Z::CopyToNew(Handle_Z& out) const
{
    // Cleared first, so that both early returns leave a null handle.
    out = Handle_Z();
    if (gData.classManager == nullptr)
        return;
    const Handle_Z handle = gData.classManager->NewObject(NameKeyOf("Omni_Z"), GetNameKey());
    auto* copy = dynamic_cast<Omni_Z*>(handle.Get());
    if (copy == nullptr)
        return;
    Object_Z::CopyTo(handle);
    copy->projection = projection;
    copy->lightSpace = lightSpace;
    std::memcpy(copy->colour, colour, sizeof(colour));
    copy->intensity = intensity;
    std::memcpy(copy->finalColour, finalColour, sizeof(finalColour));
    copy->radii = radii;
    copy->innerAngle = innerAngle;
    copy->outerAngle = outerAngle;
    copy->coneScale = coneScale;
    copy->coneBias = coneBias;
    copy->word = word;
    copy->range = range;
    for (int i = 0; i < kProjectorCount; ++i) {
        copy->projectors[i] = projectors[i];
        copy->projectorMaterials[i] = projectorMaterials[i];
    }
    out = handle;
}

void Omni_Z::SetProjector(int index, Handle_Z animation)
{
    if (index < 0 || index >= kProjectorCount)
        return;
    auto* played = dynamic_cast<MaterialAnim_Z*>(animation.Get());
    if (played == nullptr || played->target.Get() == nullptr)
        played = dynamic_cast<MaterialAnim_Z*>(DefaultAnimation().Get());
    if (played == nullptr) {
        // Without the system data there is nothing to project.
        projectors[index] = Handle_Z();
        projectorMaterials[index] = Handle_Z();
        return;
    }
    projectors[index] = played->GetHandle();
    // Kept beside the animation for the streaming calls. If the animation later gets another
    // target, SetProjector has to be called again to pick it up.
    projectorMaterials[index] = played->target;
}

void Omni_Z::UpdateColor()
{
    for (int i = 0; i < 3; ++i)
        finalColour[i] = colour[i] * intensity;
}

void Omni_Z::SetRadii(const Vec3f& extent)
{
    radii = extent;
    // The range becomes the diagonal of the extent: (2, 3, 6) gives 7, which UpdateRange then
    // takes as the radius of an omni light.
    range = extent.Length();
    UpdateRange();
}

void Omni_Z::SetRange(float newRange)
{
    // The radii stay as they are and still count for an omni light: radii (1, 1, 1) with a range
    // of 0.5 keep a bounding radius of 1.
    range = newRange;
    UpdateRange();
}

void Omni_Z::SetCone(float innerDegrees, float outerDegrees)
{
    const bool cone = innerDegrees != 0.0f && outerDegrees != 0.0f && innerDegrees <= 180.0f && outerDegrees <= 180.0f;
    if (cone) {
        innerAngle = DegToRad(innerDegrees);
        outerAngle = DegToRad(outerDegrees);
        flags |= kFlagSpot;
        // Scale and bias map a cosine to 0 at the inner angle and 1 at the outer one. For 30 and
        // 60 degrees the scale is 1 / (0.5 - 0.866) = -2.732 and the bias 2.366, so the outer
        // cosine 0.5 gives -1.366 + 2.366 = 1.
        coneScale = 1.0f / (CosF(outerAngle) - CosF(innerAngle));
        coneBias = -CosF(innerAngle) * coneScale;
    } else {
        flags &= ~kFlagSpot;
    }
    UpdateRange();
}

void Omni_Z::ClearCone()
{
    flags &= ~kFlagSpot;
    coneScale = 0.0f;
    coneBias = 0.0f;
    UpdateRange();
}

void Omni_Z::UpdateRange()
{
    if (IsSpot()) {
        const Vec3f cone[3] = {{0.0f, 0.0f, 0.0f},
                               {0.0f, 0.0f, range},
                               {0.0f, range * CosF(outerAngle), range * SinF(outerAngle)}};
        Sphere sphere;
        SphereOfPoints(cone, 3, sphere);
        bounds[0] = sphere.centre.x;
        bounds[1] = sphere.centre.y;
        bounds[2] = sphere.centre.z;
        bounds[3] = sphere.radius;
        return;
    }
    bounds[3] = MaxF(MaxF(radii.x, radii.y), MaxF(radii.z, range));
}

void Omni_Z::UpdateMatrices(Node_Z& node)
{
    const Mat4x4& world = node.GetWorldMatrix();
    // Uses the sphere left by UpdateRange. The radius is scaled by the length of the first matrix
    // row alone, which takes the node's scale to be uniform.
    node.bounds.centre = Mat4x4::TransformPoint(Vec3f(bounds[0], bounds[1], bounds[2]), world);
    node.bounds.radius = bounds[3] * world.Row(0).Length();

    const Vec3f eye = world.Translation();
    const Vec3f forward = Quat::RotateVector(node.worldRotation, Vec3f(0.0f, 0.0f, -1.0f));
    const Vec3f up = Quat::RotateVector(node.worldRotation, Vec3f(0.0f, 1.0f, 0.0f));
    // Cotangent of the half-angle: 45 degrees gives 1, 60 degrees about 0.577. A cone angle near
    // zero would divide by zero, so 1 is used instead.
    const float s = outerAngle < kNearZero ? 1.0f : CosF(outerAngle) / SinF(outerAngle);
    projection = Transposed(Mat4x4::Mul(LookAtLH(eye, forward, up), ConeProjection(s)));

    Mat4x4 scale = Mat4x4::Identity();
    scale.m[0][0] = 1.0f / radii.x;
    scale.m[1][1] = 1.0f / radii.y;
    scale.m[2][2] = 1.0f / radii.z;
    // Transposing the scaled rows gives the inverse rotation followed by a division by the radii.
    // For an unrotated, unscaled node and radii (4, 1, 1), a point 4 units along x from the light
    // becomes 1.
    lightSpace = Transposed(RigidInverse(Mat4x4::Mul(scale, world)));
}

void Omni_Z::DrawShadowMap(World_Z& world, LightRecord& record)
{
    DrawContext* context = record.context;
    Renderer_Z* renderer = gData.renderer;
    if (context == nullptr || renderer == nullptr)
        return;
    // The stored projection already holds the light's view: the view matrix stays plain.
    const Vec3f eye(record.worldPosition.x, record.worldPosition.y, record.worldPosition.z);
    renderer->SetViewMatrix(Mat4x4::Identity(), eye);
    // Relies on UpdateMatrices having run for this light. The transpose undoes the stored order,
    // as the product is built for row vectors.
    renderer->SetProjection(ShadowDrawProjection(Transposed(projection), eye));
    const uint32_t passFlags = context->passFlags;
    // The context belongs to the caller's record, so its own pass flags are put back after the
    // draw.
    context->passFlags = DrawContext::kShadowCascadePass;
    world.DrawScene(*context);
    context->passFlags = passFlags;
    renderer->BeginDrawRecord(nullptr, 0);
}
