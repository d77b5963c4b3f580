/*
 * Feeds keyword text from the scene into an agent's rigid body and keeps that body registered with
 * the physics world while the agent is in a game. Parameters are read on reset and again on
 * entering a world, before registration. Without a rigid body or a physics world, the steps that
 * need it are skipped.
 */
#include "engine/agents/PhysAgent_Z.h"

#include "engine/agents/AgentGameLists.h"
#include "engine/physics/BodyRegistry.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/physics/PhysKeywords.h"
#include "engine/physics/PhysicObj_Z.h"
#include "engine/scene/UserDefine_Z.h"

#include <string_view>

namespace {

// Objects of this type carry a user define (keyword text) as their data.
constexpr uint16_t kPhysUserDefineType = 5;

// The view points into the text's own storage, so it must not outlive the UserDefine_Z or a change
// to its string. A null text gives an empty view.
std::string_view TextOf(const UserDefine_Z* text)
{
    if (text == nullptr)
        return {};
    const std::string& bytes = text->GetText().bytes;
    return std::string_view(bytes.data(), bytes.size());
}

const UserDefine_Z* ObjectTextOf(const Node_Z& node)
{
    if (node.object == nullptr || node.object->type != kPhysUserDefineType)
        return nullptr;
    return dynamic_cast<const UserDefine_Z*>(node.object->datas.Get());
}

/// The physics world of the game the agent is in, or none.
BodyRegistry* PhysicsOf(Handle_Z gameHandle)
{
    auto* game = dynamic_cast<AgentGameLists*>(gameHandle.Get());
    return game != nullptr ? game->GetBodyRegistry() : nullptr;
}

} // namespace

PhysicObj_Z* PhysAgent_Z::GetBody() const
{
    return dynamic_cast<PhysicObj_Z*>(GetMove().Get());
}

void PhysAgent_Z::ReadParameters()
{
    PhysicObj_Z* body = GetBody();
    const auto* node = dynamic_cast<const Node_Z*>(GetNode().Get());
    if (body == nullptr || node == nullptr)
        return;
    // The object's text goes first and the node's second, so the node's keywords are applied on
    // top of the object's.
    ApplyPhysKeywords(TextOf(ObjectTextOf(*node)), *body);
    ApplyPhysKeywords(TextOf(dynamic_cast<const UserDefine_Z*>(node->linkedObject)), *body);
}

void PhysAgent_Z::Reset()
{
    LodAgent_Z::Reset();
    ReadParameters();
}

void PhysAgent_Z::AddToWorld(Handle_Z worldHandle)
{
    LodAgent_Z::AddToWorld(worldHandle);
    ReadParameters();
    PhysicObj_Z* body = GetBody();
    // The world is read back after the base call has entered it, and the body already has its
    // parameters when it is registered.
    if (BodyRegistry* physics = PhysicsOf(GetWorld()); physics != nullptr && body != nullptr)
        physics->RegisterBody(*body);
}

void PhysAgent_Z::RemoveFromWorld()
{
    if (PhysicObj_Z* body = GetBody()) {
        // The body and its physics world are looked up before the base removal, while the agent
        // still belongs to the world it registered with.
        body->ReservedB();
        if (BodyRegistry* physics = PhysicsOf(GetWorld()))
            physics->UnregisterBody(*body);
    }
    LodAgent_Z::RemoveFromWorld();
}
