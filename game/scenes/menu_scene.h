#pragma once

// Builds the main menu: title, one-player, two-player, settings and quit buttons, the
// settings panel, the game-pad hints, the event system, the background music, the sound
// player, the app-wide services and the localization manager.
void BuildMenuScene();
