#pragma once

// Registers every scene of the game with the scene manager by name ("InGame", "Menu").
// Call once at start-up, before the first scene is loaded.
void RegisterScenes();
