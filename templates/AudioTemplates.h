#pragma once

// Registers the audio manager's template, "Singletons/Mirel.AudioManager",
// with the current Runtime: the manager with its looping music source and its
// effects source.
void RegisterAudioTemplates();
