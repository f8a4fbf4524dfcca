#pragma once
#include "engine/input/input_axis.h"

// The game's named axes and buttons: "Vertical" (pad 1, left stick and d-pad), "VerticalP2"
// (pad 2), "Vertical0" (W/S), "Vertical1" (Up/Down arrows), "Horizontal" (pad 1) and the
// button "Cancel" (Escape, and a pad's Back or B).
engine::InputConfiguration GameInputConfiguration();

// Puts the game's configuration in force (every scene calls it when it is built).
void ApplyGameInputConfiguration();
