/*
 * Gives scene nodes their agents and takes them away again. A class key is settled first, from the
 * caller, the game-wide default, the node's own text or its object's type; then an agent is made,
 * tied to its node, appended to agentsA and entered into the game through EnterGame. The tree walk
 * raises spawning so that AttachAgent and SpawnObject only append, and enters its agents together
 * once the tree is done. Library objects are cloned for a spawn, or their agent comes from a pool
 * with a fresh clone as the fallback.
 */
#include "engine/play/Game_Z.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/Agent_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/play/GameWorld.h"
#include "engine/play/ObjectsGame_Z.h"
#include "engine/play/PlayHandles.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/UserDefine_Z.h"

#include <string>
#include <string_view>
#include <vector>

// While this is 0, ResolveAgentClass lets ChooseAgentClass decide per node. Once set, it wins over
// that choice for callers that pass no class, even on a node whose text names one; the walk for
// named agents does not consult it.
NameKey_Z Game_Z::defaultAgentClass = 0;

namespace {

// Without a class manager no key passes, so callers fall back as they do for an unknown class.
bool IsAgentClassKey(NameKey_Z classKey)
{
    const ClassManager_Z* classes = gData.classManager;
    return classes != nullptr && classes->IsKindOf(classKey, NameKeyOf("ABC_Agent"));
}

// The handle stays empty when there is no script manager. Callers find out by resolving it with
// AgentOf, not from a return code.
Handle_Z NewAgentOf(NameKey_Z classKey)
{
    Handle_Z out;
    if (ABC_ScriptManager* scripts = ABC_ScriptManager::Instance())
        scripts->NewAgent(classKey, nullptr, out);
    return out;
}

// The parameter-text line that names a node's agent class: "AGENT SkinAgent_Z".
constexpr std::string_view kAgentKeyword = "AGENT ";

// The parent's light and fog pass to a node placed under it.
void TakeParentLights(Node_Z& node, const Node_Z& parent)
{
    node.lightData = parent.lightData;
    node.fogData = parent.fogData;
}

} // namespace

NameKey_Z Game_Z::NamedAgentClass(const Node_Z& node)
{
    // The cast gives null both for a node without a linked object and for one linked to another
    // type, so one test covers the two.
    const auto* text = dynamic_cast<const UserDefine_Z*>(node.linkedObject);
    char line[UserDefine_Z::kLineBufferBytes];
    if (text == nullptr || !text->FindLine(kAgentKeyword, line, sizeof(line)))
        return 0;
    // The line starts with the keyword and its blank; the class is the next word.
    const std::string_view rest(line + kAgentKeyword.size());
    // Blanks beyond the keyword's own are skipped; a line with nothing after the keyword names no
    // class.
    const size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return 0;
    // For " SkinAgent_Z\r" start is 1 and the next blank is at 12, so 11 characters are taken.
    // With no blank after the word, find_first_of gives npos; the length is then huge and substr
    // cuts it at the end of the text.
    const std::string name(rest.substr(start, rest.find_first_of(" \t\r", start) - start));
    const NameKey_Z classKey = NameKeyOf(name.c_str());
    // A word that is no agent class counts as no name at all, so ChooseAgentClass goes on to the
    // object's type.
    return IsAgentClassKey(classKey) ? classKey : 0;
}

