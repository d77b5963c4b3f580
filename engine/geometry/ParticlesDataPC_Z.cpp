/*
 * Draws a node's live particles as quads. HookA pairs each emitter with the instance of the same
 * index, skips what is faded, unloaded or outside the view, and walks each visible group's chain
 * of pool elements. ParticleWriter gathers those elements into batches that last as long as
 * material and key bits stay the same, and WriteParticle turns one element into vertices. Since
 * the writer holds one open batch at a time, it must be closed before the next begins; its
 * destructor closes the last.
 */
#include "engine/geometry/ParticlesDataPC_Z.h"

#include "engine/geometry/ObjectLighting.h"
#include "engine/geometry/ParticleElement.h"
#include "engine/geometry/ParticlesManager_Z.h"
#include "engine/geometry/Particles_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/FrustumTests.h"
#include "engine/render/ParticleVertexRing.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"

#include <algorithm>
#include <cstring>

namespace {

// A system whose fade is below this is not drawn at all; HookA leaves before it touches the
// renderer.
constexpr float kLeastFade = 0.01f;
constexpr int kAllLayers = 9;

// With both distances at zero the system has no distance fade, so 1 is returned without measuring.
// Otherwise the distance runs from the camera to the node's origin, not to the particles.
float FadeOf(const ParticlesData_Z& data, const DrawContext& context, const Node_Z& node)
{
    const float out = data.FadeOutDistance();
    const float in = data.FadeInDistance();
    if (out == 0.0f && in == 0.0f)
        return 1.0f;
    const Vec3f camera(context.cameraPosition.x, context.cameraPosition.y, context.cameraPosition.z);
    const float distance = (node.GetWorldMatrix().Translation() - camera).Length();
    return Object_Z::DistanceFade(out, in, 0.0f, context.lodFactor, node.worldScale, distance, 1.0f);
}

// Gives the distance that HookA passes to RequestBitmaps. Without kExactDistance it is the sum of
// two terms already in the context, which saves the length computation.
float DrawDistanceOf(const DrawContext& context, const Node_Z& node)
{
    if ((context.distanceFlags & DrawContext::kExactDistance) == 0)
        return context.distanceTerms[0] + context.distanceTerms[1];
    const Vec3f camera(context.cameraPosition.x, context.cameraPosition.y, context.cameraPosition.z);
    return (node.GetWorldMatrix().Translation() - camera).Length();
}

// The batch being written: its key, the vertices it still has room for and its write cursor.
struct OpenBatch {
    const Material_Z* material = nullptr;
    uint32_t keyBits = 0;
    ParticleBatchRequest request;
    float* out = nullptr;
    int32_t room = 0;
    int32_t written = 0;
    bool open = false;
};

// Keeps at most one batch open. Key chooses what the next particles are drawn with and must come
// before Write; Write drops its particle when no batch could be opened.
class ParticleWriter {
public:
    ParticleWriter(Renderer_Z& renderer, const DrawContext& context) : renderer(renderer), context(context) {}
    ~ParticleWriter() { Close(); }

    // May be called with nothing open. The written count, not the requested one, goes to the
    // renderer, so a partly filled batch ends at its last particle.
    void Close()
    {
        if (batch.open)
            renderer.CloseParticleBatch(batch.written);
        batch.open = false;
        batch.out = nullptr;
    }

    // An open batch with the same material and bits is simply continued, across groups and
    // emitters. After a failed Begin the batch is not open, so the next call with the same key
    // tries again.
    void Key(Material_Z& material, uint32_t keyBits, uint16_t capacity)
    {
        if (batch.open && batch.material == &material && batch.keyBits == keyBits)
            return;
        Close();
        renderer.SetMaterial(&material);
        FillCameraConstant(keyBits);
        batch.material = &material;
        batch.keyBits = keyBits;
        // Room for the whole system, and for one particle at least: capacity 100 asks for 400
        // vertices, capacity 0 for 4. Write relies on that minimum, since it does not look at the
        // room again after beginning a new batch.
        batch.request.vertexCount = ParticlesDataPC_Z::kVerticesPerParticle * std::max<int32_t>(capacity, 1);
        batch.request.blended = true;
        batch.request.materialFlags = material.flags;
        batch.request.primitiveKind = ParticleVertexRing::kQuads;
        batch.request.recordKind = ParticlesDataPC_Z::kRecordKind;
        batch.request.vertexFormat = ParticlesDataPC_Z::kVertexFormat;
        Begin();
    }

