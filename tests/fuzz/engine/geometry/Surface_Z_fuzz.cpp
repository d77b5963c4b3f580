// Feeds arbitrary bytes to the surface reader; every face of a surface read is then evaluated
// (control net, point, tangents, texture directions), tessellated and drawn through the patch cache
// on the null renderer with materials of every kind, and the surface minimised.

#include "engine/geometry/SurfacePatch.h"
#include "engine/geometry/Surface_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "platform/resources/PatchSlotCache.h"
#include "platform/resources/SurfacePc_Z.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// The renderer, the patch cache and the node every input is drawn with, made once.
struct SurfaceFuzzScene {
    SurfaceFuzzScene() : cache(renderer)
    {
        gData.matrixBuffer1 = &nodeMatrices;
        gData.matrixBuffer2 = &frameMatrices;
        node = std::make_unique<Node_Z>();
        Mat4x4 matrix = Mat4x4::Identity();
        matrix.SetTranslation(Vec3f(0.0f, 0.0f, 10.0f));
        node->SetWorldMatrix(matrix);
        const uint32_t kinds[] = {0, 1, 7, 8, 13, 0x20, 0x40, 0x20 | 0x40000, 7 | 0x20, 0x80};
        for (int i = 0; i < kMaterials; ++i)
            materials[i].flags = kinds[i];
    }

    static constexpr int kMaterials = 10;
    NullRenderer_Z renderer;
    PatchSlotCache cache;
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    std::unique_ptr<Node_Z> node;
    Material_Z materials[kMaterials];
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    static SurfaceFuzzScene* scene = new SurfaceFuzzScene;
    gData.renderer = &scene->renderer;
    gData.platformObject1 = &scene->cache;
    SurfacePc_Z surface;
    ByteReader cursor(data, size);
    if (!surface.Load(cursor))
        return 0;
    uint32_t index = 0;
    for (SurfaceFace& face : surface.faces) {
        Vec3f alongT;
        Vec3f alongS;
        SurfacePatch::Evaluate(surface, face, 0.5f, 0.25f, alongT, alongS);
        Vec3f direction;
        SurfacePatch::TextureTangent(0.5f, 0.5f, surface, face, direction, Vec2f(1.0f, 0.0f));
        Surface_Z::GetTextureDirection(face, surface, direction);
        face.material = &scene->materials[index++ % SurfaceFuzzScene::kMaterials];
    }
    for (uint32_t i = 0; i <= surface.pathCurves.GetCount(); ++i)
        surface.GetEdge(i);
    DrawContext context;
    context.currentNode = scene->node.get();
    context.worldViewMatrix = scene->node->GetWorldMatrix();
    const uint32_t bits[1] = {0xFFFFFFFFu};
    for (int frame = 0; frame < 2; ++frame) {
        scene->renderer.BeginRender();
        surface.Draw(context, nullptr);
        scene->renderer.EndRender(0.0f);
        scene->cache.Update();
        context.conditionBits = bits;
        context.conditionWordCount = 1;
    }
    surface.Minimize();
    scene->cache.Update();
    gData.platformObject1 = nullptr;
    gData.renderer = nullptr;
    return 0;
}
