/*
 * Holds the platform-independent half of a rotating shape: its lists, their links and its fade.
 * Load stages the whole chunk in locals, LinkHandles resolves the material keys, and PostLink then
 * turns animation keys into slots in place. Draw issues no geometry; it only leaves an opacity in
 * the context for the derived class to use.
 */
#include "engine/geometry/RotShape_Z.h"

#include "engine/io/StoredArray.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/AnimNameTable.h"
#include "engine/scene/Node_Z.h"

#include <utility>

namespace {

Vec3f ReadRotShapeVector(ByteReader& r)
{
    const float x = r.ReadF32();
    const float y = r.ReadF32();
    return {x, y, r.ReadF32()};
}

} // namespace

RotShape_Z::RotShape_Z()
{
    type = static_cast<uint16_t>(ObjectType::RotShape);
}

bool RotShape_Z::Load(ByteReader& cursor)
{
    PointList readPoints;
    AttributeList readAttributes;
    DynArray_Z<uint32_t, 8> readWords;
    DynArray_Z<Vec3f, 8> readFrames;
    DynArray_Z<RotShapePair, 8> readPairs;
    HandleList readMaterials;
    const char* what = "rotating-shape points";
    bool ok = ReadPointLists(cursor, readPoints, readAttributes);
    if (ok) {
        what = "rotating-shape point words";
        ok = ReadStreamArray(cursor, readWords, 4, [](ByteReader& r) { return r.ReadU32(); });
    }
    // Animated shapes store a second block of words, animation keys, that replaces the first.
    if (ok && (flags & kFlagAnimated) != 0) {
        // The second block has no count of its own: it reuses the first one's, which must
        // therefore fit again in the bytes left.
        ok = readWords.GetCount() <= cursor.Remaining() / 4;
        for (uint32_t i = 0; ok && i < readWords.GetCount(); ++i)
            readWords[i] = cursor.ReadU32();
    }
    if (ok) {
        what = "rotating-shape frames";
        ok = ReadStreamArray(cursor, readFrames, 12, ReadRotShapeVector) &&
             ReadStreamArray(cursor, readPairs, 8, [](ByteReader& r) {
                 RotShapePair pair;
                 pair.words[0] = r.ReadU32();
                 pair.words[1] = r.ReadU32();
                 return pair;
             });
    }
    if (ok) {
        what = "rotating-shape materials";
        ok = ReadStoredWords(cursor, readMaterials);
    }
    // These reads run even after an earlier failure; they land in locals that the test below
    // discards.
    const float readNearFade = cursor.ReadF32();
    const uint16_t readVariant = cursor.ReadU16();
    if (!ok || cursor.Failed()) {
        LogReadFailure(what, cursor);
        return false;
    }
    // Nothing can fail from here on, so the members change together or not at all.
    points = std::move(readPoints);
    attributes = std::move(readAttributes);
    pointWords = std::move(readWords);
    frames = std::move(readFrames);
    pairs = std::move(readPairs);
    materials = std::move(readMaterials);
    nearFade = readNearFade;
    spriteVariant = readVariant;
    return true;
}

void RotShape_Z::LinkHandles()
{
    Object_Z::LinkHandles();
    LinkHandleList(materials);
}

void RotShape_Z::PostLink()
{
    if ((flags & kFlagAnimated) == 0)
        return;
    for (uint32_t& word : pointWords) {
        // With no slot table, each word becomes -1, stored as 0xFFFFFFFF. The key is overwritten,
        // so a second run would look slots up as if they were keys.
        const int32_t slot = gData.animSlotNames != nullptr ? gData.animSlotNames->Find(word) : -1;
        word = static_cast<uint32_t>(slot);
    }
}

void RotShape_Z::Minimize()
{
    Points_Z::Minimize();
    pointWords.Realloc(0);
    frames.Realloc(0);
    pairs.Realloc(0);
    materials.Realloc(0);
    nearFade = 0.0f;
    spriteVariant = 0;
}

bool RotShape_Z::Mark()
{
    // When the base returns false the materials are not marked.
    if (!Points_Z::Mark())
        return false;
    MarkHandleList(materials);
    return true;
}

void RotShape_Z::Draw(DrawContext& context, ObjectDatas_Z*)
{
    const Node_Z* node = context.currentNode;
    if (node == nullptr || node->worldMatrix == nullptr)
        return;
    const float opacity = node->extraFactors[3];
    // This early return leaves drawAlpha as the caller set it; it does not reset it to 1.
    if (nearFade == 0.0f && fadeDistance == 0.0f && opacity >= 1.0f)
        return;
    // A fully transparent node needs no distance, so the fade computation is skipped.
    if (opacity == 0.0f) {
        context.drawAlpha = 0.0f;
        return;
    }
    const Vec3f camera(context.cameraPosition.x, context.cameraPosition.y, context.cameraPosition.z);
    const float distance = (node->GetWorldMatrix().Translation() - camera).Length();
    context.drawAlpha = DistanceFade(fadeDistance, nearFade, 0.0f, context.lodFactor, node->worldScale, distance, opacity);
}