// The node's text comes before its object's type. Returning defaultAgentClass means "no agent"
// while that default is 0, since callers skip a zero key.
NameKey_Z Game_Z::ChooseAgentClass(const Node_Z& node)
{
    if (const NameKey_Z named = NamedAgentClass(node))
        return named;
    const Object_Z* object = node.object;
    if (object == nullptr)
        return defaultAgentClass;
    switch (static_cast<ObjectType>(object->type)) {
    case ObjectType::RotShape:
        return NameKeyOf("Agent_Z");
    case ObjectType::Lod:
        // The level-of-detail objects name their agent class by their own name; the animated and
        // multi-part forms come with the level-of-detail resources.
        return IsAgentClassKey(object->GetNameKey()) ? object->GetNameKey() : defaultAgentClass;
    case ObjectType::CollisionVol: {
        const auto* volume = dynamic_cast<const CollisionVol_Z*>(object);
        const NameKey_Z agentKey = volume != nullptr ? volume->AgentKey() : 0;
        // A volume without a key reads as 0, as does a failed cast. With the default at 0 that
        // equality picks VolumeAgent_Z, so the test has to come before IsAgentClassKey, which
        // would turn the same key into the default.
        if (agentKey == defaultAgentClass)
            return NameKeyOf("VolumeAgent_Z");
        return IsAgentClassKey(agentKey) ? agentKey : defaultAgentClass;
    }
    case ObjectType::Particles:
        return NameKeyOf("ParticlesAgent_Z");
    default:
        return defaultAgentClass;
    }
}

// Order of precedence: the caller's class, then the game-wide default, then the node's own choice.
// A class given by the caller is not checked here for being an agent class.
NameKey_Z Game_Z::ResolveAgentClass(NameKey_Z classKey, const Node_Z& node) const
{
    if (classKey != 0)
        return classKey;
    if (defaultAgentClass != 0)
        return defaultAgentClass;
    return ChooseAgentClass(node);
}

// An agent enters the game: its enter operation with the game's handle.
void Game_Z::EnterGame(Handle_Z agentHandle)
{
    // The handle is resolved at the moment of entering, so an agent that has gone since it was
    // listed is passed over.
    if (Agent_Z* agent = AgentOf(agentHandle))
        agent->AddToWorld(GetHandle());
}

// Whether the script manager keeps objects of that agent class (of its source class for a clone
// class) in the game's object lists instead of giving them an agent.
bool Game_Z::IsKeptInObjectList(NameKey_Z classKey, Handle_Z node) const
{
    ABC_ScriptManager* scripts = ABC_ScriptManager::Instance();
    const ClassManager_Z* classes = gData.classManager;
    // Without either manager the answer is no, and the walk tries an agent instead.
    if (scripts == nullptr || classes == nullptr)
        return false;
    NameKey_Z recordKey = classKey;
    NameKey_Z sourceKey = 0;
    if (classes->GetCloneSource(classKey, sourceKey))
        recordKey = sourceKey;
    const ClassManager_Z::ClassRecord* record = classes->GetClass(classes->FindClassIndex(recordKey));
    return scripts->IsSpecialHandle(GetHandle(), node, record);
}

void Game_Z::SpawnTree(Handle_Z rootHandle)
{
    SpawnWalk(rootHandle, false);
}

void Game_Z::SpawnNamedAgents()
{
    if (const Node_Z* root = GameWorld::GetRoot(world))
        SpawnWalk(root->GetHandle(), true);
}

