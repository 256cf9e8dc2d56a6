#pragma once
// The engine's log: plain-text lines at two levels, to the console, an optional file and any
// listeners (tests capture lines through a listener). Single-threaded, like the rest of the frame.

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning };

class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    void Info(std::string_view line) { Write(LogLevel::Info, line); }
    void Warning(std::string_view line) { Write(LogLevel::Warning, line); }

    // Formatted on the stack: a line in play costs no heap allocation unless it is very long.
    template <class... A>
    void Info(fmt::format_string<A...> format, A&&... args)
    {
        WriteFormatted(LogLevel::Info, format, std::forward<A>(args)...);
    }
    template <class... A>
    void Warning(fmt::format_string<A...> format, A&&... args)
    {
        WriteFormatted(LogLevel::Warning, format, std::forward<A>(args)...);
    }

    void Write(LogLevel level, std::string_view line);

    // Appends every line to `path` (created or truncated). Returns false when it cannot be opened.
    bool OpenFile(const std::string& path);
    void SetConsole(bool enabled) { _console = enabled; }

    int AddListener(Listener listener);
    void RemoveListener(int id);

    static std::string_view LevelName(LogLevel level);

private:
    template <class... A>
    void WriteFormatted(LogLevel level, fmt::format_string<A...> format, A&&... args)
    {
        fmt::basic_memory_buffer<char, 256> line;
        fmt::format_to(std::back_inserter(line), format, std::forward<A>(args)...);
        Write(level, std::string_view(line.data(), line.size()));
    }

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
