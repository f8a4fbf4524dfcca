// Finds the two paddles in a match screenshot by their neon colours: the warm one in the left
// eighth of the picture, the cool one in the right eighth. Prints "p1 Y p2 Y", each Y the mean
// row of the paddle's pixels counted from the bottom, or -1 when the colour is absent.
#include <stb_image.h>

#include <cstdio>
#include <memory>

namespace {

struct Pixel {
  int r, g, b;
};

bool Warm(Pixel p) { return p.r > 200 && p.r - p.b > 100; }
bool Cool(Pixel p) { return p.b > 200 && p.b - p.r > 100; }

int MeanRow(const unsigned char* rgba, int width, int height, int x0, int x1, bool (*match)(Pixel)) {
  long sum = 0, count = 0;
  for (int y = 0; y < height; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* p = rgba + (static_cast<long>(y) * width + x) * 4;
      if (!match({p[0], p[1], p[2]})) continue;
      sum += height - 1 - y;
      ++count;
    }
  return count ? static_cast<int>(sum / count) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: paddle_probe SCREENSHOT.png\n");
    return 2;
  }
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> rgba(stbi_load(argv[1], &width, &height, &channels, 4),
                                                        stbi_image_free);
  if (!rgba) {
    std::fprintf(stderr, "paddle_probe: cannot read %s\n", argv[1]);
    return 1;
  }
  int edge = width / 8;
  std::printf("p1 %d p2 %d\n", MeanRow(rgba.get(), width, height, 0, edge, Warm),
              MeanRow(rgba.get(), width, height, width - edge, width, Cool));
  return 0;
}
