/*
 * Grows one tree from its description and writes the branches as mesh geometry into the pool. Run
 * draws the colour factors, puts the trunk on a stack and then expands the most recent branch
 * until the stack is empty. Each expansion places the children on the full spine, reduces and
 * writes the branch, and then builds the children from the reduced spine and pushes them. All
 * randomness comes from one generator whose state is swapped per kind, so the order of the draws
 * is part of the result.
 */
#include "worldgen/decor/GenerateTree.h"

#include "engine/kernel/Log_Z.h"
#include "engine/maths/ColorPack.h"
#include "worldgen/decor/TreeDescription.h"
#include "worldgen/decor/TreeGeometry.h"
#include "worldgen/decor/TreeKind.h"
#include "worldgen/decor/TreeSpine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Generation numbers also index the array of kinds, so a branch must pass this limit before Expand
// uses its number.
constexpr uint32_t kTreeMostGeneration = 9;
constexpr float kTreeTrunkAzimuth = 100.0f;
constexpr float kTreeChildTurn = 6.282f;
constexpr float kTreeLengthByPositionBase = 1.1f;
constexpr float kTreeParentRadiusShare = 0.7f;

// A branch waiting on the stack, its spine already built and its colours packed, so expanding it
// needs no more than this and its kind.
struct GeneratedBranch {
    int32_t kind = 0;
    TreeSpine spine;
    uint32_t tubeColour = 0;
    uint32_t leafColour = 0;
};

/// A kept child slot of the first pass, waiting for the second.
struct ChildSlot {
    int32_t kind;
    float f;
    float azimuth;
    Vec3f reference;
    Vec3f start;        ///< the full spine's values at f, kept when the reduced spine has none there
    float radius;
    float sway;
};

/// The generation of one tree: the decoded kinds, the random sequence and the branch stack.
class TreeGeneration {
public:
    // Every kind is decoded up front. The name is measured with a bound because its bytes need not
    // contain a terminator.
    TreeGeneration(const TreeDescription& d, TreeGenParams& p, std::vector<std::unique_ptr<DecorMeshGroup>>& pool)
        : description(d), params(p), writer(p, pool)
    {
        for (size_t i = 0; i < TreeDescription::kMaxKinds; ++i)
            kinds[i] = TreeKind::Decode(d, i);
        size_t length = 0;
        while (length < TreeDescription::kNameBytes - 1 && d.Name()[length] != '\0')
            ++length;
        name.assign(d.Name(), length);
    }

    TreeGenReport Run();

private:
    /// Logs text followed by the tree's name and keeps it as the generation's message.
    void Say(const char* text);
    void StartTrunk();
    /// Colours and spine of a branch of kind k.
    GeneratedBranch MakeBranch(int32_t k, const Vec3f& start, const Vec3f& d, float L, float swayBase, float scale);
    /// The active child kinds of generation record g at u: its first child kind and the siblings.
    int32_t ActiveChildKinds(const TreeKind& record, int32_t* out) const;
    void Expand(GeneratedBranch& branch);
    void FirstPass(const GeneratedBranch& parent, int32_t c, std::vector<ChildSlot>& slots);
    void SecondPass(const GeneratedBranch& parent, int32_t c, const std::vector<ChildSlot>& slots);
    void Push(GeneratedBranch&& branch);

    const TreeDescription& description;
    // Not just input: Run writes the colour factors into it.
    TreeGenParams& params;
    TreeGeometryWriter writer;
    // Changed during generation, since each kind keeps the random state it will resume from.
    TreeKind kinds[TreeDescription::kMaxKinds];
    TreeRandom random;
    std::vector<GeneratedBranch> stack;
    std::string name;
    int32_t sides = 0;
    TreeGenReport report;
};

void TreeGeneration::Say(const char* text)
{
    report.message = text + name;
    if (params.logMessages)
        LogF(kLogChannel, 0, "%s", report.message.c_str());
}

GeneratedBranch TreeGeneration::MakeBranch(int32_t k, const Vec3f& start, const Vec3f& d, float L, float swayBase, float scale)
{
    const TreeKind& kind = kinds[k];
    GeneratedBranch branch;
    branch.kind = k;
    // Build takes the shared generator, so where this call stands among the other draws matters.
    branch.spine.Build(kind, start, d, L, swayBase, scale, params.planeNormal, random);
    const float* c = params.colourFactors;
    branch.tubeColour = PackColorARGB(kind.tubeColour.x * c[0], kind.tubeColour.y * c[1], kind.tubeColour.z * c[2], 1.0f);
    branch.leafColour = PackColorARGB(kind.leafColour.x * c[3], kind.leafColour.y * c[4], kind.leafColour.z * c[5], 1.0f);
    return branch;
}

