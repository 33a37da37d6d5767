#pragma once
#include <cstdint>

namespace Ombrel::Actors {

// What a living actor is doing. The actor's body moves only in Walk and Run;
// its animator shows the state of the same name ("idle", "walk", "run",
// "aim", "attack"). Being dead is apart from this: it is final.
enum class Motion : uint8_t { Idle, Walk, Run, Aim, Attack };

// The animation state that shows `motion`.
const char* StateName(Motion motion);

}  // namespace Ombrel::Actors
