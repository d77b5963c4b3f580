#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/decor/TreeDescription.h"

#include <cstdint>

/// One branch kind of a tree description, decoded from its stored record for a generation, with
/// the kind's own random state (reset to 0.5 when a generation starts). Counts are kept inside
/// what the generator can hold: at most 12 spine points, 128 children per parent, 12 droppable
/// points. Plain data; any thread.
struct TreeKind {
    int32_t generation = 0;
    int32_t firstChild = -1;
    int32_t nextSibling = -1;
    bool planar = false;
    bool leafCard = false;
    bool cardOnePoint = false;
    bool profile = false;
    bool lateDroop = false;
    bool growUp = false;
    bool cardUpright = false;
    float randomState = 0.5f;
    float skipProbability = 0.0f;
    float swayGrowth = 0.0f;
    float outwardMin = 0.0f;
    float outwardMax = 0.0f;
    float cardPosition = 0.0f;
    float lengthVariation = 0.0f;
    float azimuthOffset = 0.0f;
    float ribbonEndWidth = 0.0f;
    bool enabled = false;
    bool lengthByPosition = false;
    bool deviationByPosition = false;
    bool bendFirst = false;
    bool tip = false;
    bool horizontal = false;
    bool radiusFromParent = false;
    bool tube = false;
    bool leavesUnbounded = false;
    int32_t childrenPerParent = 0;
    float tubeThreshold = 0.0f;
    float leafLower = 0.0f;
    float leafUpper = 0.0f;
    float length = 0.0f;
    float childLength = 0.0f;
    float spanStart = 0.0f;
    float spanEnd = 0.0f;
    float positionJitter = 0.0f;
    int32_t points = 1;             ///< spine points, 1 to 12
    float pointJitter = 0.0f;
    float droop = 0.0f;
    float spanDivisor = 0.0f;
    float angleJitter = 0.0f;
    float baseRadius = 0.0f;
    float startRadius = 0.0f;
    float endRadius = 0.0f;
    float radiusVariation = 0.0f;
    float bendA = 0.0f;
    float bendB = 0.0f;
    float deviationA = 0.0f;
    float deviationB = 0.0f;
    int32_t tubeMaterial = 0;       ///< 1-based group of the pool, 0 none
    float tubeRepeatU = 0.0f;
    float tubeRepeatV = 0.0f;
    Vec3f tubeColour;
    int32_t tubeSideLimit = 0;
    bool ribbonOrientation = false;
    int32_t ribbonSteps = 0;
    int32_t ribbonRows = 0;
    float ribbonStart = 0.0f;
    float ribbonEnd = 0.0f;
    float leafHalfWidth = 0.0f;
    float leafHalfHeight = 0.0f;
    int32_t leafMaterial = 0;       ///< 1-based group of the pool, 0 none
    float leafRepeatU = 0.0f;
    float leafRepeatV = 0.0f;
    Vec3f leafColour;
    float lengthOffset = 0.0f;
    float profileFraction[treekind::kMaxPoints] = {};
    float profileRadius[treekind::kMaxPoints] = {};
    int32_t droppableCount = 0;
    int32_t droppable[treekind::kMaxPoints] = {};

    /// Record index of the description as stored.
    static TreeKind Decode(const TreeDescription& description, size_t index);

    /// Whether the leaves show at level of detail u: above the lower threshold and either
    /// unbounded or, with an upper threshold other than 1, at or below it.
    bool LeavesVisible(float u) const
    {
        return u > leafLower && (leavesUnbounded || (leafUpper != 1.0f && u <= leafUpper));
    }
    bool TubeVisible(float u) const { return tube && u > tubeThreshold; }
    /// Enabled and showing its tube or its leaves at u.
    bool ActiveAt(float u) const { return enabled && (TubeVisible(u) || LeavesVisible(u)); }
};