void TreeGeneration::Push(GeneratedBranch&& branch)
{
    // The count deliberately runs past the limit: the first surplus branch raises it to the limit
    // plus one, which logs once and which Expand and SecondPass recognise as the sign to stop. Run
    // cuts it back for the report.
    if (report.branches >= kTreeMostBranches) {
        if (report.branches++ == kTreeMostBranches && params.logMessages)
            LogF(kLogChannel, 0, ">? GenerateTree: %s makes more than %u branches, the rest are left out", name.c_str(),
                 kTreeMostBranches);
        return;
    }
    // A branch the full stack drops still counts towards the limit, which thereby bounds the work of
    // a description whose kinds ask for more children than any tree holds.
    ++report.branches;
    if (stack.size() >= kTreeStackBranches)
        return;
    stack.push_back(std::move(branch));
}

void TreeGeneration::StartTrunk()
{
    const TreeKind& trunk = kinds[0];
    // The cast makes a negative generation fail the test too. This only reports; Run stops when it
    // takes the trunk off the stack.
    if (static_cast<uint32_t>(trunk.generation) >= kTreeMostGeneration)
        Say("GenerateTree:InfoBranches[0].Generation>TREE_MAX_GENERATION: ");
    random.state = params.seed;
    const float azimuth = random.Draw() * kTreeTrunkAzimuth;
    const Vec3f d = TreeDeviate(params.direction, azimuth, trunk.deviationA, trunk.deviationB, random);
    // Variation lengthens the trunk, whereas SecondPass shortens children by theirs.
    const float L = (1.0f + random.Draw() * trunk.lengthVariation) * trunk.length * params.scale;
    // The start moves back along the trunk's direction by a share of its length: a length of 10
    // and a sink of 0.1 start it 1 unit behind the position.
    const Vec3f start = params.position - d * (L * description.Sink());
    Push(MakeBranch(0, start, d, L, 0.0f, 1.0f));
}

// Needs room for kMaxKinds entries in out, which the step limit also makes the most it can write.
int32_t TreeGeneration::ActiveChildKinds(const TreeKind& record, int32_t* out) const
{
    int32_t count = 0;
    int32_t c = record.firstChild;
    // A chain that loops or leaves the nine records ends there.
    for (size_t step = 0; step < TreeDescription::kMaxKinds && c >= 0 && c < static_cast<int32_t>(TreeDescription::kMaxKinds); ++step) {
        if (kinds[c].ActiveAt(params.lod))
            out[count++] = c;
        c = kinds[c].nextSibling;
    }
    return count;
}

void TreeGeneration::FirstPass(const GeneratedBranch& parent, int32_t c, std::vector<ChildSlot>& slots)
{
    TreeKind& kind = kinds[c];
    // Each kind resumes its own sequence and stores where it ended, so the number of draws one
    // kind makes does not shift the others.
    random.state = kind.randomState;
    const float offset = random.Draw() * kind.azimuthOffset;
    const int32_t n = kind.childrenPerParent;
    // Children stand in rows that each go about once around the parent. With 12 children, a
    // divisor of 3 and a span from 0.2 to 0.8, rows are 0.2 apart and hold 4 children a quarter
    // turn apart; child 5 is in row 1, at 0.4 before jitter.
    const float span = (kind.spanEnd - kind.spanStart) / kind.spanDivisor;
    const float step = kTreeChildTurn * kind.spanDivisor / static_cast<float>(n);
    for (int32_t i = n - 1; i >= 0; --i) {
        // A skipped child uses one draw, a kept one three.
        if (random.Draw() < kind.skipProbability)
            continue;
        const float r1 = random.Draw();
        const float r2 = random.Draw();
        const float row = std::floor(static_cast<float>(i) * kind.spanDivisor / static_cast<float>(n));
        ChildSlot slot{c, kind.spanStart + (row + r1 * kind.positionJitter) * span,
                       (static_cast<float>(i) + r2 * kind.angleJitter) * step + offset, {0.0f, 1.0f, 0.0f},
                       parent.spine.position[0], 0.0f, 0.0f};
        // Kinds that grow up deviate from the vertical; the others from the parent's direction at
        // their position.
        if (!kind.growUp) {
            slot.reference = parent.spine.direction;
            parent.spine.DirectionAt(slot.f, slot.reference);
        }
        parent.spine.At(slot.f, slot.start, slot.radius, slot.sway);
        slots.push_back(slot);
    }
    kind.randomState = random.Draw();
}

