// Velmora entry point. The start-up sequence lives in game/startup.cpp.
#include "app/paths.h"
#include "app/platform/core/files.h"
#include "game/contentcheck/contentcheck.h"
#include "game/startup.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    platform::PrepareConsole();
    const std::vector<std::string> args = platform::CommandLineArguments(argc, argv);

    // "--check-content [--game-dir DIR]": look the content pack over and exit
    // without opening a window. Without --game-dir, the pack the game would
    // play: the working folder's Game/ or the one installed with the program.
    if (!args.empty() && args[0] == "--check-content") {
        std::string gameDir;
        for (size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--game-dir" && i + 1 < args.size()) {
                gameDir = args[++i];
            } else if (args[i].rfind("--game-dir=", 0) == 0) {
                gameDir = args[i].substr(11);
            } else {
                std::cerr << "velmora: --check-content takes only --game-dir DIR, not \"" << args[i] << "\"\n";
                return 2;
            }
        }
        if (gameDir.empty()) {
            app::SetGameDir("");
            gameDir = app::GameDir();
        }
        return contentcheck::RunContentCheck(gameDir, std::cout);
    }
    return game::VelmoraMain(args);
}
