#pragma once
#include "tools/assetgen/image.h"

// One palette for every picture: a deep night-blue field, warm neon for player 1,
// cool neon for player 2, a warm-white ball and gold for scores.
namespace assetgen::palette {

inline const Rgba kNightDeep = Hex(0x060A1C);
inline const Rgba kNight = Hex(0x0E1636);
inline const Rgba kNightMid = Hex(0x1A2660);
inline const Rgba kNightLight = Hex(0x2B3C8C);
inline const Rgba kLine = Hex(0x6F86FF);

inline const Rgba kWarm = Hex(0xFF6A2C);
inline const Rgba kWarmHot = Hex(0xFFC58A);
inline const Rgba kWarmGlow = Hex(0xFF5A3C);
inline const Rgba kPink = Hex(0xFF4D8D);

inline const Rgba kCool = Hex(0x22C8FF);
inline const Rgba kCoolHot = Hex(0xC2F6FF);
inline const Rgba kCoolGlow = Hex(0x2E9BFF);
inline const Rgba kViolet = Hex(0x7B5CFF);

inline const Rgba kBallCore = Hex(0xFFFBF0);
inline const Rgba kBallRim = Hex(0xFFC866);
inline const Rgba kGold = Hex(0xFFC94D);

inline const Rgba kWhite = Hex(0xFFFFFF);
inline const Rgba kBlack = Hex(0x000000);

}  // namespace assetgen::palette
