/*
 * Times a ray cast against the boxes and spheres attached to a skeleton's bones. The payload is
 * written to bytes and loaded back, its handles are linked, and one fixed ray is then cast again
 * and again with a mask that lets in both kinds of shape.
 */
#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/SkelLoad_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A chain of 10 bones with 20 boxes and 20 spheres hung along it.
SkelPayload MakeShapesBenchPayload()
{
    SkelPayload payload;
    for (int i = 0; i < 10; ++i) {
        SkelPayload::Bone bone;
        bone.nameKey = NameKeyOf(("SHAPEBONE" + std::to_string(i)).c_str());
        bone.parent = i - 1;
        bone.firstChild = i < 9 ? i + 1 : -1;
        bone.localPosition = {0.0f, 0.0f, 1.0f};
        payload.bones.push_back(bone);
    }
    for (int i = 0; i < 20; ++i) {
        // Two spheres and two boxes per bone, one on either side: i = 6 and i = 7 both go to bone
        // 3.
        const NameKey_Z boneKey = payload.bones[static_cast<size_t>(i / 2)].nameKey;
        const float side = (i % 2) ? 0.6f : -0.6f;
        payload.spheresA.push_back({{side, 0.0f, 0.0f}, 0.3f, 0x1u, 0u, boneKey});
        SkelPayload::Box box;
        box.box.rows[0].axis = {1.0f, 0.0f, 0.0f};
        box.box.rows[1].axis = {0.0f, 1.0f, 0.0f};
        box.box.rows[2].axis = {0.0f, 0.0f, 1.0f};
        box.box.SetCentre({0.0f, side, 0.0f});
        box.box.halfExtents = {0.2f, 0.2f, 0.2f};
        // Just over the half diagonal of the box, which is the root of 3 * 0.04, about 0.346.
        box.box.radius = 0.35f;
        box.mask = 0x1u;
        box.boneKey = boneKey;
        payload.boxes.push_back(box);
    }
    return payload;
}

} // namespace

// One ray along a limb against 40 shapes, the question a shot or a camera probe asks.
static void BM_RayCastBoneShapes(benchmark::State& state)
{
    Mat4x4Buffer_Z pool;
    gData.matrixBuffer1 = &pool;
    {
        AnimationManager_Z animations;
        gData.animationManager = &animations;
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        SkelLoad_Z::Write(writer, MakeShapesBenchPayload());
        Skel_Z skel;
        ByteReader cursor(bytes.data(), bytes.size());
        if (!skel.Load(cursor)) {
            state.SkipWithError("payload refused");
        } else {
            skel.LinkHandles();
            const SkelNodeFrame frame;
            Segment ray;
            // Starts before the first bone and ends past the last. The spheres begin 0.3 and the
            // boxes 0.4 off the chain's line, while the ray stays about 0.11 from it, so with
            // bones and frame unrotated it passes between them.
            Segment_Init(ray, {0.0f, 0.1f, -1.0f}, {0.05f, 0.1f, 12.0f});
            // The upper 32 bits choose the kinds of shape, the lower 32 are matched with the masks
            // given in the payload. The kinds are widened to 64 bits before the shift, which would
            // be undefined on a 32-bit value.
            const uint64_t include = (uint64_t{BoneShapeKinds::kBoxes | BoneShapeKinds::kSpheresA} << 32) | 0x1u;
            for (auto _ : state) {
                BoneShapeHit hit;
                benchmark::DoNotOptimize(skel.RayCastBoneShapes(frame, ray, hit, include, 0));
                benchmark::DoNotOptimize(hit);
            }
        }
        gData.animationManager = nullptr;
    }
    gData.matrixBuffer1 = nullptr;
}
BENCHMARK(BM_RayCastBoneShapes);
