#pragma once
#include <memory>
#include <type_traits>
#include <utility>

#include "actors/ai/IState.h"

namespace Ombrel::AI {

// A minimal state machine: one current state that gets the enter, update and
// exit calls for `owner`. The new state is current before its OnEnter runs,
// so a change made from inside that OnEnter (or from anything it calls)
// replaces it, and the last change made wins. A state stays alive until the
// call into it returns, even when it is replaced meanwhile. The owner must
// outlive the brain. Changing state makes the new state on the heap; an
// update allocates nothing.
template <class T>
class Brain {
 public:
  Brain(T& owner, std::shared_ptr<IState<T>> state) : owner_(&owner) { ChangeState(std::move(state)); }
  Brain(const Brain&) = delete;
  Brain& operator=(const Brain&) = delete;

  // Exits the current state, makes `state` current and enters it.
  void ChangeState(std::shared_ptr<IState<T>> state) {
    if (std::shared_ptr<IState<T>> old = current_) old->OnExit(*this, *owner_);
    current_ = state;
    if (state) state->OnEnter(*this, *owner_);
  }
  // The same with a new state of type S made from `args`.
  template <class S, class... Args>
  void ChangeState(Args&&... args) {
    static_assert(std::is_base_of_v<IState<T>, S>);
    ChangeState(std::make_shared<S>(std::forward<Args>(args)...));
  }

  // Once per frame, by the owner: the current state's OnUpdate.
  void Update() {
    if (std::shared_ptr<IState<T>> state = current_) state->OnUpdate(*this, *owner_);
  }

  IState<T>* CurrentState() const { return current_.get(); }
  // The current state as an S, or null when it is of another kind.
  template <class S>
  S* CurrentStateAs() const {
    return dynamic_cast<S*>(current_.get());
  }
  T& Owner() const { return *owner_; }

 private:
  T* owner_;
  std::shared_ptr<IState<T>> current_;
};

}  // namespace Ombrel::AI
