/*
 * Checks which breakables an attack breaks, and how a punch that breaks something moves the
 * attacker on to its pending state. HitBreakablesByAttack gets the attacker, an attack type and a
 * sphere; its return value is the number of breakables hit, and each breakable's own counter shows
 * which one it was. Both the keyword on the breakable's node and the reach of the sphere must fit.
 */
#include "game/player/CreatureBreakableHits.h"

#include "engine/scene/Object_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/items/ItemAgents.h"
#include "game/player/CreaturesStatesMachine_G.h"
#include "tests/game/player/CreatureFixture.h"

#include <vector>

namespace {

/// Breakables placed in the creatures' game, each with its keyword text and a bounding sphere.
class CreatureBreakableHitsTest : public CreatureFixture {
protected:
    // This body runs before the base fixture is torn down, so the breakables leave the world while
    // the game still exists.
    ~CreatureBreakableHitsTest() override
    {
        for (IT_Break* breakable : placed)
            breakable->RemoveFromWorld();
    }

    IT_Break& Breakable(const Vec3f& at, const char* keywords)
    {
        Node_Z& node = PlacedNode(at);
        auto* object = Get<Object_Z>(classes->NewObjectAutoName("Object_Z"));
        // The fourth value is the sphere's radius, so an attack of radius 0.3 reaches a breakable
        // whose centre is less than 0.8 away.
        object->bounds[3] = 0.5f;
        node.SetObject(object);
        auto* text = Get<UserDefine_Z>(classes->NewObjectAutoName("UserDefine_Z"));
        text->SetText(keywords);
        node.linkedObject = text;
        Handle_Z made;
        module->NewAgentByClassName("IT_Break", nullptr, made);
        auto* breakable = Get<IT_Break>(made);
        // Not ASSERT_NE, which returns without a value and so cannot be used in a function that
        // returns a reference.
        EXPECT_NE(breakable, nullptr);
        breakable->SetNode(node.GetHandle());
        breakable->AddToWorld(game->GetHandle());
        placed.push_back(breakable);
        return *breakable;
    }

    std::vector<IT_Break*> placed;
};

} // namespace

TEST_F(CreatureBreakableHitsTest, AnAttackBreaksTheBreakablesOfItsKindThatItsSphereReaches)
{
    IT_Break& punched = Breakable({1.0f, 0.0f, 0.0f}, "PUNCH\n");
    IT_Break& far = Breakable({9.0f, 0.0f, 0.0f}, "PUNCH\n");
    IT_Break& stomped = Breakable({1.0f, 0.0f, 0.5f}, "STOMP\n");
    RecordingCreatureMove& attacker = NewCreature({0.0f, 0.0f, 0.0f});
    // The stomp breakable is about 0.64 from the sphere's centre and thus within reach, so only
    // its keyword keeps it whole. The far one is 8.4 away.
    EXPECT_EQ(HitBreakablesByAttack(attacker, CreatureAttackType::Near(), Sphere{{0.6f, 0.0f, 0.0f}, 0.3f}), 1);
    EXPECT_EQ(punched.broken, 1);
    EXPECT_EQ(far.broken, 0) << "out of the attack's reach";
    EXPECT_EQ(stomped.broken, 0) << "a near attack does not stomp";
    EXPECT_EQ(HitBreakablesByAttack(attacker, CreatureAttackType::Bounce(), Sphere{{1.0f, 0.0f, 1.0f}, 0.3f}), 1);
    EXPECT_EQ(stomped.broken, 1);
    EXPECT_EQ(HitBreakablesByAttack(attacker, CreatureAttackType::Charge(), Sphere{{9.0f, 0.0f, 0.0f}, 1.0f}), 0)
        << "a punch-only breakable takes no charge";
}

TEST_F(CreatureBreakableHitsTest, APunchThatBreaksABreakableHandsTheAttackerTheStatePendingOnItsMover)
{
    using Machine = CreaturesStatesMachine_G;
    Breakable({1.0f, 0.0f, 0.0f}, "PUNCH\n");
    Breakable({1.0f, 0.0f, 0.5f}, "STOMP\n");
    Breakable({3.0f, 0.0f, 0.0f}, "PUNCH\n");
    RecordingCreatureMove& attacker = NewCreature({0.0f, 0.0f, 0.0f});
    ASSERT_NE(attacker.stateMachine.Get(), nullptr) << "the mover makes its machines";
    // Taken before the attacks, so the test does not depend on the state a new creature starts in.
    const int32_t before = attacker.GetRequestedCreatureState();
    attacker.pendingCreatureState = Machine::kNoticed;

    EXPECT_EQ(HitBreakablesByAttack(attacker, CreatureAttackType::Near(), Sphere{{9.0f, 0.0f, 0.0f}, 0.3f}), 0);
    EXPECT_EQ(HitBreakablesByAttack(attacker, CreatureAttackType::Bounce(), Sphere{{1.0f, 0.0f, 1.0f}, 0.3f}), 1);
    EXPECT_EQ(attacker.GetRequestedCreatureState(), before) << "a punch that misses and a stomp are not followed up";
    EXPECT_EQ(attacker.pendingCreatureState, Machine::kNoticed);

    EXPECT_EQ(HitBreakablesByAttack(attacker, CreatureAttackType::Near(), Sphere{{0.6f, 0.0f, 0.0f}, 0.3f}), 1);
    EXPECT_EQ(attacker.GetRequestedCreatureState(), Machine::kNoticed);
    EXPECT_EQ(attacker.pendingCreatureState, -1) << "the pending state is taken";

    attacker.SetCommandState(Machine::kWait);
    // The third breakable stands at x = 3, 0.4 from this sphere, and is still whole, so this punch
    // does break something and only the missing pending state leaves kWait in place.
    EXPECT_EQ(HitBreakablesByAttack(attacker, CreatureAttackType::Near(), Sphere{{2.6f, 0.0f, 0.0f}, 0.3f}), 1);
    EXPECT_EQ(attacker.GetRequestedCreatureState(), Machine::kWait) << "with nothing pending the creature goes on";
}
