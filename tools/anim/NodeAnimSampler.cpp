/*
 * Evaluates a node animation text at each requested time and prints the resulting node state. The
 * file and all times are checked before any engine object is made, so bad input leaves the output
 * empty. An AnimToolScope then owns one node and one animation, and that same pair is evaluated
 * for every time, in the order the times were given.
 */
#include "tools/anim/NodeAnimSampler.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/AnimFrame_Z.h"
#include "tools/anim/AnimToolScope.h"
#include "tools/payloads/NodeAnimText.h"
#include "tools/payloads/PayloadTextLine.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

void AppendSampleLine(std::string& out, const char* label, const Vec3f& v)
{
    char line[160];
    std::snprintf(line, sizeof(line), "  %-9s %.4f %.4f %.4f\n", label, static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    out += line;
}

} // namespace

int SampleNodeAnimFile(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    std::ifstream in(words[1], std::ios::binary);
    if (!in) {
        error = ">? cannot read " + words[1] + "\n";
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    NodeAnimText parsed;
    std::string parseError;
    if (!NodeAnimText::Parse(text, parsed, parseError)) {
        error = parseError + " (" + words[1] + ")\n";
        return 1;
    }
    // Times start at the third word. One that does not parse ends the run with code 2, while an
    // unreadable or malformed file gives 1.
    std::vector<float> times;
    for (size_t i = 2; i < words.size(); ++i) {
        float t = 0.0f;
        if (!ParsePayloadFloat(words[i], t)) {
            error = ">? " + words[i] + " is not a time in seconds\n";
            return 2;
        }
        times.push_back(t);
    }
    AnimToolScope scope({{"Node_Z", &AnimToolScope::Make<Node_Z>}, {"AnimFrame_Z", &AnimToolScope::Make<AnimFrame_Z>}});
    // The node is named with the payload's target key, so that key already belongs to a live node
    // when LinkHandles runs below.
    auto* node = dynamic_cast<Node_Z*>(scope.classes.NewNamedObject(NameKeyOf("Node_Z"), parsed.payload.targetKey).Get());
    auto* animation =
        dynamic_cast<AnimFrame_Z*>(scope.classes.NewNamedObject(NameKeyOf("AnimFrame_Z"), NameKeyOf(parsed.name.c_str())).Get());
    if (node == nullptr || animation == nullptr) {
        error = ">? no room for the sampled node\n";
        return 1;
    }
    // The payload is moved out here, so parsed.payload must not be read after this line.
    animation->data = std::move(parsed.payload);
    animation->LinkHandles();
    for (float t : times) {
        animation->data.time = t;
        // These four flag bits are put back before each evaluation, so no time depends on what the
        // previous one left in them. The cast is needed because ~ widens its operand to int.
        animation->data.flags |= AnimFrame_Z::kRunning | AnimFrame_Z::kPlaying;
        animation->data.flags &= static_cast<uint16_t>(~(AnimFrame_Z::kEnded | AnimFrame_Z::kDisabled));
        EvaluateNodeAnim(*animation);
        char head[96];
        std::snprintf(head, sizeof(head), "t %.4f\n", static_cast<double>(t));
        out += head;
        AppendSampleLine(out, "position", node->localPosition);
        char rotation[128];
        std::snprintf(rotation, sizeof(rotation), "  %-9s %.4f %.4f %.4f %.4f\n", "rotation",
                      static_cast<double>(node->localRotation.x), static_cast<double>(node->localRotation.y),
                      static_cast<double>(node->localRotation.z), static_cast<double>(node->localRotation.w));
        out += rotation;
        // The node has one uniform scale, which is printed three times to fill the vector line.
        AppendSampleLine(out, "scale", {node->localScale, node->localScale, node->localScale});
        // A plain node has no light or fog to take the colours: they are sampled as written.
        Vec3f colour;
        // A sampler result of 0 leaves the line out, so a time may print both colours, one or
        // none.
        if (KeyTrack_SampleVec3Linear(1, animation->data.colour, t, colour) != 0)
            AppendSampleLine(out, "colour", colour);
        if (KeyTrack_SampleVec3Linear(1, animation->data.colour2, t, colour) != 0)
            AppendSampleLine(out, "colour2", colour);
    }
    return 0;
}
