/*
 * Turns the command line into an Options value, or into nothing after one line on stderr saying
 * what was wrong. ParseOptions walks the arguments once from left to right, taking a value from
 * the next argument where an option needs one, and hands numbers, sizes and picture names to the
 * small checkers above it. Whether files, folders, scenes or profiles exist is not looked at here;
 * main does that afterwards with the finished Options.
 */
#include "options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Succeeds only when the whole text is one number that fits T: "12" passes, while "12a" stops at
// the 'a', and " 12", "+12" and an overflowing number are refused by from_chars.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseDouble(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  // The end pointer must have moved and must stand on the terminator, so "0.5s" and text without a
  // number both fail. Words such as "nan" and "inf" do pass, which leaves the range check to the
  // caller.
  return end && *end == '\0' && end != text;
}

// "WxH" with both sides in [1, 16384].
bool ParseResolution(std::string_view text, int& w, int& h) {
  // Splits at the first lower-case 'x': "1280x720" gives 1280 and 720, while "1x2x3" fails because
  // "2x3" is not wholly a number. The sides may already be overwritten when this returns false, so
  // the caller must drop them.
  auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 1 && h >= 1 &&
         w <= 16384 && h <= 16384;
}

bool EndsWithPng(std::string_view name) {
  // More than four characters are required, so a bare ".png" without a name is refused; "shot.PNG"
  // passes.
  return name.size() > 4 && SameName(name.substr(name.size() - 4), ".png");
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal reads as many characters from b
  // as a has. The casts matter as well: tolower is undefined for a negative char.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

const char* UsageText() {
  // One literal joined from adjacent pieces, which is why the closing semicolon stands alone after
  // the #endif.
  return "usage: shadeball [options]\n"
         "  --help               show this text\n"
         "  --frames N           run N frames, then exit\n"
         "  --seed N             seed the random generator\n"
         "  --fixed-dt SECONDS   every frame lasts exactly SECONDS (reproducible runs)\n"
         "  --log FILE           append log lines to FILE (debug lines included)\n"
         "  --verbose            print the debug lines on stderr too\n"
         "  --assets DIR         assets folder (default: assets beside the program)\n"
         "  --data-dir DIR       folder for settings and analytics (default: the user's data folder)\n"
         "  --scene NAME         start in scene NAME (Menu, InGame, Showcase; any case)\n"
         "  --mode single|multi  match against the computer or two players (default: none chosen)\n"
         "  --headless           render off-screen, without a window\n"
         "  --resolution WxH     size of the image in pixels (default 1280x720)\n"
         "  --screenshot FILE    write the last frame as a PNG at exit (FILE ends in .png)\n"
         "  --input FILE         play the input script FILE (format in the README)\n"
         "  --map FILE           with --scene Showcase: light the Tiled map FILE (.tmx, .tmj, .json)\n"
         "  --watch              re-read the lighting profile and the showcase map when they change\n"
         "  --keep-going         an unknown scene or lighting profile is reported and the menu or\n"
         "                       the default profile used instead of stopping (the web page's way)\n"
         "  --lighting-profile NAME  the lighting profile Profiles/NAME of the assets (default\n"
         "                       \"Lighting Default\"; \"Lighting Sun\" plays under a sun)\n"
#if SHADEBALL_INSPECTOR
         "keys in the window (and in input scripts):\n"
         "  F10                  show or hide the lighting inspector\n"
#endif
         ;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // An empty value is refused too: an empty path would quietly mean "none" or "the default".
    auto value = [&]() -> const char* {
      if (i + 1 >= argc || !*argv[i + 1]) {
        std::fprintf(stderr, "shadeball: %s needs a value (see --help)\n", argv[i]);
        return nullptr;
      }
      // Moves the loop's own index, so the value is not read as an option next; call this at most
      // once per option.
      return argv[++i];
    };
    auto bad = [&](const char* v) {
      // By now argv[i] is the value, so the option's name comes from arg.
      std::fprintf(stderr, "shadeball: bad value '%s' for %s (see --help)\n", v, std::string(arg).c_str());
      return std::nullopt;
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--frames") {
      const char* v = value();
      if (!v) return std::nullopt;
      if (!ParseNumber(v, o.frames) || o.frames < 0) return bad(v);
    } else if (arg == "--seed") {
      const char* v = value();
      unsigned seed = 0;
      if (!v) return std::nullopt;
      if (!ParseNumber(v, seed)) return bad(v);
      o.seed = seed;
    } else if (arg == "--fixed-dt") {
      const char* v = value();
      if (!v) return std::nullopt;
      // Written as a negated range so that NaN, which fails every comparison, is refused too.
      if (!ParseDouble(v, o.fixedDt) || !(o.fixedDt > 0 && o.fixedDt <= 1)) return bad(v);
    } else if (arg == "--log") {
      const char* v = value();
      if (!v) return std::nullopt;
      o.logFile = v;
    } else if (arg == "--assets") {
      const char* v = value();
      if (!v) return std::nullopt;
      o.assetsDir = v;
    } else if (arg == "--input") {
      const char* v = value();
      if (!v) return std::nullopt;
      o.inputFile = v;
    } else if (arg == "--data-dir") {
      const char* v = value();
      if (!v) return std::nullopt;
      o.dataDir = v;
    } else if (arg == "--scene") {
      const char* v = value();
      if (!v) return std::nullopt;
      o.scene = v;
    } else if (arg == "--mode") {
      const char* v = value();
      if (!v) return std::nullopt;
      std::string_view m = v;
      if (m != "single" && m != "multi") return bad(v);
      o.mode = m == "single" ? GameMode::SINGLEPLAYER : GameMode::MULTIPLAYER;
    } else if (arg == "--map") {
      const char* v = value();
      if (!v) return std::nullopt;
      o.mapFile = v;
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else if (arg == "--watch") {
      o.watch = true;
    } else if (arg == "--keep-going") {
      o.keepGoing = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--resolution") {
      const char* v = value();
      if (!v) return std::nullopt;
      if (!ParseResolution(v, o.width, o.height)) return bad(v);
    } else if (arg == "--lighting-profile") {
      const char* v = value();
      if (!v) return std::nullopt;
      o.lightingProfile = v;
    } else if (arg == "--screenshot") {
      const char* v = value();
      if (!v) return std::nullopt;
      if (!EndsWithPng(v)) {
        std::fprintf(stderr, "shadeball: --screenshot writes a PNG picture: '%s' must end in .png\n", v);
        return std::nullopt;
      }
      o.screenshot = v;
    } else {
      std::fprintf(stderr, "shadeball: unknown option '%s' (see --help)\n", argv[i]);
      return std::nullopt;
    }
  }
  // Checked after the loop so that --map and --scene may come in either order.
  if (!o.mapFile.empty() && !SameName(o.scene, "Showcase")) {
    std::fprintf(stderr, "shadeball: --map %s needs --scene Showcase\n", o.mapFile.c_str());
    return std::nullopt;
  }
  return o;
}
