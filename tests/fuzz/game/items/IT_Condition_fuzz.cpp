#include "game/items/IT_Condition.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "tests/support/FuzzClassManager.h"
#include "tests/support/FuzzMatrixPools.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Arbitrary condition-object texts on a small tree (a root, two children, a grandchild), split at
// each 0x01 byte; the first byte picks the event. The switches scan the tree twice, evaluate it
// with and without the event, watch their animations, write their log and scan it out again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzMatrixPools pools;
    ClassManager_Z& classes = FuzzClassManager({{"Node_Z", &Construct<Node_Z>}});
    if (size == 0)
        return 0;
    constexpr int kNodes = 4;
    UserDefine_Z texts[kNodes];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    for (UserDefine_Z& text : texts) {
        const size_t cut = rest.find('\x01');
        text.SetText(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    Handle_Z handles[kNodes];
    Node_Z* nodes[kNodes];
    for (int i = 0; i < kNodes; ++i) {
        handles[i] = classes.NewNamedObject(NameKeyOf("Node_Z"), static_cast<NameKey_Z>(i + 1));
        nodes[i] = static_cast<Node_Z*>(handles[i].Get());
        nodes[i]->linkedObject = &texts[i];
    }
    Node_Z::AttachTo(handles[1], *nodes[0], false);
    Node_Z::AttachTo(handles[2], *nodes[0], false);
    Node_Z::AttachTo(handles[3], *nodes[1], false);
    {
        IT_Condition conditions;
        conditions.Scan(handles[0], false);
        conditions.Scan(handles[0], false);
        if (conditions.Records().GetCount() > kNodes)
            __builtin_trap();
        ConditionContext context;
        context.eventKind = data[0] % 16;
        context.missionKey = data[0] & 0x80 ? NameKeyOf("RACE") : 0;
        conditions.EvaluateWith(context);
        conditions.Evaluate(data[0] & 1);
        conditions.Update(0.1f);
        for (const ConditionRecord& record : conditions.Records())
            if (record.entryCount < 0 || record.entryCount > ConditionRecord::kMaxEntries)
                __builtin_trap();
        std::string log;
        conditions.AppendLog(log);
        conditions.Scan(handles[0], true);
        if (conditions.Records().GetCount() != 0)
            __builtin_trap();
    }
    for (int i = kNodes - 1; i >= 0; --i) {
        nodes[i]->linkedObject = nullptr;
        classes.Delete(handles[i], false);
    }
    return 0;
}
