#include "game/services/dont_destroy.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

void DontDestroy::Awake() {
  if (engine::GameObject::FindGameObjectsWithTag("Music").size() > 1) {
    engine::Object::Destroy(gameObject());
    // The copy on its way out must not start the track a second time over the running one.
    for (auto* source : gameObject()->GetComponents<engine::AudioSource>()) source->SetEnabled(false);
  }
  engine::Object::DontDestroyOnLoad(gameObject());
}
