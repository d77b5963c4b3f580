/*
 * Drives a state machine whose states write their calls into a journal, so the tests can compare
 * the exact order of create, enter, update, exit and destroy. RequestState only notes an index.
 * The next Update leaves and destroys the old state, has CreateState make the new one, enters and
 * updates it, and goes round again if that update asked for another state. The machine owns the
 * state it runs and gives it back through DestroyState.
 */
#include "game/agents/StatesMachine_G.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingMachine;

/// A state that writes each call into its machine's journal and, when told, asks for another
/// state during its update.
class RecordingState : public StateTemplate_G {
public:
    RecordingState(int32_t id, std::vector<std::string>& journal) : index(id), log(journal) {}
    void Enter(void*) override { log.push_back("enter " + std::to_string(index)); }
    void Exit(void*) override { log.push_back("exit " + std::to_string(index)); }
    bool Update(void*) override;

    int32_t index;
    // Refers to the journal inside the machine, so a state must not outlive the machine that made
    // it.
    std::vector<std::string>& log;
};

class RecordingMachine : public StatesMachine_G {
public:
    StateTemplate_G* CreateState(int32_t index) override
    {
        // Written before the index is judged, so a refused request still leaves its "create" line.
        journal.push_back("create " + std::to_string(index));
        if (index < 0 || index == refused)
            return nullptr;
        return new RecordingState(index, journal);
    }
    void DestroyState(StateTemplate_G* state) override
    {
        // The index is read from the state, so the line has to be written before the delete. The
        // cast holds because CreateState makes nothing but RecordingState objects.
        journal.push_back("destroy " + std::to_string(static_cast<RecordingState*>(state)->index));
        delete state;
    }

    std::vector<std::string> journal;
    /// Each state's update asks for this state next (-2: none).
    int32_t (*next)(int32_t current) = nullptr;
    int32_t refused = -2;
};

// Defined down here because it needs the complete RecordingMachine, which itself creates
// RecordingState objects.
bool RecordingState::Update(void*)
{
    log.push_back("update " + std::to_string(index));
    auto& machine = *static_cast<RecordingMachine*>(owner);
    const int32_t asked = machine.next ? machine.next(index) : -2;
    if (asked != -2)
        machine.RequestState(asked);
    // Even states return true and odd ones false, which lets the tests see that the machine passes
    // on the answer of the state it updated.
    return index % 2 == 0;
}

class StatesMachineTest : public ::testing::Test {
protected:
    RecordingMachine machine;
    // Destroys the running state while the machine is still whole. By the time a base class
    // destructor runs, the DestroyState override can no longer be reached.
    void TearDown() override { machine.Reset(); }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        // Swapping empties the journal as it is read, so each check sees only the calls made since
        // the last one.
        taken.swap(machine.journal);
        return taken;
    }
};

using Journal = std::vector<std::string>;

TEST_F(StatesMachineTest, StartsWithoutAStateAndAnEmptyUpdateCallsNothing)
{
    EXPECT_EQ(machine.GetRequestedState(), -1);
    EXPECT_EQ(machine.GetCurrentState(), -1);
    EXPECT_TRUE(machine.IsStable());
    EXPECT_FALSE(machine.Update(nullptr));
    EXPECT_TRUE(Take().empty());
}

TEST_F(StatesMachineTest, ARequestTakesEffectAtTheNextUpdate)
{
    machine.RequestState(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(machine.Update(nullptr));
    EXPECT_EQ(Take(), (Journal{"create 2", "enter 2", "update 2"}));
    EXPECT_EQ(machine.GetCurrentState(), 2);
    EXPECT_EQ(machine.GetState()->owner, &machine);
    machine.Update(nullptr);
    EXPECT_EQ(Take(), (Journal{"update 2"}));
}

TEST_F(StatesMachineTest, RequestingTheRunningStateRestartsIt)
{
    machine.RequestState(1);
    machine.Update(nullptr);
    Take();
    machine.RequestState(1);
    EXPECT_FALSE(machine.Update(nullptr));
    EXPECT_EQ(Take(), (Journal{"exit 1", "destroy 1", "create 1", "enter 1", "update 1"}));
}

TEST_F(StatesMachineTest, AStateThatAsksForAnotherCausesASecondTransitionInTheSameUpdate)
{
    machine.next = [](int32_t current) { return current == 1 ? 2 : -2; };
    machine.RequestState(1);
    machine.Update(nullptr);
    EXPECT_EQ(Take(), (Journal{"create 1", "enter 1", "update 1", "exit 1", "destroy 1", "create 2", "enter 2",
                               "update 2"}));
    EXPECT_EQ(machine.GetRequestedState(), 2);
    EXPECT_TRUE(machine.IsStable());
}

TEST_F(StatesMachineTest, ARequestCycleStopsAfterNineRoundsWithTheLastStateEnteredAndUpdated)
{
    // State 0 asks for 1, state 1 for 2 and so on without end. Nine rounds run states 0 to 8, and
    // the request for 9 made by state 8 is left pending.
    machine.next = [](int32_t current) { return current + 1; };
    machine.RequestState(0);
    machine.Update(nullptr);
    const Journal journal = Take();
    int updates = 0;
    for (const std::string& line : journal)
        updates += line.rfind("update", 0) == 0 ? 1 : 0;
    EXPECT_EQ(updates, StatesMachine_G::kMaxRounds);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[journal.size() - 2], "enter 8");
    EXPECT_EQ(journal.back(), "update 8");
    EXPECT_EQ(machine.GetCurrentState(), 8);
    EXPECT_EQ(machine.GetRequestedState(), 9);
}

TEST_F(StatesMachineTest, AFactoryThatGivesNoStateLeavesTheRequestForTheNextUpdate)
{
    machine.RequestState(1);
    machine.Update(nullptr);
    machine.refused = 3;
    machine.RequestState(3);
    EXPECT_FALSE(machine.Update(nullptr));
    // The old state is exited and destroyed before the new one is created, so a refusal leaves the
    // machine with no state at all.
    EXPECT_EQ(Take(), (Journal{"create 1", "enter 1", "update 1", "exit 1", "destroy 1", "create 3"}));
    EXPECT_EQ(machine.GetState(), nullptr);
    EXPECT_EQ(machine.GetRequestedState(), 3);
    // Lifting the refusal is enough: the pending request is tried again without another
    // RequestState. The update returns false only because 3 is odd.
    machine.refused = -2;
    EXPECT_FALSE(machine.Update(nullptr));
    EXPECT_EQ(Take(), (Journal{"create 3", "enter 3", "update 3"}));
}

TEST_F(StatesMachineTest, ResetDestroysTheStateAndForgetsTheIndices)
{
    machine.RequestState(4);
    machine.Update(nullptr);
    Take();
    machine.Reset();
    // Reset destroys the state without calling its Exit.
    EXPECT_EQ(Take(), (Journal{"destroy 4"}));
    EXPECT_EQ(machine.GetState(), nullptr);
    EXPECT_EQ(machine.GetCurrentState(), -1);
    EXPECT_EQ(machine.GetRequestedState(), -1);
    machine.Update(nullptr);
    EXPECT_TRUE(Take().empty());
}

} // namespace
