#pragma once
// The engine's log: plain-text lines at two levels, to the console, an optional file and any
// listeners (tests capture lines through a listener). Single-threaded, like the rest of the frame.

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning };

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    void Info(std::string_view line) { Write(LogLevel::Info, line); }
    void Warning(std::string_view line) { Write(LogLevel::Warning, line); }

    template <class... A>
    void Info(fmt::format_string<A...> format, A&&... args)
    {
        Write(LogLevel::Info, fmt::format(format, std::forward<A>(args)...));
    }
    template <class... A>
    void Warning(fmt::format_string<A...> format, A&&... args)
    {
        Write(LogLevel::Warning, fmt::format(format, std::forward<A>(args)...));
    }

    void Write(LogLevel level, std::string_view line);

    // Appends every line to `path` (created or truncated). Returns false when it cannot be opened.
    bool OpenFile(const std::string& path);
    void SetConsole(bool enabled) { _console = enabled; }

    int AddListener(Listener listener);
    void RemoveListener(int id);

    static std::string_view LevelName(LogLevel level);

private:
    bool _console = true;
    std::ofstream _file;
    int _nextListenerId = 1;
    std::vector<std::pair<int, Listener>> _listeners;
};

// Collects the lines written while it lives; for tests.
class LogCapture {
public:
    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return _lines; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    int Warnings() const;
    void Clear() { _lines.clear(); }

private:
    Log& _log;
    int _id;
    std::vector<Line> _lines;
};
