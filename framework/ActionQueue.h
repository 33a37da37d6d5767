#pragma once
#include <cstddef>
#include <functional>
#include <list>
#include <memory>

namespace Mirel {

// Runs actions one after another, each over several frames. The owner calls
// Update once a frame: an action becomes current (its `start` runs) in one
// call, and from the next call on it runs `update` each call until
// `completed` answers true, when it is removed (the next action starts on
// the call after). An action inserted before the current one interrupts it;
// the interrupted one starts again, `start` included, once it is first
// again. Enqueueing or clearing from inside a callback is safe.
class ActionQueue {
 public:
  struct Action {
    std::function<void()> start;      // may be empty
    std::function<void()> update;     // may be empty
    std::function<bool()> completed;  // required
  };

  // Throws std::invalid_argument for an action without `completed`.
  void Enqueue(Action action);
  // At `index` from the front, 0 to Count(); throws std::out_of_range beyond.
  void Insert(size_t index, Action action);
  void Clear();
  bool IsEmpty() const { return actions_.empty(); }
  size_t Count() const { return actions_.size(); }
  void Update();

 private:
  static std::shared_ptr<Action> Checked(Action action);
  std::list<std::shared_ptr<Action>> actions_;
  std::shared_ptr<Action> currentAction_;
};

}  // namespace Mirel
