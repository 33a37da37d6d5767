/*
 * Fills the object handed to the builder with the manager component and two child sources, one for
 * music and one for effects, then links them and sets the two gains.
 */
#include "templates/AudioTemplates.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "framework/AudioManager.h"

void RegisterAudioTemplates() {
  constexpr const char* kPath = "Singletons/Mirel.AudioManager";
  engine::Resources::Register(kPath, [](engine::Object& root) {
    auto* manager = root.AddComponent<Mirel::AudioManager>();
    engine::Object* music = engine::Object::Create("Music", &root);
    auto* musicSource = music->AddComponent<engine::AudioSource>();
    musicSource->loop = true;
    musicSource->bus = engine::AudioBus::Music;
    musicSource->SetVolume(1);
    engine::Object* sfx = engine::Object::Create("SFX", &root);
    auto* sfxSource = sfx->AddComponent<engine::AudioSource>();
    sfxSource->SetVolume(1);
    sfxSource->oneShotRoom = 64;  // every effect of a fight plays here
    // The manager gets its sources through these two pointers, so both children have to exist by
    // now.
    manager->audioSource = musicSource;
    manager->sfxAudioSource = sfxSource;
    manager->musicGain = 0.4f;
    manager->effectsGain = 0.6f;
  });
}
