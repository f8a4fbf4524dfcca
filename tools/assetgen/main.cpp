// Writes every generated picture and sound below the assets folder given on the
// command line. Deterministic: the same program always writes the same files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/assetgen/backgrounds.h"
#include "tools/assetgen/crypt_map.h"
#include "tools/assetgen/dungeon_map.h"
#include "tools/assetgen/light_textures.h"
#include "tools/assetgen/music.h"
#include "tools/assetgen/showcase_sprites.h"
#include "tools/assetgen/sounds.h"
#include "tools/assetgen/sprites.h"
#include "tools/assetgen/ui_art.h"

int main(int argc, char** argv) {
    // argc counts the program name too, so 2 means exactly one argument. Exit code 2 marks wrong
    // usage, 1 a folder or file that failed.
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen <assets folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    // Opening a file for writing does not create its parent folder, so these must exist before the
    // writers run. A folder already there leaves error clear, so a rerun passes.
    for (const char* folder : {"Sprites", "textures", "Sounds", "Music", "Maps"}) {
        std::error_code error;
        std::filesystem::create_directories(root + "/" + folder, error);
        if (error) {
            std::fprintf(stderr, "assetgen: cannot create %s/%s: %s\n", root.c_str(), folder,
                         error.message().c_str());
            return 1;
        }
    }
    // &= evaluates its right side whatever ok holds, so one failed writer does not stop the later
    // ones; true & false & true still ends as exit code 1.
    bool ok = assetgen::WriteLightTextures(root);
    ok &= assetgen::WriteMatchSprites(root);
    ok &= assetgen::WriteBackgrounds(root);
    ok &= assetgen::WriteUiArt(root);
    ok &= assetgen::WriteSounds(root);
    ok &= assetgen::WriteMusic(root);
    ok &= assetgen::WriteDungeonMap(root);
    ok &= assetgen::WriteCryptMap(root);
    ok &= assetgen::WriteShowcaseSprites(root);
    return ok ? 0 : 1;
}
