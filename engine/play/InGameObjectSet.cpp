/*
 * Builds and drives a small preview scene whose objects are known only by handle. Load makes the
 * draw manipulator, the root and the clone, and has to succeed in making the root before AddOmni
 * can hang lights on it; Show then switches the whole set on or off. Each call resolves its
 * handles anew and passes over what is gone, so a partly built set can still be shown, released or
 * marked.
 */
#include "engine/play/InGameObjectSet.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/anim/AnimPlayerLink.h"
#include "engine/agents/AnimatedAgent_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/play/InGameObjects_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Light_Z.h"
#include "engine/world/Omni_Z.h"

#include <cmath>

namespace {

// Node flag of a set's root, so the preview knows its own tree.
constexpr uint32_t kSetRootFlag = 0x80;
// Omni light flags: placed by the preview, not lit by the world's light passes.
constexpr uint32_t kSetOmniFlag = 0x400000;
constexpr uint32_t kSetOmniObjectSet = 0x8000000;
// Together these bits make 0x47000000, which shares none with the two that are set, so the order
// of setting and clearing does not matter.
constexpr uint32_t kSetOmniObjectCleared = 0x1000000 | 0x2000000 | 0x4000000 | 0x40000000;

// Null for an empty handle as well as for an object of another type; this is why the methods below
// test the result and not the handle.
template <class T>
T* SetObjectOf(Handle_Z handle)
{
    return dynamic_cast<T*>(handle.Get());
}

Handle_Z NewSetObject(const char* className)
{
    ClassManager_Z* classes = gData.classManager;
    return classes ? classes->NewObjectAutoName(className) : Handle_Z();
}

// Shared by the three setters. The value travels as an untyped pointer because the writers are
// plain function pointers; it is used only during the call, so the address of a parameter will do.
// Without a clone nothing happens.
void UpdateCloneNode(InGameObjectSet& set, void (*write)(Node_Z&, const void*), const void* value)
{
    if (Node_Z* node = SetObjectOf<Node_Z>(set.clone)) {
        write(*node, value);
        node->Invalidate();
        node->Update();
    }
}

} // namespace

bool InGameObjectSet::Load(const Description& description, InGameObjectSet& set)
{
    ClassManager_Z* classes = gData.classManager;
    if (!classes)
        return false;
    // A missing draw manipulator does not stop the load: the tree is built all the same, and each
    // later use of draw is guarded.
    set.draw = NewSetObject("InGameObjects_Z");
    auto* draw = SetObjectOf<InGameObjects_Z>(set.draw);
    if (draw) {
        for (int i = 0; i < 4; ++i)
            draw->rect[i] = description.drawRect[i];
        for (int i = 0; i < 3; ++i)
            draw->scales[i] = description.drawScales[i];
    }
    set.root = NewSetObject("Node_Z");
    Node_Z* root = SetObjectOf<Node_Z>(set.root);
    if (!root)
        return false;
    // SetRoot puts the root back to the origin with no rotation and scale 1, so it comes before
    // anything is placed under it.
    if (draw)
        draw->SetRoot(set.root);
    root->flags |= kSetRootFlag;

    if (description.objectName.empty())
        return false;
    const auto* source = SetObjectOf<Node_Z>(classes->FindObjectByName(NameKeyOf(description.objectName.c_str())));
    if (!source)
        return false;
    // The copy is what gets moved, scaled and animated; the loaded object keeps its own transform.
    const_cast<Node_Z*>(source)->Clone(set.clone, true, false);
    Node_Z* clone = SetObjectOf<Node_Z>(set.clone);
    if (!clone)
        return false;
    clone->SetLocalPosition(description.position);
    clone->SetLocalRotation(description.rotation);
    clone->SetLocalScale(description.scale);

    if (description.wantsAgent) {
        if (ABC_ScriptManager* scripts = ABC_ScriptManager::Instance())
            scripts->NewAgentByClassName("AnimatedAgent_Z", nullptr, set.agent);
        if (auto* animated = SetObjectOf<AnimatedAgent_Z>(set.agent)) {
            // The agent drives the clone, so the clone must exist before this block runs.
            animated->SetNode(set.clone);
            if (auto* player = SetObjectOf<AnimPlayerLink>(animated->GetPlayer()))
                player->SetGroup(0);
        }
    }
    for (float& factor : clone->extraFactors)
        factor = 1.0f;
    Node_Z::AttachTo(set.clone, *root, false);
    root->Update();
    // Collecting walks the tree under the root, so it must follow the attachment or the clone
    // would be missing from the draw list. Nodes attached later need another collection to be
    // drawn.
    if (draw)
        draw->CollectObjects();
    return true;
}

void InGameObjectSet::AddLight(const LightDescription& description, InGameObjectSet& set)
{
    if (set.light)
        return;
    set.light = NewSetObject("Light_Z");
    set.lightNode = NewSetObject("Node_Z");
    auto* light = SetObjectOf<Light_Z>(set.light);
    Node_Z* node = SetObjectOf<Node_Z>(set.lightNode);
    if (!light || !node) {
        // Both handles are emptied if either object could not be made. The test at the top looks
        // at light alone, so leaving it set would block every later try.
        set.light = Handle_Z();
        set.lightNode = Handle_Z();
        return;
    }
    Vec3f direction = description.direction;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // Brings the direction to unit length: (0, -2, 0) has length 2 and becomes (0, -1, 0). A zero
    // vector is left as it is instead of being divided by zero.
    if (length > 0.0f)
        direction = direction * (1.0f / length);
    light->direction = direction;
    light->colour[0] = description.colourA.x;
    light->colour[1] = description.colourA.y;
    light->colour[2] = description.colourA.z;
    light->position = description.position;
    node->SetObject(light);
    node->Update();
    ++set.lightCount;
}

