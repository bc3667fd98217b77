#pragma once

namespace PelmoLib::States {

// One state of a StateMachine run for an owner.
template <class Owner>
class IState {
  public:
    virtual ~IState() = default;
    virtual int StateNum() const = 0;
    virtual void Initialize(int stateNum) = 0;
    virtual void StateEnter(Owner& owner) = 0;
    virtual void StateExit(Owner& owner) = 0;
    virtual void StateUpdate(Owner& owner) = 0;
    virtual bool CanChangeState(int stateNum) const = 0;
};

}  // namespace PelmoLib::States
