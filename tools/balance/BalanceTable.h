#pragma once
// BalanceTable: what autoplay runs say about the levels. It reads the autoplayer's attempt lines
// ("Autoplay: Level9 lost in 7.6 s, coins 0, kills 1, difficulty 2, first pass, cause saw") from
// any number of logs and adds them up per level and per difficulty, each split into the first pass
// and challenge mode: wins, losses, attempts per win, the median time of a loss, and what ended
// the lost attempts (a hazard by kind, an opponent, a fall).

#include <map>
#include <string>
#include <vector>

namespace balance {

struct Attempt {
    std::string level;
    bool won = false;
    double seconds = 0.0;
    int difficulty = 0;
    bool challenge = false;
    std::string cause;  // empty for a win
};

// The attempt on one log line, if the line is one.
bool ParseAttempt(const std::string& line, Attempt& out);

struct Tally {
    int wins = 0;
    int losses = 0;
    int firstTriesLost = 0;  // a level's first attempt (after the win before it) lost
    int firstTries = 0;
    std::vector<double> lossSeconds;
    std::map<std::string, int> causes;

    double AttemptsPerWin() const;
    double MedianLossSeconds() const;  // 0 without losses
    std::string Causes() const;        // "saw 12, log 3", most frequent first
};

class Table {
public:
    // The attempts of one run, in the order played.
    void AddRun(const std::vector<Attempt>& attempts);

    // Keys: "first pass" / "challenge", then the level ("Level0" ...) or the difficulty ("0" ...).
    const std::map<std::pair<std::string, std::string>, Tally>& ByLevel() const { return _byLevel; }
    const std::map<std::pair<std::string, std::string>, Tally>& ByDifficulty() const { return _byDifficulty; }
    int Runs() const { return _runs; }

    // Both tables as Markdown.
    std::string Render() const;

private:
    std::map<std::pair<std::string, std::string>, Tally> _byLevel;
    std::map<std::pair<std::string, std::string>, Tally> _byDifficulty;
    int _runs = 0;
};

}  // namespace balance
