/*
 * Turns autoplay log lines into tallies and prints those as Markdown tables. ParseAttempt reads
 * one line into an Attempt, AddRun books it under its level and again under its difficulty, and
 * Render lays out both maps through Rows. A Tally keeps only raw counts and loss times; ratios,
 * medians and cause lists are worked out when asked for, so runs can be added at any point. Each
 * AddRun call must hold one run in playing order, since first tries are told from the attempt
 * before.
 */
#include "tools/balance/BalanceTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <regex>
#include <utility>

namespace balance {

bool ParseAttempt(const std::string& line, Attempt& out)
{
    // Static, so the pattern is compiled once and not for every log line. It is searched for
    // within the line, which lets a prefix such as "[info] " stand before it.
    static const std::regex kLine(
        R"(Autoplay: (Level\d+) (won|lost) in ([0-9.]+) s, coins -?\d+, kills \d+, difficulty (\d), )"
        R"((first pass|challenge)(?:, cause (\w+))?)");
    std::smatch m;
    // A line that does not match leaves `out` as it was.
    if (!std::regex_search(line, m, kLine)) return false;
    out.level = m[1];
    out.won = m[2] == "won";
    out.seconds = std::stod(m[3]);
    out.difficulty = std::stoi(m[4]);
    out.challenge = m[5] == "challenge";
    out.cause = m[6].matched ? std::string(m[6]) : std::string(out.won ? "" : "unknown");
    return true;
}

double Tally::AttemptsPerWin() const
{
    return wins > 0 ? static_cast<double>(wins + losses) / wins : static_cast<double>(losses);
}

double Tally::MedianLossSeconds() const
{
    if (lossSeconds.empty()) return 0.0;
    // Sorts a copy, because the method is const and the stored times stay in the order they were
    // added.
    std::vector<double> s = lossSeconds;
    std::sort(s.begin(), s.end());
    size_t n = s.size();
    return n % 2 ? s[n / 2] : 0.5 * (s[n / 2 - 1] + s[n / 2]);
}

std::string Tally::Causes() const
{
    std::vector<std::pair<std::string, int>> sorted(causes.begin(), causes.end());
    // The map hands the causes over alphabetically, and the stable sort keeps that order among
    // equal counts.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string out;
    for (const auto& [cause, count] : sorted) out += fmt::format("{}{} {}", out.empty() ? "" : ", ", cause, count);
    return out;
}

void Table::AddRun(const std::vector<Attempt>& attempts)
{
    ++_runs;
    bool firstTry = true;
    for (const Attempt& a : attempts) {
        std::string mode = a.challenge ? "challenge" : "first pass";
        // Indexing creates a zeroed tally the first time a key is seen. Both tallies get the same
        // updates.
        for (Tally* t : {&_byLevel[{mode, a.level}], &_byDifficulty[{mode, std::to_string(a.difficulty)}]}) {
            if (a.won) {
                ++t->wins;
            } else {
                ++t->losses;
                t->lossSeconds.push_back(a.seconds);
                ++t->causes[a.cause];
            }
            if (firstTry) {
                ++t->firstTries;
                if (!a.won) ++t->firstTriesLost;
            }
        }
        // Only a win makes the next attempt a first try: lost, lost, won, won has two, the first
        // and the fourth.
        firstTry = a.won;
    }
}

namespace {

// "Level10" after "Level9": by the number, not the text.
int LevelNumber(const std::string& key)
{
    size_t digits = key.find_first_of("0123456789");
    // Works for both kinds of key: "Level10" gives 10 and the difficulty "2" gives 2.
    return digits == std::string::npos ? 0 : std::stoi(key.substr(digits));
}

std::string Rows(const std::map<std::pair<std::string, std::string>, Tally>& tallies, const char* title)
{
    std::string out = fmt::format("| mode | {} | wins | losses | attempts per win | first tries lost | "
                                  "median loss s | causes of losses |\n|---|---|---|---|---|---|---|---|\n",
                                  title);
    // Spelled out because the map's own order would put "challenge" before "first pass".
    for (const char* mode : {"first pass", "challenge"}) {
        std::vector<std::pair<std::string, const Tally*>> rows;
        for (const auto& [key, tally] : tallies)
            if (key.first == mode) rows.emplace_back(key.second, &tally);
        std::sort(rows.begin(), rows.end(),
                  [](const auto& a, const auto& b) { return LevelNumber(a.first) < LevelNumber(b.first); });
        for (const auto& [name, t] : rows) {
            // Left blank without losses, so that the 0 from MedianLossSeconds does not read as an
            // instant loss.
            std::string median = t->losses ? fmt::format("{:.1f}", t->MedianLossSeconds()) : "";
            out += fmt::format("| {} | {} | {} | {} | {:.2f} | {}/{} | {} | {} |\n", mode, name, t->wins, t->losses,
                               t->AttemptsPerWin(), t->firstTriesLost, t->firstTries, median, t->Causes());
        }
    }
    return out;
}

}  // namespace

std::string Table::Render() const
{
    return fmt::format("{} runs\n\n{}\n{}", _runs, Rows(_byLevel, "level"), Rows(_byDifficulty, "difficulty"));
}

}  // namespace balance