void Game_Z::SpawnWalk(Handle_Z rootHandle, bool namedOnly)
{
    Node_Z* root = NodeOf(rootHandle);
    // A walk is also refused while gData.hasArgI is non-zero, before any counter has changed.
    if (root == nullptr || gData.hasArgI != 0)
        return;
    ++spawnDepth;
    spawnBase = static_cast<int32_t>(agentsA.GetCount());
    // From here AttachAgent leaves out EnterGame, so that the agents of the whole tree exist and
    // hold their nodes before the first one enters.
    spawning = 1;
    // The slice below uses this local value, because another walk writes the spawnBase member
    // anew.
    const uint32_t base = agentsA.GetCount();

    // Depth first with an explicit stack that grows as deep and wide trees need; each node pushes
    // its next sibling under its first child, so children come before siblings.
    std::vector<Node_Z*> pending{root};
    while (!pending.empty()) {
        Node_Z* node = pending.back();
        pending.pop_back();
        // The named walk leaves nodes without an AGENT line alone; the full walk falls back on the
        // default or the object's type.
        const NameKey_Z classKey = namedOnly ? NamedAgentClass(*node) : ResolveAgentClass(0, *node);
        if (classKey != 0) {
            // A node goes either into the object lists or to an agent, not both.
            if (IsKeptInObjectList(classKey, node->GetHandle())) {
                if (ObjectsGame_Z* lists = GetObjectsGame())
                    lists->AddSpawned(node->GetHandle());
            } else {
                AttachAgent(classKey, node->GetHandle());
            }
        }
        if (node->nextSibling != nullptr)
            pending.push_back(node->nextSibling);
        if (node->firstChild != nullptr)
            pending.push_back(node->firstChild);
    }

    --spawnDepth;
    // What an enter operation does may change the list (a spawn of its own appends agents that
    // it tells itself), so the agents of this walk are taken first.
    std::vector<Handle_Z> added(agentsA.begin() + base, agentsA.end());
    // The loop runs over the copy, since an enter operation that appends to agentsA could move its
    // storage under an iterator.
    for (const Handle_Z& agent : added)
        EnterGame(agent);
    spawning = 0;
    // The agents of a world's own nodes start active and awake, as spawned copies do, until the
    // clipped lists first see (or miss) their nodes.
    if (namedOnly)
        for (const Handle_Z& handle : added)
            if (Agent_Z* agent = AgentOf(handle)) {
                // Resolved again after all have entered, as one agent's entering may have removed
                // another.
                agent->SetFlags(kAgentActive);
                agent->WakeUp();
            }
}

// Works on the given node alone and does not visit its children. It undoes both outcomes of a
// spawn: the owner agent is removed, and a node flagged as spawned leaves the object lists.
void Game_Z::ReleaseTree(Handle_Z nodeHandle)
{
    Node_Z* node = NodeOf(nodeHandle);
    if (node == nullptr)
        return;
    RemoveAgentHandle(node->ownerHandle, false);
    if ((node->flags & ObjectsGame_Z::kSpawnedNodeFlag) != 0)
        if (ObjectsGame_Z* lists = GetObjectsGame())
            lists->RemoveSpawned(nodeHandle);
}

bool Game_Z::AttachAgent(NameKey_Z classKey, Handle_Z nodeHandle)
{
    Node_Z* node = NodeOf(nodeHandle);
    // A node with a live owner is refused, which keeps a second walk over the same tree from
    // giving it another agent.
    if (node == nullptr || node->ownerHandle.Get() != nullptr)
        return false;
    const NameKey_Z agentClass = ResolveAgentClass(classKey, *node);
    if (agentClass == 0)
        return false;
    const Handle_Z agentHandle = NewAgentOf(agentClass);
    Agent_Z* agent = AgentOf(agentHandle);
    if (agent == nullptr)
        return false;
    // The node is set before the agent is listed or entered, so the enter operation already finds
    // it.
    agent->SetNode(nodeHandle);
    agentsA.Add(agentHandle);
    if (spawning == 0)
        EnterGame(agentHandle);
    return true;
}

// The library node is only a pattern: the class is resolved from it, but the agent gets the clone.
// An empty handle comes back when the object is not found, already has an owner, or no agent can
// be made.
Handle_Z Game_Z::SpawnObject(NameKey_Z libraryKey, NameKey_Z classKey, Handle_Z parent, bool instanceDatas)
{
    Node_Z* library = NodeOf(GameWorld::FindLibraryObject(libraryKey));
    if (library == nullptr || library->ownerHandle.Get() != nullptr)
        return Handle_Z();
    const NameKey_Z agentClass = ResolveAgentClass(classKey, *library);
    const Handle_Z agentHandle = agentClass != 0 ? NewAgentOf(agentClass) : Handle_Z();
    Agent_Z* agent = AgentOf(agentHandle);
    // The agent is made before the clone, so a failure here leaves no stray copy in the scene.
    if (agent == nullptr)
        return Handle_Z();

    Handle_Z clone;
    library->Clone(clone, true, instanceDatas);
    Node_Z* copy = NodeOf(clone);
    Node_Z* target = NodeOf(parent);
    // The parent is looked for in three steps: the one asked for, then subRoot, then the world's
    // root.
    if (target == nullptr)
        target = NodeOf(subRoot);
    if (target == nullptr)
        target = GameWorld::GetRoot(world);
    if (copy != nullptr) {
        if (target != nullptr) {
            Node_Z::AttachTo(clone, *target, false);
            TakeParentLights(*copy, *target);
        }
        copy->flags |= Node_Z::kQueryable;
        copy->Invalidate();
        copy->Update();
    }

    agent->SetNode(clone);
    agentsA.Add(agentHandle);
    // During a walk the agent is only listed; that walk enters it, since it lies past the walk's
    // base.
    if (spawning == 0)
        EnterGame(agentHandle);
    agent->SetFlags(kAgentActive);
    return agentHandle;
}

