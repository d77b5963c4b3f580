#include "game/player/Enemies_G.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/player/PlayerClasses.h"
#include "tests/support/FuzzClassManager.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Arbitrary parameter text on an enemy's node: Enemies_G::ReadAllParams reads it as the keyword
// lines of an enemy, then queues the idle command it names.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Mat4x4Buffer_Z nodePool;
    static Mat4x4Buffer_Z framePool;
    gData.matrixBuffer1 = &nodePool;
    gData.matrixBuffer2 = &framePool;
    ClassManager_Z& classes = FuzzClassManager({{"Node_Z", &Construct<Node_Z>},
                                                {"EnemiesMove_G", &Construct<EnemiesMove_G>},
                                                {"CreaturesStatesMachine_G", &Construct<CreaturesStatesMachine_G>},
                                                {"CommandStatesMachine_G", &Construct<CommandStatesMachine_G>},
                                                {"Enemies_G", &Construct<Enemies_G>}});
    UserDefine_Z params;
    params.SetText(std::string_view(reinterpret_cast<const char*>(data), size));
    const Handle_Z nodeHandle = classes.NewObject(NameKeyOf("Node_Z"), 0);
    const Handle_Z enemyHandle = classes.NewObjectAutoName("Enemies_G");
    auto* node = static_cast<Node_Z*>(nodeHandle.Get());
    auto* enemy = static_cast<Enemies_G*>(enemyHandle.Get());
    node->linkedObject = &params;
    enemy->SetNode(nodeHandle);
    enemy->ReadAllParams();
    const CreaturesMove_G* mover = enemy->Mover();
    if (mover == nullptr)
        __builtin_trap();
    // The idle command is queued alone, and only when a line named one.
    if (mover->commands.GetCount() != (enemy->idleCommand.kind == -1 ? 0u : 1u))
        __builtin_trap();
    // SEE_DIST reads whole numbers, and the other sight values are whole too.
    if (enemy->seeDistance != std::trunc(enemy->seeDistance))
        __builtin_trap();
    node->linkedObject = nullptr;
    // The mover and its machines are the enemy's by handle only: each goes with it.
    const Handle_Z owned[] = {mover->stateMachine, mover->commandMachine, mover->GetHandle(), enemyHandle, nodeHandle};
    for (const Handle_Z& handle : owned)
        classes.Delete(handle, false);
    return 0;
}
