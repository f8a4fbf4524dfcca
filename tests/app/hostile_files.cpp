// Writes the hostile inputs the binary is run against (tests/app/hostile_inputs.cmake) into a
// folder, each small on disk: maps heavy to build, unusable tile pictures, pipes and links
// where files should be.
//   hostile_files FOLDER
//   hostile_files FOLDER filled|checker|candles|crowded N   (one map, FOLDER/map.tmx: N² cells,
//                                                           or N rectangles on 16 cells)
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/heavy_maps.h"

namespace fs = std::filesystem;

namespace {

// Makes the parent folders first, since an ofstream does not. The stream is a temporary, so the
// file is flushed and closed when the statement ends and later steps can link to it.
void Text(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// mkfifo fails when the path already exists, so whatever is there goes first; that is how a pipe
// can take the place of a picture already written. Opening such a pipe for reading normally blocks
// until a writer appears.
void Fifo(const fs::path& file) {
  fs::create_directories(file.parent_path());
  fs::remove(file);
  if (::mkfifo(file.c_str(), 0600) != 0) std::perror(file.c_str());
}

// Removes the link itself, not what it leads to. The target is stored as given and need not exist.
void Link(const fs::path& target, const fs::path& link) {
  fs::create_directories(link.parent_path());
  fs::remove(link);
  fs::create_symlink(target, link);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace heavy_maps;
  if (argc == 4) {
    const std::string shape = argv[2];
    const int n = std::stoi(argv[3]);
    const MapSpec spec = shape == "filled"    ? Filled(n)
                         : shape == "checker" ? Checkerboard(n)
                         : shape == "candles" ? Candles(n)
                                              : Crowded(n, 16);
    Write(argv[1], "map", spec);
    return 0;
  }
  if (argc != 2) {
    std::fputs("usage: hostile_files FOLDER [SHAPE N]\n", stderr);
    return 2;
  }
  // Made absolute because the links below store paths under it, and a relative target would be
  // resolved from the link's own folder.
  const fs::path out = fs::absolute(argv[1]);
  // Deletes everything already in the folder, unlike the single-map form above.
  fs::remove_all(out);
  Write(out / "sliver", "map", Sliver());
  Write(out / "filled", "map", Filled(2048));
  Write(out / "checker", "map", Checkerboard(1024));
  Write(out / "candles", "map", Candles(256));
  Write(out / "crowded", "map", Crowded(60000, 16));
  Write(out / "fifo-picture", "map", Filled(4));
  Fifo(out / "fifo-picture/heavy.png");
  MapSpec outside = Filled(4);
  outside.gid = [](int, int) { return kCrowded; };
  outside.pictureWidth = 16;
  Write(out / "outside", "map", outside);
  Write(out / "truncated", "map", Filled(4));
  // A PNG's signature and IHDR chunk take 33 bytes, so 40 keeps the picture's size readable but
  // ends inside the next chunk.
  fs::resize_file(out / "truncated/heavy.png", 40);

  Text(out / "victim.txt", "keep me");
  Fifo(out / "input-fifo");
  std::string touches;
  // Each leading number covers 700 lines: i = 0 to 699 gives 1, i = 700 gives 2, and the last,
  // 19999, gives 29.
  for (int i = 0; i < 20000; ++i) touches += std::to_string(1 + i / 700) + " touch-down " + std::to_string(i) + " 10 10\n";
  Text(out / "touches.txt", touches);
  Link("/dev/zero", out / "data-zero/settings.json");
  Fifo(out / "data-fifo/settings.json");
  Link(out / "victim.txt", out / "data-tmp-link/settings.json.tmp");
  Link(out / "victim.txt", out / "data-link/settings.json");
  Link(out / "victim.txt", out / "data-analytics/analytics.jsonl");
  Text(out / "f11.txt", "2 key-down F11\n3 key-up F11\n");
  return 0;
}