    // A batch that is full is closed and a new one of the same key begun, so that an effect
    // with more particles than one batch holds still draws them all.
    void Write(const ParticleElement& element)
    {
        if (batch.open && batch.room < ParticlesDataPC_Z::kVerticesPerParticle) {
            renderer.CloseParticleBatch(batch.written);
            batch.open = false;
            Begin();
        }
        if (!batch.open)
            return;
        ParticlesDataPC_Z::WriteParticle(element, batch.out);
        batch.out += ParticlesDataPC_Z::kVerticesPerParticle * ParticlesDataPC_Z::kVertexFloats;
        batch.room -= ParticlesDataPC_Z::kVerticesPerParticle;
        batch.written += ParticlesDataPC_Z::kVerticesPerParticle;
    }

private:
    // Reuses the stored request, so Write can continue a full batch without setting material and
    // constants again. The room is cut to what one ring buffer holds, whatever was requested; a
    // null pointer from the renderer leaves the batch closed with no room.
    void Begin()
    {
        batch.out = renderer.BeginParticleBatch(batch.request);
        batch.open = batch.out != nullptr;
        batch.written = 0;
        batch.room = batch.open ? std::min(batch.request.vertexCount, ParticleVertexRing::kBufferVertices) : 0;
    }

    // The camera's four rows, then the two axes that the key chooses.
    void FillCameraConstant(uint32_t keyBits)
    {
        // Inverting the view matrix gives the camera's placement in the world: rows 0 to 2 are its
        // axes and row 3 its position, hence the 1 in that row's last component.
        const Mat4x4 camera = Mat4x4::Invert(context.viewMatrix);
        auto& packet = renderer.AllocPacketAs<UserConstant_Z>(PacketType::User);
        for (int r = 0; r < 4; ++r) {
            const Vec3f row = camera.Row(r);
            packet.reg[r] = {row.x, row.y, row.z, r == 3 ? 1.0f : 0.0f};
        }
        const Vec3f x = camera.Row(0);
        const Vec3f y = camera.Row(1);
        const Vec3f z = camera.Row(2);
        // Tested before kKeyUpright, so when an emitter sets both bits this one decides the axes.
        if ((keyBits & ParticlesDataPC_Z::kKeyAlongCamera) != 0) {
            packet.reg[4] = {-x.x, -x.y, -x.z, 0.0f};
            packet.reg[5] = {z.x, z.y, z.z, 0.0f};
        } else if ((keyBits & ParticlesDataPC_Z::kKeyUpright) != 0) {
            packet.reg[4] = {1.0f, 0.0f, 0.0f, 0.0f};
            packet.reg[5] = {y.x, y.y, y.z, 0.0f};
        } else {
            packet.reg[4] = {1.0f, 0.0f, 0.0f, 0.0f};
            packet.reg[5] = {0.0f, 1.0f, 0.0f, 0.0f};
        }
        packet.reg[6] = Float4{};
        packet.reg[7] = Float4{};
    }

    Renderer_Z& renderer;
    const DrawContext& context;
    OpenBatch batch;
};

} // namespace

// Drops the settings that do not change how a batch is drawn, so that emitters differing only in
// those can share one. Bit 0x20 counts only beside 0x2: settings 0x22 give 0x22, but 0x24 give
// 0x4.
uint32_t ParticlesDataPC_Z::BatchKeyBits(uint32_t settings)
{
    uint32_t bits = settings & (kKeyAlongCamera | kKeyUpright);
    if ((settings & kKeyAlongCamera) != 0)
        bits |= settings & kKeyWithAlong;
    return bits;
}

