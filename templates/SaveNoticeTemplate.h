#pragma once

namespace Ombrel {

class SaveNotice;

// The save notice (presentation/SaveNotice): a screen canvas above the game's
// interface with a dark strip near the top, hidden until a problem is shown.
// Made in the active scene; the start-up scene keeps it for the whole run.
SaveNotice* BuildSaveNotice();

}  // namespace Ombrel