void TreeGeneration::SecondPass(const GeneratedBranch& parent, int32_t c, const std::vector<ChildSlot>& slots)
{
    TreeKind& kind = kinds[c];
    random.state = kind.randomState;
    // The slot is copied because the call to At below overwrites its values; the first pass's stay
    // where the reduced spine has none.
    for (ChildSlot slot : slots) {
        if (report.branches > kTreeMostBranches)
            break;
        // The list holds the slots of every active kind of this parent.
        if (slot.kind != c)
            continue;
        // Deviation shrinks towards the parent's tip: at f = 0.75 a quarter of it is left.
        const float m = kind.deviationByPosition ? 1.0f - slot.f : 1.0f;
        const Vec3f d = TreeDeviate(slot.reference, slot.azimuth, kind.deviationA * m, kind.deviationB * m, random);
        // Start, radius and sway come from the parent's spine as drawn (reduced and tipped).
        parent.spine.At(slot.f, slot.start, slot.radius, slot.sway);
        // Moves the start horizontally away from the parent by a random distance between the two
        // bounds. The draw is made only for kinds with a positive maximum.
        if (kind.outwardMax > 0.0f) {
            const float r = random.Draw();
            const Vec3f outward = TreeNormalised({d.x, 0.0f, d.z});
            slot.start += outward * (kind.outwardMin + r * (kind.outwardMax - kind.outwardMin));
        }
        float L = kind.childLength * parent.spine.length;
        // Children get shorter towards the tip: without an offset the factor is 1.0 at f = 0.1 and
        // 0.2 at f = 0.9.
        if (kind.lengthByPosition)
            L *= (kind.lengthOffset > 0.0f ? kind.lengthOffset + kTreeLengthByPositionBase : kTreeLengthByPositionBase) - slot.f;
        const float base = L * kind.startRadius;
        // Scales the start radius to 0.7 of the parent's at this point: with a base of 0.2 and a
        // parent radius of 0.2 the scale is 0.7. A base of 0 keeps scale 1, avoiding a division by
        // zero.
        const float scale = kind.radiusFromParent && base != 0.0f ? kTreeParentRadiusShare * slot.radius / base : 1.0f;
        const float grown = (1.0f - random.Draw() * kind.lengthVariation) * L;
        Push(MakeBranch(c, slot.start, d, grown, slot.sway, scale));
    }
    kind.randomState = random.Draw();
}

void TreeGeneration::Expand(GeneratedBranch& branch)
{
    const TreeKind& kind = kinds[branch.kind];
    // The record found by generation number, not by the branch's own kind, decides the child
    // kinds, the reduction and the side limit.
    const TreeKind& record = kinds[kind.generation];
    const float u = params.lod;
    int32_t active[TreeDescription::kMaxKinds];
    int32_t activeCount = 0;
    // Past the branch limit (and its one log line) no branch grows children any more: a hostile
    // description would otherwise have each of thousands of branches place a thousand children only to
    // drop them.
    if ((record.leafUpper == 1.0f || record.leafUpper <= u) && report.branches <= kTreeMostBranches)
        activeCount = ActiveChildKinds(record, active);
    std::vector<ChildSlot> slots;
    // All kinds are placed before Reduce changes the spine, so positions and directions come from
    // its full shape. The second pass must follow AddTip, so that children attach to what was
    // drawn.
    for (int32_t a = 0; a < activeCount; ++a)
        FirstPass(branch, active[a], slots);
    branch.spine.Reduce(record, u);
    branch.spine.AddTip(kind);
    writer.AppendBranch(branch.spine, kind, std::min(sides, record.tubeSideLimit), branch.tubeColour, branch.leafColour, u);
    for (int32_t a = 0; a < activeCount; ++a)
        SecondPass(branch, active[a], slots);
}

TreeGenReport TreeGeneration::Run()
{
    random.seed = params.seed;
    // The colours are drawn from a fixed start state; StartTrunk then restarts the sequence from
    // the seed. They must be ready before it, as MakeBranch reads them.
    random.state = 0.5f;
    for (int k = 0; k < 6; ++k)
        params.colourFactors[k] = (1.0f - random.Draw() * description.Variation(k)) * params.brightness;
    sides = TreeTubeSides(params.lod, params.maxSides);
    stack.reserve(kTreeStackBranches);
    StartTrunk();
    while (!stack.empty()) {
        // Moved out before expanding, because Expand pushes children onto the same stack.
        GeneratedBranch branch = std::move(stack.back());
        stack.pop_back();
        if (static_cast<uint32_t>(kinds[branch.kind].generation) >= kTreeMostGeneration) {
            Say("CurrentNoBranche>=TREE_MAX_GENERATION: ");
            report.stopped = true;
            break;
        }
        Expand(branch);
    }
    report.branches = std::min(report.branches, kTreeMostBranches);
    return report;
}

} // namespace

int32_t TreeTubeSides(float u, int32_t maxSides)
{
    // Written as a negation so that a NaN also gives 3 sides.
    if (!(u >= 0.6f))
        return 3;
    // The factor is about 1 / (1 - 0.6), so sides grow from 3 at 0.6 to maxSides at 1: with a
    // maximum of 8, 0.8 gives 3 + 2 = 5. The clamp keeps 3 sides for a smaller maximum and bounds
    // the value before it becomes an integer.
    const float grown = std::clamp(2.5000002f * static_cast<float>(maxSides - 3) * (u - 0.6f), 0.0f, 4096.0f);
    return 3 + static_cast<int32_t>(std::trunc(grown));
}

TreeGenReport GenerateTree(const TreeDescription& description, TreeGenParams& params,
                           std::vector<std::unique_ptr<DecorMeshGroup>>& pool)
{
    TreeGeneration generation(description, params, pool);
    return generation.Run();
}
