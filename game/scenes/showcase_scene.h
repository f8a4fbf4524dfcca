#pragma once
#include <filesystem>

// The "Showcase" scene: a small dungeon made as a Tiled map ("Maps/dungeon"), lit by torches,
// braziers and candles that flicker, the sun through its window and a wandering light, with
// crates to push about with the mouse (hold the left button). F3 shows the lighting counters,
// Escape goes back to the menu.
void BuildShowcaseScene();

// Shows this Tiled map instead of the dungeon (its tile sets and pictures below its folder);
// empty goes back to the dungeon. The caller has checked that it can be read.
void SetShowcaseMap(const std::filesystem::path& file);
