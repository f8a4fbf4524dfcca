#pragma once
#include <string>

namespace assetgen {

// The calm background loop: chords, soft bass, light arpeggio, a whisper of shaker.
bool WriteMusic(const std::string& root);

}  // namespace assetgen
