#pragma once
#include "engine/input/input_axis.h"

// The game's named axes and buttons:
//   "Vertical"    pad 1 left stick y, or its d-pad (player 1 with a pad; menu navigation)
//   "Horizontal"  pad 1 left stick x, or its d-pad
//   "VerticalP2"  pad 2 left stick y, or its d-pad (player 2 with a pad)
//   "Vertical0"   W / S (player 1 on the keyboard)
//   "Vertical1"   Up / Down arrows (player 2 on the keyboard)
//   "Cancel"      Escape, or button B or Back of any pad
engine::InputConfiguration GameInputConfiguration();
// Gives the engine's input the game's configuration; call once at start-up.
void InstallGameInput();
