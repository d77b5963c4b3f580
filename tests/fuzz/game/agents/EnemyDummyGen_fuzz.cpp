#include "game/agents/EnemyDummyGen.h"

#include "engine/scene/UserDefine_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/EnemyGenerator_G.h"
#include "tests/support/FuzzClassManager.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Arbitrary parameter text on a spawn node: the generator scans it, the enemy point reads its
// lives, distances, respawn time and sound range, and the activation distance reader reads it too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Mat4x4Buffer_Z nodePool;
    static Mat4x4Buffer_Z framePool;
    gData.matrixBuffer1 = &nodePool;
    gData.matrixBuffer2 = &framePool;
    ClassManager_Z& classes = FuzzClassManager({{"Node_Z", &Construct<Node_Z>}});
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    UserDefine_Z params;
    params.SetText(text);
    int32_t distances[64];
    if (params.ReadDistActive(distances, 64) > 64)
        __builtin_trap();
    const Handle_Z handle = classes.NewObject(NameKeyOf("Node_Z"), 0);
    auto* node = static_cast<Node_Z*>(handle.Get());
    node->linkedObject = &params;
    {
        EnemyGenerator_G generator;
        generator.ScanGenNodes(node);
        for (int32_t i = 0; i < generator.GetSpawnPointCount(); ++i) {
            const auto* point = static_cast<const EnemyDummyGen*>(generator.GetSpawnPoint(i));
            if (point->state != SpawnState::Waiting || point->GetRadius() <= 0.0f)
                __builtin_trap();
        }
    }
    node->linkedObject = nullptr;
    classes.Delete(handle, false);
    return 0;
}