void ParticlesDataPC_Z::WriteParticle(const ParticleElement& e, float* out)
{
    const float vertex[kVertexFloats] = {e.shownPosition.x, e.shownPosition.y, e.shownPosition.z,
                                         e.colour.x,        e.colour.y,        e.colour.z,
                                         e.alpha,           e.sizeA,           e.sizeB,
                                         e.rotation,        kFirstCornerCode};
    // The four vertices are equal except for the last float, which runs 114, 115, 116, 117 to tell
    // the corners apart. One particle fills 4 * 11 = 44 floats, the step by which Write advances.
    for (int corner = 0; corner < kVerticesPerParticle; ++corner) {
        std::memcpy(out, vertex, sizeof vertex);
        out[kVertexFloats - 1] = kFirstCornerCode + static_cast<float>(corner);
        out += kVertexFloats;
    }
}

void ParticlesDataPC_Z::HookA(DrawContext& context)
{
    Renderer_Z* renderer = gData.renderer;
    Node_Z* node = context.currentNode;
    ParticlesManager_Z* manager = gData.particlesManager;
    if (renderer == nullptr || node == nullptr || node->worldMatrix == nullptr || manager == nullptr)
        return;
    const auto* particles = dynamic_cast<const Particles_Z*>(node->object);
    if (particles == nullptr || FadeOf(*this, context, *node) < kLeastFade)
        return;
    context.selectedLightCount = 0;
    // The shown positions are in the world already.
    renderer->SetWorldMatrix(Mat4x4::Identity());
    PrepareObjectLighting(context, *renderer, particles->flags);
    const float d = DrawDistanceOf(context, *node);

    ParticleWriter writer(*renderer, context);
    // Emitters and instances are matched by index, and the two lists can differ in length, so only
    // the common part is drawn.
    const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(particles->emitters.size()), instances.GetCount());
    for (uint32_t i = 0; i < count; ++i) {
        const ParticleEmitter& emitter = particles->emitters[i];
        auto* material = dynamic_cast<Material_Z*>(emitter.material.Get());
        if (material == nullptr || material->RequestBitmaps(kAllLayers, d) == nullptr)
            continue;
        const uint32_t keyBits = BatchKeyBits(emitter.flags);
        const EmitterInstance& instance = instances[i];
        // Only a live system is drawn; a disabled one (released, or still waiting for its
        // elements) is skipped without being served.
        if (manager->GetDrawable(instance.reservation) == nullptr)
            continue;
        // The first group with a negative first index ends the list, while an empty group is only
        // passed over. Group indices mean something only while the reservation holds its elements,
        // which is why GetDrawable is asked first.
        for (const ParticleGroup& group : instance.groups) {
            if (group.first < 0)
                break;
            if (group.count == 0 || context.view == nullptr)
                continue;
            Sphere view;
            uint32_t clipBits = 0;
            if (!ClipSphereToFrustum(*context.view, view, clipBits, context.viewMatrix, group.sphere, 1.0f))
                continue;
            // The view-space depth of the sphere's far side: a centre at 20 with radius 3 gives
            // 23.
            renderer->drawDistance = view.centre.z + view.radius;
            renderer->GetDrawState().depthKey = renderer->drawDistance;
            writer.Key(*material, keyBits, particles->capacity);
            int32_t index = group.first;
            // The chain is followed by next links, bounded by the group's count because the link
            // of its last element may lead on to another one. An index outside the pool also ends
            // the walk.
            for (uint16_t k = 0; k < group.count && index >= 0 && static_cast<uint32_t>(index) < manager->GetElementCount(); ++k) {
                const ParticleElement& element = manager->Element(index);
                writer.Write(element);
                index = element.next;
            }
        }
    }
}
