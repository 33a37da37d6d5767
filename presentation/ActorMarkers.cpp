/*
 * Answers the world's cues by spawning pooled markers and keeping one record per actor in marks_,
 * an unordered list searched from the front. Waking, being marked as the player and reacting to
 * the alarm fill or restyle the record; the actor's destruction hands its objects back and removes
 * it. A pooled object can pass to another actor while an old record still refers to it, so the
 * hand-back compares the object's present target with the actor first. Damage numbers are spawned
 * without being recorded.
 */
#include "presentation/ActorMarkers.h"

#include "actors/Actor.h"
#include "actors/WorldCues.h"
#include "engine/core/Object.h"
#include "framework/Spawner.h"
#include "presentation/DamageUI.h"
#include "presentation/HealthBar.h"
#include "presentation/Indicator.h"
#include "presentation/ScaleAndFollow.h"

namespace Ombrel {

using Items::Actor;
using Actors::WorldCues;

// The callbacks capture this, so the connections are kept as a member; declared after marks_, they
// are destroyed before it.
ActorMarkers::ActorMarkers(engine::Runtime& rt) {
  marks_.reserve(kReservedActors);
  WorldCues& cues = rt.GetSystem<WorldCues>();
  connections_.emplace_back(cues.onActorAwake, [this](Actor& a) { Show(a); });
  connections_.emplace_back(cues.onActorDestroyed, [this](Actor& a) { HandBack(a); });
  // Restyles only markers that are already up; an actor without any just gets an empty record.
  connections_.emplace_back(cues.onPlayerMarked, [this](Actor& a) {
    const Marks& m = Of(a);
    if (HealthBar* bar = m.bar.Get()) bar->SetStyle(1);
    if (Indicator* ring = m.ring.Get()) ring->SetStyle(1);
  });
  // Initialises the bar a second time for the same actor, now with the offset.
  connections_.emplace_back(cues.onHealthBarOffset, [this](Actor& a, const engine::Vec3& offset) {
    if (HealthBar* bar = Of(a).bar.Get()) bar->Initialize(&a, offset);
  });
  connections_.emplace_back(cues.onStruck, [](Actor& struck, float dealt, bool critical) {
    if (Mirel::Spawner* spawner = Mirel::Spawner::Instance())
      if (engine::Object* text = spawner->Spawn("damage_text"))
        if (auto* ui = text->GetComponent<DamageUI>()) ui->Initialize(&struck.GetTransform(), dealt, critical);
  });
  connections_.emplace_back(cues.onGuardAlerted, [this](Actor& guard) {
    Mirel::Spawner* spawner = Mirel::Spawner::Instance();
    engine::Object* mark = spawner ? spawner->Spawn("alarmed") : nullptr;
    if (!mark) return;
    // Over the guard, at the mark's own height.
    engine::Transform& t = mark->GetTransform();
    const engine::Vec3 own = guard.GetTransform().Position();
    // With the guard at (3, 0, 5) and the mark at height 2.5, the mark goes to (3, 2.5, 5).
    t.SetPosition(engine::Vec3(own.x, t.Position().y, own.z));
    if (auto* follow = mark->GetComponent<ScaleAndFollow>()) follow->Initialize(&guard.GetTransform());
    Of(guard).alarmed = mark;
  });
  // Uses Find rather than Of so that no record is made for a guard without one; the record itself
  // stays until the actor is destroyed.
  connections_.emplace_back(cues.onGuardMarkEnded, [this](Actor& guard) {
    if (Marks* m = Find(guard)) HandBackAlarmed(*m, guard);
  });
}

ActorMarkers::Marks* ActorMarkers::Find(const Actor& actor) {
  for (Marks& m : marks_)
    if (m.actor.Get() == &actor) return &m;
  return nullptr;
}

// The cast is sound only as long as the other overload changes nothing.
const ActorMarkers::Marks* ActorMarkers::Find(const Actor& actor) const {
  return const_cast<ActorMarkers*>(this)->Find(actor);
}

// Finds or adds the actor's record, which keeps records unique per actor. The reference points
// into marks_, so it must not be kept across a later addition or removal.
ActorMarkers::Marks& ActorMarkers::Of(Actor& actor) {
  if (Marks* m = Find(actor)) return *m;
  marks_.push_back(Marks{&actor, nullptr, nullptr, nullptr});
  return marks_.back();
}

// A reference is recorded only when the spawned object has the expected component; bar and ring
// are independent, so one can be present without the other.
void ActorMarkers::Show(Actor& actor) {
  Mirel::Spawner* spawner = Mirel::Spawner::Instance();
  if (!spawner) return;
  Marks& m = Of(actor);
  if (engine::Object* bar = spawner->Spawn("health_bar"))
    if (auto* hb = bar->GetComponent<HealthBar>()) {
      m.bar = hb;
      hb->Initialize(&actor);
    }
  if (engine::Object* ind = spawner->Spawn("indicator"))
    if (auto* i = ind->GetComponent<Indicator>()) {
      m.ring = i;
      i->Initialize(&actor.GetTransform());
    }
}

void ActorMarkers::HandBackAlarmed(Marks& m, const Actor& guard) {
  engine::Object* mark = m.alarmed.Get();
  // Cleared before any return, so when a guard's mark ends first and the guard is destroyed later,
  // the second call finds nothing to hand back.
  m.alarmed.Reset();
  if (!mark) return;
  // The mark may serve another guard by now: hand back only what follows ours.
  auto* follow = mark->GetComponent<ScaleAndFollow>();
  if (follow && follow->TransformTargetFollow() != &guard.GetTransform()) return;
  if (Mirel::Spawner* spawner = Mirel::Spawner::Instance()) spawner->UnSpawn(mark);
}

// Does nothing for an actor without a record, so a repeated call is harmless. Without a spawner
// the objects are not returned, but the record is still removed.
void ActorMarkers::HandBack(Actor& actor) {
  Marks* found = Find(actor);
  if (!found) return;
  Marks& m = *found;
  HandBackAlarmed(m, actor);
  // A marker given back earlier (the bar goes when its actor dies) may serve
  // another actor by now: hand back only what is still ours.
  if (Mirel::Spawner* spawner = Mirel::Spawner::Instance()) {
    if (HealthBar* hb = m.bar.Get(); hb && hb->actor.Get() == &actor) spawner->UnSpawn(&hb->GameObject());
    if (Indicator* i = m.ring.Get(); i && i->TransformToFollow() == &actor.GetTransform())
      spawner->UnSpawn(&i->GameObject());
  }
  // Fills the gap with the last record instead of shifting the rest: removing A from A, B, C
  // leaves C, B. The test avoids moving the last record onto itself.
  if (&m != &marks_.back()) m = std::move(marks_.back());
  marks_.pop_back();
}

HealthBar* ActorMarkers::HealthBarOf(const Actor& actor) const {
  const Marks* m = Find(actor);
  return m ? m->bar.Get() : nullptr;
}

Indicator* ActorMarkers::IndicatorOf(const Actor& actor) const {
  const Marks* m = Find(actor);
  return m ? m->ring.Get() : nullptr;
}

engine::Object* ActorMarkers::AlarmedMarkOf(const Actor& actor) const {
  const Marks* m = Find(actor);
  return m ? m->alarmed.Get() : nullptr;
}

// Each call looks up the system and then searches the records in turn, so its cost grows with the
// number of recorded actors.
HealthBar* ActorMarkers::HealthBarFor(const Actor& actor) {
  const ActorMarkers* markers = actor.GetRuntime().FindSystem<ActorMarkers>();
  return markers ? markers->HealthBarOf(actor) : nullptr;
}

Indicator* ActorMarkers::IndicatorFor(const Actor& actor) {
  const ActorMarkers* markers = actor.GetRuntime().FindSystem<ActorMarkers>();
  return markers ? markers->IndicatorOf(actor) : nullptr;
}

engine::Object* ActorMarkers::AlarmedMarkFor(const Actor& actor) {
  const ActorMarkers* markers = actor.GetRuntime().FindSystem<ActorMarkers>();
  return markers ? markers->AlarmedMarkOf(actor) : nullptr;
}

}  // namespace Ombrel
