#include "engine/anim/RigDynamicPartReader.h"
#include "engine/anim/RigLineTokens.h"
#include "engine/anim/Skel_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/scene/UserDefine_Z.h"

#include <string>
#include <string_view>

namespace {

/// Bone-name slots of the six wheel bones, in wheel index order.
constexpr int32_t kRigWheelSlots[VehicleRig::kWheelCount] = {27, 29, 28, 30, 32, 31};

/// One rig set-up at a time in the process: cloning a rig's meshes can load a vehicle whose
/// own set-up must not start inside this one.
bool rigSetupBusy = false;

std::string_view RigLineAt(const UserDefine_Z& define, const char* line)
{
    const char* end = line;
    while (end < define.GetLineEnd() && *end != '\n')
        ++end;
    return {line, static_cast<size_t>(end - line)};
}

void LogDroppedRigLine(std::string_view line)
{
    const std::string text(line);
    LogF(kLogChannel, 0, ">? Erreur %s", text.c_str());
}

UserDefine_Z* RigUserDefineOf(const BoneNode_Z& bone)
{
    ClassManager_Z* classes = gData.classManager;
    return classes ? dynamic_cast<UserDefine_Z*>(classes->Resolve(bone.userDefine)) : nullptr;
}

} // namespace

int32_t Skel_Z::WheelIndexOfBone(const BoneNode_Z* bone) const
{
    if (bone == nullptr)
        return -1;
    for (int32_t w = 0; w < VehicleRig::kWheelCount; ++w)
        if (GetBoneBySlot(kRigWheelSlots[w]) == bone)
            return w;
    return -1;
}

void Skel_Z::SetupRig(Node_Z* rigNode, int32_t level)
{
    if (rigSetupBusy)
        return;
    rigSetupBusy = true;
    if (level == 0)
        ReadRootRigLines();
    rig.rigNode = rigNode;
    rigSetupBusy = false;
}

void Skel_Z::ReadRootRigLines()
{
    BoneNode_Z* root = GetRoot();
    UserDefine_Z* define = root ? RigUserDefineOf(*root) : nullptr;
    if (define == nullptr)
        return;
    define->Rewind();
    while (const char* start = define->NextLine()) {
        const std::string_view text = RigLineAt(*define, start);
        const RigLineTokens line = RigLineTokens::Split(text);
        if (line.Count() == 0 || !RigTokenStartsWith(line[0], "V:DYN:"))
            continue;
        if (std::optional<RigDynamicPart> part = ReadRigDynamicPart(*this, line))
            rig.dynamicParts.push_back(std::move(*part));
        else
            LogDroppedRigLine(text);
    }
}