Handle_Z Game_Z::PlaceObject(NameKey_Z libraryKey, NameKey_Z classKey, Handle_Z parent, bool instanceDatas,
                             int32_t variant)
{
    // A negative variant asks for it to be worked out: 1 when the library object is a particle
    // object, otherwise 0. Any other non-zero value is treated like 1 by the pool.
    if (variant < 0) {
        const Node_Z* library = NodeOf(GameWorld::FindLibraryObject(libraryKey));
        const bool particles = library != nullptr && library->object != nullptr &&
                               library->object->type == static_cast<uint16_t>(ObjectType::Particles);
        variant = particles ? 1 : 0;
    }
    const Handle_Z agentHandle = PoolTake(FirstPool(), libraryKey, variant != 0);
    Agent_Z* agent = AgentOf(agentHandle);
    Node_Z* node = agent != nullptr ? NodeOf(agent->GetNode()) : nullptr;
    Node_Z* target = NodeOf(parent);
    if (target == nullptr)
        target = GameWorld::GetRoot(world);
    // An empty pool leads to a fresh clone. classKey and instanceDatas matter only on this path; a
    // pooled agent keeps the class it was made with.
    if (node == nullptr || target == nullptr)
        return SpawnObject(libraryKey, classKey, parent, instanceDatas);

    Node_Z::AttachTo(node->GetHandle(), *target, false);
    TakeParentLights(*node, *target);
    node->flags |= Node_Z::kQueryable | Node_Z::kTransformDirty;
    // The ancestors are marked only if the target does not already carry the descendant flag,
    // which saves repeating the climb for each child placed.
    if ((target->flags & Node_Z::kImmediateChildren) == 0 && (target->flags & Node_Z::kDescendantDirty) == 0)
        target->MarkAncestors(0, 1);
    node->Update();
    node->LinkSeads(true);
    node->SetOwner(agentHandle);

    agentsA.Add(agentHandle);
    EnterGame(agentHandle);
    // Reset follows EnterGame, so it acts on an agent that is already in the world.
    agent->Reset();
    return agentHandle;
}

Handle_Z Game_Z::PlaceFromSecondPool(Handle_Z nodeHandle)
{
    Node_Z* node = NodeOf(nodeHandle);
    if (node == nullptr)
        return Handle_Z();
    const bool particles =
        node->object != nullptr && node->object->type == static_cast<uint16_t>(ObjectType::Particles);
    const Handle_Z pooled = PoolTake(SecondPool(), node->GetNameKey(), particles);
    if (Agent_Z* agent = AgentOf(pooled)) {
        agentsA.Add(pooled);
        // Unlike PlaceObject, which reuses the agent's own node, this ties the pooled agent to the
        // caller's node.
        agent->SetNode(nodeHandle);
        EnterGame(pooled);
        agent->Reset();
        return pooled;
    }
    if (!AttachAgent(0, nodeHandle))
        return Handle_Z();
    // AttachAgent reports only success, so the new agent is read back from the node's owner. Only
    // an agent made here gets the never-clipped flag; a pooled one returns earlier.
    const Handle_Z made = node->ownerHandle;
    if (Agent_Z* agent = AgentOf(made))
        agent->SetFlags(kAgentNeverClipped);
    return made;
}

