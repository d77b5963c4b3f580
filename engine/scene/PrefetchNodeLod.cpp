/*
 * Asks a node's object and datas for a level of detail through a throwaway DrawContext, so the
 * caller's draw alpha and current node stay untouched.
 */
#include "engine/scene/PrefetchNodeLod.h"

#include "engine/render/DrawContext.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/Object_Z.h"

bool PrefetchNodeLod(const Float4& cameraPosition, Node_Z& node, const DrawContext& caller)
{
    if (node.object == nullptr)
        return false;
    DrawContext context;
    context.cameraPosition = cameraPosition;
    context.minLodLevel = caller.minLodLevel;
    context.maxLodLevel = caller.maxLodLevel;
    context.drawDistance = caller.drawDistance;
    context.lodFarDistance = caller.lodFarDistance;
    context.lodFactor = caller.lodFactor;
    context.lodLevel = caller.lodLevel;
    context.lightWeight = 1.0f;
    context.drawAlpha = 1.0f;
    context.currentNode = &node;
    // Both stay -1 when the object makes no level choice, as with Object_Z's own ComputeDrawFade,
    // and QueryA then receives them like that.
    int32_t level = -1;
    float second = -1.0f;
    const float distance = node.object->ComputeDrawFade(context, node.datas, level, second);
    if (node.datas == nullptr)
        return true;
    return node.datas->QueryA(node.object, context.lodLevel, level, second, distance) != -1;
}
