// Writes the sample games of this folder (v2/, v3/, booter-v2001/, booter-v1/ and their
// expected/ trees) below the folder given, by default the current directory.
#include <cstdio>
#include <filesystem>

#include "tests/support/agi_game_builder.h"
#include "tests/support/booter_games.h"
#include "tests/support/example_games.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fputs("Usage: generate_examples [folder]\n", stderr);
        return 1;
    }
    std::filesystem::path folder = argc == 2 ? argv[1] : ".";
    testsupport::write_game_files(folder, testsupport::example_files());
    testsupport::write_game_files(folder, testsupport::booter_example_files());
    return 0;
}
