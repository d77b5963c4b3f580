/*
 * Hands light and fog data down the tree and finds it again. A light object flagged to light its
 * subtree replaces the inherited light for everything below its node, both when SetLights goes
 * down and when FindLightData climbs.
 */
#include "engine/scene/Node_Z.h"

#include "engine/scene/ObjectDatas_Z.h"
#include "engine/scene/Object_Z.h"

namespace {

bool LightsItsSubtree(const Object_Z* object)
{
    return object != nullptr && object->type == static_cast<uint16_t>(ObjectType::Light) &&
           (object->flags & Object_Z::kFlagLightsSubtree) != 0;
}

} // namespace

void Node_Z::SetLights(BaseObject_Z* light, BaseObject_Z* fog, bool onlyWhereUnset)
{
    for (Node_Z* node = this; node != nullptr; node = node->nextSibling) {
        if (onlyWhereUnset) {
            if (node->lightData == nullptr)
                node->lightData = light;
            if (node->fogData == nullptr)
                node->fogData = fog;
        } else if ((node->flags & kKeepLightData) == 0) {
            node->lightData = light;
            node->fogData = fog;
        }
        if (node->firstChild == nullptr)
            continue;
        // Only the children get this light; the node itself keeps what was set above. They also
        // get the node's own fog, which may differ from the fog passed in.
        if (LightsItsSubtree(node->object))
            node->firstChild->SetLights(node->datas, node->fogData, onlyWhereUnset);
        else
            node->firstChild->SetLights(light, fog, onlyWhereUnset);
    }
}

BaseObject_Z* Node_Z::FindLightData()
{
    Node_Z* root = this;
    for (Node_Z* node = this; node != nullptr; node = node->parent) {
        if (LightsItsSubtree(node->object))
            return node->datas;
        // Trails one step behind the climb, so it holds the topmost node when the loop ends.
        root = node;
    }
    return root->lightData;
}

// Tests the light data set on each node, not its object, and goes depth first.
BaseObject_Z* Node_Z::FindOwnLightInTree()
{
    const auto* light = dynamic_cast<const ObjectDatas_Z*>(lightData);
    if (light != nullptr && (light->GetFlags() & Object_Z::kFlagLightsSubtree) != 0)
        return lightData;
    for (Node_Z* child = firstChild; child != nullptr; child = child->nextSibling)
        if (BaseObject_Z* found = child->FindOwnLightInTree())
            return found;
    return nullptr;
}

void Node_Z::SetLightMaskTree(int32_t light, bool lit, bool recurse)
{
    if (datas != nullptr && light >= 0 && light < 20) {
        const uint32_t bit = 1u << (ObjectDatas_Z::kFirstUnlitBit + static_cast<uint32_t>(light));
        // The bit means unlit, so it is cleared first and set again only when the light is off.
        // Light 3 uses bit kFirstUnlitBit + 3.
        datas->RemoveFlags(bit);
        if (!lit)
            datas->AddFlags(bit);
    }
    // Runs even when this node has no data, so descendants below an empty node are still reached.
    if (recurse)
        for (Node_Z* child = firstChild; child != nullptr; child = child->nextSibling)
            child->SetLightMaskTree(light, lit, true);
}
