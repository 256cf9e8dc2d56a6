// balance: plays the game with the autoplayer over several seeds, each on a fresh store, and prints
// per level and per difficulty (first pass and challenge mode apart) how the attempts went.
//
//   balance [--legwork PATH] [--seeds 1-5] [--levels 33] [--jobs 4] [--out DIR] [--content DIR]
//   balance --logs FILE...      only add up logs written before
//
// The runs are separate headless processes, at most --jobs at a time; their stores and logs stay
// in --out (a fresh folder under /tmp by default), so a surprising row can be looked at.

#include "tools/balance/BalanceTable.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::vector<balance::Attempt> ReadLog(const std::string& path)
{
    std::vector<balance::Attempt> out;
    std::ifstream in(path);
    std::string line;
    balance::Attempt a;
    while (std::getline(in, line))
        if (balance::ParseAttempt(line, a)) out.push_back(a);
    return out;
}

bool ParseSeeds(const std::string& text, int& first, int& last)
{
    size_t dash = text.find('-');
    try {
        first = std::stoi(text.substr(0, dash));
        last = dash == std::string::npos ? first : std::stoi(text.substr(dash + 1));
    } catch (...) {
        return false;
    }
    return first <= last;
}

pid_t Start(const std::string& legwork, int seed, int levels, const std::filesystem::path& out,
            const std::string& content)
{
    std::string store = (out / ("seed" + std::to_string(seed) + ".db")).string();
    std::string log = (out / ("seed" + std::to_string(seed) + ".log")).string();
    std::filesystem::remove(store);
    std::filesystem::remove(log);
    std::vector<std::string> args = {legwork,  "--headless",         "--autoplay", "--levels", std::to_string(levels),
                                     "--seed", std::to_string(seed), "--store",    store,      "--log",
                                     log};
    if (!content.empty()) args.insert(args.end(), {"--content", content});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, legwork.c_str(), &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string legwork = "build/release/legwork";
    std::string seeds = "1-5";
    int levels = 33;
    int jobs = 4;
    std::filesystem::path out;
    std::string content;  // the game's own unless set: to try tuned levels without a build
    std::vector<std::string> logs;
    bool logsOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--legwork") legwork = value();
        else if (a == "--seeds") seeds = value();
        else if (a == "--levels") levels = std::atoi(value().c_str());
        else if (a == "--jobs") jobs = std::atoi(value().c_str());
        else if (a == "--out") out = value();
        else if (a == "--content") content = value();
        else if (a == "--logs") logsOnly = true;
        else if (logsOnly) logs.push_back(a);
        else {
            std::fprintf(stderr, "balance: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    int first = 0, last = 0;
    if (!logsOnly && (!ParseSeeds(seeds, first, last) || levels < 1 || jobs < 1)) {
        std::fprintf(stderr, "balance: --seeds A-B, --levels N and --jobs N need numbers\n");
        return 2;
    }

    if (!logsOnly) {
        if (out.empty()) {
            char pattern[] = "/tmp/balance-XXXXXX";
            if (!mkdtemp(pattern)) {
                std::perror("balance: mkdtemp");
                return 1;
            }
            out = pattern;
        }
        std::filesystem::create_directories(out);
        std::map<pid_t, int> running;
        int next = first;
        while (next <= last || !running.empty()) {
            while (next <= last && static_cast<int>(running.size()) < jobs) {
                pid_t pid = Start(legwork, next, levels, out, content);
                if (pid < 0) {
                    std::fprintf(stderr, "balance: cannot start %s\n", legwork.c_str());
                    return 1;
                }
                running[pid] = next++;
            }
            int status = 0;
            pid_t done = wait(&status);
            if (done < 0) break;
            if (running.count(done) && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
                std::fprintf(stderr, "balance: the run with seed %d ended with status %d\n", running[done], status);
            running.erase(done);
        }
        for (int seed = first; seed <= last; ++seed)
            logs.push_back((out / ("seed" + std::to_string(seed) + ".log")).string());
        std::printf("logs in %s\n", out.c_str());
    }

    balance::Table table;
    for (const std::string& path : logs) table.AddRun(ReadLog(path));
    std::fputs(table.Render().c_str(), stdout);
    return 0;
}
