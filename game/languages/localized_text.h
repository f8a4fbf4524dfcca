#pragma once
#include <string>

#include "engine/core/component.h"

// Replaces its object's text (interface text, else scene text) with the looked-up text,
// once, when the object starts.
class LocalizedText : public engine::Behaviour {
 public:
  std::string key;

  void Start() override;
};
