#pragma once

// Registers the audio manager's template, "Singletons/Mirel.AudioManager":
// the manager with its looping music source and its effects source. Paths
// already registered are left as they are, so calling it again is harmless.
void RegisterAudioTemplates();
