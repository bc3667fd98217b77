/*
 * Checks the order in which a state machine calls its states and what it remembers after a change,
 * a refusal and a change nested in another. The states write each call into a trace held by their
 * owner, so one comparison of the trace proves both the calls and their order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/StateMachine.h"

using PelmoLib::States::IState;
using PelmoLib::States::StateMachine;

namespace {

struct Owner {
    std::vector<std::string> trace;
    StateMachine<Owner>* machine = nullptr;
};

// A state that records its calls under its number and may limit which states can follow it.
class TraceState : public IState<Owner> {
public:
    // No list allows every next state, while an empty list allows none.
    TraceState(int num, std::optional<std::vector<int>> allowed = std::nullopt) : num_(num), allowed_(allowed) {}
    int StateNum() const override { return num_; }
    void Initialize(int stateNum) override { num_ = stateNum; }
    void StateEnter(Owner& o) override {
        o.trace.push_back("enter " + std::to_string(num_));
        // Runs after the entry is recorded, so the lines of a nested change follow this state's
        // own "enter" line.
        if (onEnter) {
            onEnter();
        }
    }
    void StateExit(Owner& o) override { o.trace.push_back("exit " + std::to_string(num_)); }
    void StateUpdate(Owner& o) override { o.trace.push_back("update " + std::to_string(num_)); }
    bool CanChangeState(int n) const override {
        return !allowed_ || std::find(allowed_->begin(), allowed_->end(), n) != allowed_->end();
    }
    std::function<void()> onEnter;

private:
    int num_;
    std::optional<std::vector<int>> allowed_;
};

}  // namespace

TEST(StateMachine, ChangesRunExitThenEnterAndRefusalsChangeNothingButPrevState) {
    Owner owner;
    StateMachine<Owner> machine(owner);
    TraceState a(1, std::vector<int>{});  // present but empty: refuses everything
    TraceState b(2);
    // Without a current state nothing can refuse, so even a state whose list is empty may be
    // entered, and any number passes.
    EXPECT_TRUE(machine.CanChangeState(&a));
    EXPECT_TRUE(machine.CanChangeStateByNum(9));
    machine.Update();
    EXPECT_TRUE(owner.trace.empty());

    EXPECT_TRUE(machine.ChangeState(&b));
    EXPECT_TRUE(machine.ChangeState(&a));
    EXPECT_EQ(machine.PrevState(), &b);
    // State a is current and its empty list refuses b. The current state stays, but PrevState,
    // which was b, is cleared.
    EXPECT_FALSE(machine.ChangeState(&b));
    EXPECT_EQ(machine.CurrentState(), &a);
    EXPECT_EQ(machine.PrevState(), nullptr);
    machine.Update();
    // The refused change adds neither an exit nor an enter line.
    EXPECT_EQ(owner.trace, (std::vector<std::string>{"enter 2", "exit 2", "enter 1", "update 1"}));
}

TEST(StateMachine, ReenteringTheCurrentStateRunsExitAndEnterAgain) {
    Owner owner;
    StateMachine<Owner> machine(owner);
    TraceState a(1);
    machine.ChangeState(&a);
    // Changing to the state already current is not skipped as a repeat.
    machine.ChangeState(&a);
    EXPECT_EQ(owner.trace, (std::vector<std::string>{"enter 1", "exit 1", "enter 1"}));
}

TEST(StateMachine, NestedChangeInsideEnterRunsAtOnce) {
    Owner owner;
    StateMachine<Owner> machine(owner);
    TraceState init(1);
    TraceState error(4);
    // The change is made while init is still being entered, so init must already be current for
    // its exit to run before the error state is entered.
    init.onEnter = [&] { machine.ChangeState(&error); };
    machine.ChangeState(&init);
    EXPECT_EQ(machine.CurrentState(), &error);  // the outer call sets nothing after its enter returns
    EXPECT_EQ(owner.trace, (std::vector<std::string>{"enter 1", "exit 1", "enter 4"}));
}
