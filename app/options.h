#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/gameplay/global_game_state.h"

// What the command line asked for.
struct Options {
  bool help = false;
  int frames = -1;                 // -1: run until the player quits
  std::optional<unsigned> seed;
  double fixedDt = 0;              // > 0: every frame lasts exactly this long
  std::string logFile;
  std::string assetsDir;           // default: "assets" beside the executable
  std::string dataDir;             // default: SDL's preference folder
  std::string scene;               // default: the first scene of the game
  std::optional<GameMode> mode;    // default: left to the menu (NONE)
  bool headless = false;           // render off-screen (no window)
  int width = 1280;                // --resolution WxH
  int height = 720;
  std::string screenshot;          // PNG of the last frame, written at exit
  std::string inputFile;           // an input script to play (see the README)
  std::string lightingProfile;     // a lighting profile under Profiles/ (default: "Lighting Default")
  std::string mapFile;             // a Tiled map for the Showcase scene instead of its own
  bool watch = false;
  bool verbose = false;            // debug lines on stderr too              // re-read the lighting profile and the map when they change
  bool keepGoing = false;          // an unknown scene or profile: say so, start the menu / default instead
};

// Whether two names are the same letters, whatever their case (scene names, extensions).
bool SameName(std::string_view a, std::string_view b);

// Parses argv; on a bad option returns none after printing one clear line.
std::optional<Options> ParseOptions(int argc, char** argv);
const char* UsageText();
