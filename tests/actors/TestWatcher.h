#pragma once
#include <memory>

#include "actors/Actor.h"
#include "actors/ai/Brain.h"
#include "actors/ai/Idle.h"
#include "engine/core/Component.h"
#include "engine/nav/NavAgent.h"

// The owner of a brain, standing in for the guards in tests: it starts the
// brain in Idle and, every frame while its actor lives, holds the agent
// while the actor neither walks nor runs, then updates the brain.
class TestWatcher : public engine::Component {
 public:
  std::unique_ptr<Ombrel::AI::Brain<Ombrel::Items::Actor>> brain;

  void Start() override {
    actor_ = GetComponent<Ombrel::Items::Actor>();
    brain = std::make_unique<Ombrel::AI::Brain<Ombrel::Items::Actor>>(
        *actor_, std::make_shared<Ombrel::AI::States::Idle>());
  }
  void Update() override {
    if (!brain || actor_->IsDead()) return;
    if (engine::NavAgent* agent = actor_->Agent()) agent->SetStopped(!actor_->IsMoving());
    brain->Update();
  }

 private:
  Ombrel::Items::Actor* actor_ = nullptr;
};
