#pragma once

namespace engine {

// Marks on the pixels of a target with a depth buffer, kept in that buffer: a pass can keep
// later passes off the pixels it drew. The camera's clear unmarks every pixel. On a target
// without a depth buffer nothing is marked and every draw lands.
enum class PixelMarks {
  Off,         // marks are neither read nor written (the default)
  Mark,        // the draw marks the pixels it covers
  SkipMarked,  // the draw lands only on pixels not marked, and marks nothing
};

}  // namespace engine
