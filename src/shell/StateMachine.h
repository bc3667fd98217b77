#pragma once

#include "shell/IState.h"

namespace PelmoLib::States {

// Runs one current state for its owner. States are owned elsewhere; the machine only points at them.
template <class Owner>
class StateMachine {
  public:
    using State = IState<Owner>;

    explicit StateMachine(Owner& owner) : owner(owner) {}

    State* CurrentState() const { return currentState_; }
    State* PrevState() const { return prevState_; }

    void Update() {
        if (currentState_ != nullptr) {
            currentState_->StateUpdate(owner);
        }
    }

    // Leaving to no state is always allowed.
    bool CanChangeState(const State* newState) const {
        return currentState_ == nullptr || newState == nullptr || currentState_->CanChangeState(newState->StateNum());
    }

    bool CanChangeStateByNum(int newStateNum) const {
        return currentState_ == nullptr || currentState_->CanChangeState(newStateNum);
    }

    // A nested request from inside an exit or enter runs at once, inside this call.
    bool ChangeState(State* newState) {
        prevState_ = nullptr;
        if (currentState_ != nullptr) {
            if (!CanChangeState(newState)) {
                return false;
            }
            currentState_->StateExit(owner);
            prevState_ = currentState_;
        }
        currentState_ = newState;
        if (newState != nullptr) {
            newState->StateEnter(owner);
        }
        return true;
    }

    Owner& owner;

  private:
    State* currentState_ = nullptr;
    State* prevState_ = nullptr;
};

}  // namespace PelmoLib::States
