/*
 * Turns one stored kind record into a plain TreeKind that the spine code can read without touching
 * the description again. Each value is fetched by byte offset as an integer, a float or a flag.
 * The counts that bound fixed arrays are clamped here, while the other numbers pass through as
 * stored, so users must still cope with odd lengths, radii or indices.
 */
#include "worldgen/decor/TreeKind.h"

#include <algorithm>

namespace {

// The spine holds at most 12 points and the branch stack 128 branches: counts past those could
// never be honoured, so they are held to them.
constexpr int32_t kTreeKindMostChildren = 128;

} // namespace

TreeKind TreeKind::Decode(const TreeDescription& description, size_t index)
{
    using namespace treekind;
    const auto i = [&](size_t offset) { return description.KindInt(index, offset); };
    const auto f = [&](size_t offset) { return description.KindFloat(index, offset); };
    // Any non-zero integer counts as true, not just 1.
    const auto flag = [&](size_t offset) { return i(offset) != 0; };
    // randomState is not read from the record: it keeps its default of 0.5, the start of the
    // kind's own sequence.
    TreeKind k;
    k.generation = i(kGeneration);
    k.firstChild = i(kFirstChild);
    k.nextSibling = i(kNextSibling);
    k.planar = flag(kPlanar);
    k.leafCard = flag(kLeafCard);
    k.cardOnePoint = flag(kCardOnePoint);
    k.profile = flag(kProfile);
    k.lateDroop = flag(kLateDroop);
    k.growUp = flag(kGrowUp);
    k.cardUpright = flag(kCardUpright);
    k.skipProbability = f(kSkipProbability);
    k.swayGrowth = f(kSwayGrowth);
    k.outwardMin = f(kOutwardMin);
    k.outwardMax = f(kOutwardMax);
    k.cardPosition = f(kCardPosition);
    k.lengthVariation = f(kLengthVariation);
    k.azimuthOffset = f(kAzimuthOffset);
    k.ribbonEndWidth = f(kRibbonEndWidth);
    k.enabled = flag(kEnabled);
    k.lengthByPosition = flag(kLengthByPosition);
    k.deviationByPosition = flag(kDeviationByPosition);
    k.bendFirst = flag(kBendFirst);
    k.tip = flag(kTip);
    k.horizontal = flag(kHorizontal);
    k.radiusFromParent = flag(kRadiusFromParent);
    k.tube = flag(kTube);
    k.leavesUnbounded = flag(kLeavesUnbounded);
    // A negative count becomes 0 and 200 becomes 128.
    k.childrenPerParent = std::clamp(i(kChildrenPerParent), 0, kTreeKindMostChildren);
    k.tubeThreshold = f(kTubeThreshold);
    k.leafLower = f(kLeafLower);
    k.leafUpper = f(kLeafUpper);
    k.length = f(kLength);
    k.childLength = f(kChildLength);
    k.spanStart = f(kSpanStart);
    k.spanEnd = f(kSpanEnd);
    k.positionJitter = f(kPositionJitter);
    // The record stores the index of the last point, so the count is one more. Clamping comes
    // before the addition, which keeps a huge stored value from overflowing: 4 gives 5 points, 40
    // is held to 11 and gives 12, and -3 gives 1.
    k.points = std::clamp(i(kLastPoint), 0, static_cast<int32_t>(kMaxPoints) - 1) + 1;
    k.pointJitter = f(kPointJitter);
    k.droop = f(kDroop);
    k.spanDivisor = f(kSpanDivisor);
    k.angleJitter = f(kAngleJitter);
    k.baseRadius = f(kBaseRadius);
    k.startRadius = f(kStartRadius);
    k.endRadius = f(kEndRadius);
    k.radiusVariation = f(kRadiusVariation);
    k.bendA = f(kBendA);
    k.bendB = f(kBendB);
    k.deviationA = f(kDeviationA);
    k.deviationB = f(kDeviationB);
    k.tubeMaterial = i(kTubeMaterial);
    k.tubeRepeatU = f(kTubeRepeatU);
    k.tubeRepeatV = f(kTubeRepeatV);
    k.tubeColour = {f(kTubeColour), f(kTubeColour + 4), f(kTubeColour + 8)};
    k.tubeSideLimit = i(kTubeSideLimit);
    k.ribbonOrientation = flag(kRibbonOrientation);
    k.ribbonSteps = i(kRibbonSteps);
    k.ribbonRows = i(kRibbonRows);
    k.ribbonStart = f(kRibbonStart);
    k.ribbonEnd = f(kRibbonEnd);
    k.leafHalfWidth = f(kLeafHalfWidth);
    k.leafHalfHeight = f(kLeafHalfHeight);
    k.leafMaterial = i(kLeafMaterial);
    k.leafRepeatU = f(kLeafRepeatU);
    k.leafRepeatV = f(kLeafRepeatV);
    k.leafColour = {f(kLeafColour), f(kLeafColour + 4), f(kLeafColour + 8)};
    k.lengthOffset = f(kLengthOffset);
    // Fractions and radii are stored interleaved, 8 bytes a point: for p = 3 the fraction is at 24
    // and the radius at 28 from the table's start. The whole table is read, whatever k.points
    // says.
    for (size_t p = 0; p < kMaxPoints; ++p) {
        k.profileFraction[p] = f(kProfileTable + 8 * p);
        k.profileRadius[p] = f(kProfileTable + 8 * p + 4);
    }
    // TreeSpine::Reduce walks the droppable list up to this count, so it must not pass the array's
    // size.
    k.droppableCount = std::clamp(i(kDroppableCount), 0, static_cast<int32_t>(kMaxPoints));
    // The indices themselves are kept as stored; Reduce skips those that name no point of the
    // spine.
    for (size_t p = 0; p < kMaxPoints; ++p)
        k.droppable[p] = i(kDroppable + 4 * p);
    return k;
}
