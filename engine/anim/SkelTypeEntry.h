#pragma once

#include "engine/anim/BoneNode_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <cstdint>
#include <memory>

/// One skeleton type of the animation manager: every skeleton of one name shares it. The
/// reference bones are a copy of the first linked skeleton of that name in its rest pose, by
/// bone-name slot (null where it has no bone); they are the bind pose that players copy.
struct SkelTypeEntry {
    DynArray_Z<BoneNode_Z*, 8> referenceBones;
    std::unique_ptr<BoneBlock> referenceBlock;
    BoneNode_Z* referenceRoot = nullptr;
    NameKey_Z nameKey = 0;
    int32_t useCount = 0;

    bool HasReferences() const { return referenceBones.GetCount() != 0; }
};
