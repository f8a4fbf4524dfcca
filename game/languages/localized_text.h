#pragma once
#include <string>

#include "engine/core/component.h"

// Replaces its object's text (interface text, else scene text) with the looked-up text when
// the object starts, and again when the player picks another language.
class LocalizedText : public engine::Behaviour {
 public:
  std::string key;

  void Start() override;
  // Shows the current table's text for `key`.
  void Refresh();
};
