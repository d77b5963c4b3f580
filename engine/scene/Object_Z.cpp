/*
 * Loads, links, copies and fades the placeable scene objects. ReadKey leaves a stored name key in
 * datas and LinkHandles later turns it into a handle, so datas resolves only after both have run
 * in that order. ComputeDrawFade measures the camera distance for the context's current node and
 * passes it to DistanceFade, whose result becomes the context's draw alpha.
 */
#include "engine/scene/Object_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/Node_Z.h"

#include <algorithm>
#include <cstring>

namespace {

// Objects fade out over this many units past their fade distance.
constexpr float kFadeOutUnits = 20.0f;
constexpr float kFadeOutScale = 1.0f / kFadeOutUnits;

} // namespace

bool Object_Z::ReadKey(ByteReader& cursor)
{
    // Everything is read into locals first so that a short key part leaves the object as it was.
    const uint32_t key = cursor.ReadU32();
    const uint32_t dataKey = cursor.ReadU32();
    float readBounds[4];
    for (float& value : readBounds)
        value = cursor.ReadF32();
    float readBlock[16];
    for (float& value : readBlock)
        value = cursor.ReadF32();
    const float readFade = cursor.ReadF32();
    const uint32_t readFlags = cursor.ReadU32();
    const uint16_t readType = cursor.ReadU16();
    // One test covers all the reads above: 4 + 4 + 16 + 64 + 4 + 4 + 2 bytes, the 98 of kKeyBytes.
    if (cursor.Failed()) {
        LogReadFailure("object key part", cursor);
        return false;
    }
    SetNameKey(key);
    datas = Handle_Z(dataKey);
    std::copy(std::begin(readBounds), std::end(readBounds), bounds);
    std::copy(std::begin(readBlock), std::end(readBlock), transformBlock);
    fadeDistance = readFade;
    flags = readFlags;
    type = readType;
    return true;
}

void Object_Z::LinkHandles()
{
    // Until this runs the word is a name key; a second run would look up a handle as if it were a
    // key.
    uint32_t word = datas.Value();
    if (const ClassManager_Z* classes = gData.classManager)
        classes->KeyToHandle(word);
    else
        word = 0;
    datas = Handle_Z(word);
}

void Object_Z::Reset()
{
    fadeDistance = 0.0f;
}

bool Object_Z::Mark()
{
    if (!BaseObject_Z::Mark())
        return false;
    if (BaseObject_Z* data = datas.Get())
        data->Mark();
    return true;
}

void Object_Z::CopyTo(Handle_Z target) const
{
    // The name key is not copied, so the target keeps its own. Copying onto itself is skipped
    // because memcpy must not get overlapping ranges.
    auto* object = dynamic_cast<Object_Z*>(target.Get());
    if (!object || object == this)
        return;
    std::memcpy(object->bounds, bounds, sizeof(bounds));
    std::memcpy(object->transformBlock, transformBlock, sizeof(transformBlock));
    object->fadeDistance = fadeDistance;
    object->flags = flags;
    object->type = type;
    object->datas = datas;
}

float Object_Z::DistanceFade(float a, float b, float c, float l, float e, float h, float m)
{
    if (c != 0.0f && h > c * l)
        return 0.0f;
    float r = 1.0f;
    if (a != 0.0f) {
        const float o = e * l * a;
        if (h > o) {
            // With a = 100 and e = l = 1, h = 110 leaves 20 - 10 = 10, which scales to 0.5.
            r = kFadeOutUnits - (h - o);
            if (r <= 0.0f)
                return r;
            r *= kFadeOutScale;
            if (r < 1.0f)
                return r * m;
            r = 1.0f;
        }
    }
    if (b != 0.0f) {
        // Reached only when no fade-out applied. With fadeIn = 10, h = 5 gives 0.5 cubed, so 0.125
        // of m.
        const float fadeIn = e * l * b;
        if (h < fadeIn) {
            const float ratio = h / fadeIn;
            return m * std::clamp(ratio * ratio * ratio, 0.0f, 1.0f);
        }
    }
    return m * r;
}

void Object_Z::Draw(DrawContext&, ObjectDatas_Z*)
{
}

void Object_Z::DrawShadowVolume(DrawContext&, ObjectDatas_Z*)
{
}

float Object_Z::ComputeDrawFade(DrawContext& context, ObjectDatas_Z*, int32_t&, float&)
{
    const Node_Z* node = context.currentNode;
    if (node == nullptr || node->worldMatrix == nullptr)
        return 0.0f;
    const Vec3f camera(context.cameraPosition.x, context.cameraPosition.y, context.cameraPosition.z);
    const float distance = (node->GetWorldMatrix().Translation() - camera).Length();
    const float fadeFactor = node->extraFactors[3];
    // Nothing can fade here, so drawAlpha keeps the value the caller gave it.
    if (fadeDistance == 0.0f && fadeFactor >= 1.0f)
        return distance;
    if (fadeFactor == 0.0f)
        context.drawAlpha = 0.0f;
    else
        context.drawAlpha = DistanceFade(fadeDistance, 0.0f, 0.0f, context.lodFactor, node->worldScale, distance, fadeFactor);
    return distance;
}
