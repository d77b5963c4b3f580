#include "engine/anim/RigDynamicPartReader.h"

#include "engine/anim/RigLineTokens.h"
#include "engine/anim/Skel_Z.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr float kRigDegreesToRadians = 0.017453292f;
constexpr float kRigDefaultSwing = 0.020943952f;

std::vector<std::string_view> SplitRigFields(std::string_view text, char separator)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        fields.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

/// The value then up to three axis fields of "RPM=" and "TPM="; the axis stops at the first
/// field that is missing or not a number. The value read, or nothing when it is not a number.
std::optional<float> ReadRigValueAndAxis(std::string_view text, Vec3f& axis)
{
    const std::vector<std::string_view> fields = SplitRigFields(text, ';');
    float* components[3] = {&axis.x, &axis.y, &axis.z};
    for (size_t i = 1; i < fields.size() && i <= 3; ++i) {
        const std::optional<float> component = ReadWholeRigNumber(fields[i]);
        if (!component)
            break;
        *components[i - 1] = *component;
    }
    return ReadWholeRigNumber(fields[0]);
}

void ReadRigNumberInto(std::string_view text, float& out)
{
    if (const std::optional<float> value = ReadWholeRigNumber(text))
        out = *value;
}

/// A limb option: "+"-separated sub-fields; kept only when its box and point both exist.
bool ReadRigLimb(Skel_Z& skel, std::string_view option, RigLimb& limb)
{
    for (std::string_view field : SplitRigFields(option, '+')) {
        if (RigTokenStartsWith(field, "POINT="))
            limb.pointKey = NameKeyOf(std::string(field.substr(6)).c_str());
        else if (RigTokenStartsWith(field, "BOX="))
            limb.boxKey = NameKeyOf(std::string(field.substr(4)).c_str());
        else if (RigTokenStartsWith(field, "GRAVITY="))
            ReadRigNumberInto(field.substr(8), limb.gravity);
        else if (RigTokenStartsWith(field, "DAMPING="))
            ReadRigNumberInto(field.substr(8), limb.damping);
        else if (RigTokenStartsWith(field, "SPRING="))
            ReadRigNumberInto(field.substr(7), limb.spring);
    }
    int32_t boxIndex = 0;
    int32_t pointIndex = 0;
    const BoneBox_Z* box = skel.FindBoxByKey(boxIndex, limb.boxKey);
    const BoneSphere_Z* point = skel.FindPointByKey(pointIndex, limb.pointKey);
    if (box == nullptr || point == nullptr)
        return false;
    limb.box = box->box;
    limb.restPoint = point->centre;
    limb.restRadius = point->radius;
    return true;
}

void ReadRigPartOption(Skel_Z& skel, const std::string& option, RigDynamicPart& part)
{
    if (option == "AUTOSTART") {
        part.autostart = 1;
    } else if (option == "RPM") {
        part.autostart = 1;
        part.swingAmplitude = kRigDefaultSwing;
    } else if (RigTokenStartsWith(option, "RPM=")) {
        part.autostart = 1;
        const std::optional<float> degrees = ReadRigValueAndAxis(std::string_view(option).substr(4), part.swingAxis);
        part.swingAmplitude = degrees ? *degrees * kRigDegreesToRadians : kRigDefaultSwing;
    } else if (RigTokenStartsWith(option, "TPM=")) {
        part.autostart = 1;
        part.spinRate = ReadRigValueAndAxis(std::string_view(option).substr(4), part.spinAxis).value_or(1.0f);
    } else if (option == "DYNADOPT") {
        part.adopt = 1;
    } else if (RigTokenStartsWith(option, "AXE")) {
        for (char c : std::string_view(option).substr(3)) {
            if (c == 'X')
                part.axisLock.x = 1.0f;
            else if (c == 'Y')
                part.axisLock.y = 1.0f;
            else if (c == 'Z')
                part.axisLock.z = 1.0f;
        }
    } else if (RigTokenStartsWith(option, "LDAMAGE=")) {
        ReadRigNumberInto(std::string_view(option).substr(8), part.damageLimit);
    } else if (RigTokenStartsWith(option, "LDYN=")) {
        ReadRigNumberInto(std::string_view(option).substr(5), part.detachDamage);
    } else if (RigTokenStartsWith(option, "LIMB=")) {
        int32_t index = 0;
        if (const BoneBox_Z* box = skel.FindBoxByKey(index, NameKeyOf(option.c_str() + 5))) {
            part.boxLimited = 1;
            part.limitBox = box->box;
        }
    } else {
        RigLimb limb;
        if (ReadRigLimb(skel, option, limb))
            part.limbs.push_back(limb);
    }
}

} // namespace

std::optional<RigDynamicPart> ReadRigDynamicPart(Skel_Z& skel, const RigLineTokens& line)
{
    if (line.Count() < 3)
        return std::nullopt;
    RigDynamicPart part;
    part.nameKey = NameKeyOf(line[0].c_str() + 2);
    part.nodeKey = NameKeyOf(line[1].c_str());
    for (size_t i = 2; i < line.Count(); ++i)
        ReadRigPartOption(skel, line[i], part);
    if (part.limbs.empty() && part.swingAmplitude == 0.0f && part.spinRate == 0.0f)
        return std::nullopt;
    if (part.boxLimited && part.limbs.size() != 2)
        return std::nullopt;
    part.ResetRunState();
    return part;
}
