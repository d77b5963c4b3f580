#include "game/items/DecorKeywords.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "tests/support/FuzzClassManager.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Arbitrary keyword text, read as a breakable decor's list of pieces and as the parameter text
// of a breakable base's node.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    UserDefine_Z text;
    text.SetText(all);
    // Each line gives at most one piece.
    size_t lines = 1;
    for (const char c : all)
        lines += c == '\n' ? 1 : 0;
    if (ReadDecorPieces(text).size() > lines)
        __builtin_trap();

    static Mat4x4Buffer_Z nodePool;
    gData.matrixBuffer1 = &nodePool;
    ClassManager_Z& classes = FuzzClassManager({{"Node_Z", &Construct<Node_Z>}});
    const Handle_Z nodeHandle = classes.NewObject(NameKeyOf("Node_Z"), 0);
    auto* node = static_cast<Node_Z*>(nodeHandle.Get());
    node->linkedObject = &text;
    const BreakBaseKeywords keywords = ReadBreakBaseKeywords(*node);
    node->linkedObject = nullptr;
    classes.Delete(nodeHandle, false);
    if (!std::isfinite(keywords.delay) || !std::isfinite(keywords.lifetime))
        __builtin_trap();
    return 0;
}
