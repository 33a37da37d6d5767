#pragma once

namespace Ombrel::AI {

template <class T>
class Brain;

// One state of a Brain: told when it becomes current, once per brain update
// while current, and when it is replaced. Each call gets the brain (so the
// state may change it) and the owner.
template <class T>
class IState {
 public:
  virtual ~IState() = default;
  virtual void OnEnter(Brain<T>& brain, T& t) = 0;
  virtual void OnUpdate(Brain<T>& brain, T& t) = 0;
  virtual void OnExit(Brain<T>& brain, T& t) = 0;
};

}  // namespace Ombrel::AI