bool InGameObjectSet::AddOmni(const LightDescription& description, InGameObjectSet& set)
{
    Node_Z* root = SetObjectOf<Node_Z>(set.root);
    // omniCount is also the next free slot, so this bound keeps the write to omniNodes inside the
    // array.
    if (set.omniCount >= kMaxOmnis || !root)
        return false;
    const Handle_Z omniHandle = NewSetObject("Omni_Z");
    const Handle_Z nodeHandle = NewSetObject("Node_Z");
    auto* omni = SetObjectOf<Omni_Z>(omniHandle);
    Node_Z* node = SetObjectOf<Node_Z>(nodeHandle);
    if (!omni || !node)
        return false;
    omni->flags |= kSetOmniFlag | kSetOmniObjectSet;
    omni->flags &= ~kSetOmniObjectCleared;
    omni->SetRange(description.omniFar);
    omni->colour[0] = description.colourA.x;
    omni->colour[1] = description.colourA.y;
    omni->colour[2] = description.colourA.z;
    Node_Z::AttachTo(nodeHandle, *root, false);
    node->SetObject(omni);
    node->SetLocalPosition(description.position);
    node->Invalidate();
    node->Update();
    // Counted only after everything has succeeded, so the slots fill from 0 without gaps.
    set.omniNodes[set.omniCount++] = nodeHandle;
    // SetHandles replaces all of its handles at once, so the three slots are passed each time,
    // empty ones included, and the environment material is emptied too.
    if (auto* draw = SetObjectOf<InGameObjects_Z>(set.draw))
        draw->SetHandles(Handle_Z(), set.omniNodes[0], set.omniNodes[1], set.omniNodes[2]);
    return true;
}

void InGameObjectSet::Show(InGameObjectSet& set, bool on)
{
    auto* draw = SetObjectOf<InGameObjects_Z>(set.draw);
    Node_Z* root = SetObjectOf<Node_Z>(set.root);
    auto* agent = SetObjectOf<ABC_Agent>(set.agent);
    if (on) {
        if (draw)
            draw->Activate(kDrawGroup);
        if (root) {
            // The root is made visible before it is linked into the grids; switching off hides it
            // before unlinking.
            root->flags &= ~Node_Z::kHidden;
            root->LinkSeads(true);
        }
        if (agent)
            agent->WakeUp();
        return;
    }
    if (draw)
        draw->Deactivate();
    if (root) {
        root->flags |= Node_Z::kHidden;
        root->UnlinkSeads();
    }
    if (agent)
        agent->Sleep();
}

// Stops drawing and playing but keeps the handles, so the set still refers to its objects
// afterwards.
void InGameObjectSet::Release(InGameObjectSet& set)
{
    if (auto* draw = SetObjectOf<InGameObjects_Z>(set.draw))
        draw->Deactivate();
    if (auto* animated = SetObjectOf<AnimatedAgent_Z>(set.agent)) {
        if (auto* player = SetObjectOf<AnimPlayerLink>(animated->GetPlayer()))
            player->Deactivate();
    }
}

void InGameObjectSet::PlayAnim(InGameObjectSet& set, int32_t key)
{
    // An agent of another class, or none, makes this a no-op; the same holds for QueueAnim.
    if (auto* animated = SetObjectOf<AnimatedAgent_Z>(set.agent))
        animated->PlayAnim(key);
}

void InGameObjectSet::QueueAnim(InGameObjectSet& set, int32_t key)
{
    if (auto* animated = SetObjectOf<AnimatedAgent_Z>(set.agent))
        animated->QueueAnim(key);
}

void InGameObjectSet::SetPosition(InGameObjectSet& set, const Vec3f& position)
{
    UpdateCloneNode(set, [](Node_Z& node, const void* v) { node.SetLocalPosition(*static_cast<const Vec3f*>(v)); },
                    &position);
}

void InGameObjectSet::SetRotation(InGameObjectSet& set, const Quat& rotation)
{
    UpdateCloneNode(set, [](Node_Z& node, const void* v) { node.SetLocalRotation(*static_cast<const Quat*>(v)); },
                    &rotation);
}

void InGameObjectSet::SetScale(InGameObjectSet& set, float scale)
{
    UpdateCloneNode(set, [](Node_Z& node, const void* v) { node.SetLocalScale(*static_cast<const float*>(v)); },
                    &scale);
}

void InGameObjectSet::Mark(const InGameObjectSet& set)
{
    ClassManager_Z* classes = gData.classManager;
    if (!classes)
        return;
    // A handle field added to the set has to be added here as well. Empty handles are passed along
    // like the others.
    for (const Handle_Z handle : {set.draw, set.root, set.clone, set.agent, set.light, set.lightNode})
        classes->MarkObjectOfHandle(handle);
    for (const Handle_Z handle : set.omniNodes)
        classes->MarkObjectOfHandle(handle);
}

void InGameObjectSet::InitRecord(InGameObjectSet& set)
{
    // Only the record is reset. Release needs the draw and agent handles, so it has to be called
    // before they are dropped here.
    set = InGameObjectSet{};
}
