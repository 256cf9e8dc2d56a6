// contentcheck [--content DIR]: loads every scene and resource of the game's content with every
// room's component and asset types, and the settings under config/, prints each problem on its own line and exits 1 if there was
// any (0 when clean, 2 on a bad command line).

#include "engine/scene/ContentCheck.h"
#include "game/all/RegisterAll.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string content = LEGWORK_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::puts("usage: contentcheck [--content DIR]");
            return 0;
        } else {
            std::fprintf(stderr, "contentcheck: unknown argument '%s' (usage: contentcheck [--content DIR])\n", arg.c_str());
            return 2;
        }
    }
    auto problems = CheckContent(content, {&RegisterAllComponents, &RegisterAllAssetTypes, &CheckAllSettingsFiles});
    for (const std::string& line : problems) std::printf("%s\n", line.c_str());
    if (problems.empty()) {
        std::fprintf(stderr, "contentcheck: %s is clean\n", content.c_str());
        return 0;
    }
    std::fprintf(stderr, "contentcheck: %zu problem(s) in %s\n", problems.size(), content.c_str());
    return 1;
}
