/*
 * Hands each line in turn to the console, the open file and the listeners, all within the call, so
 * every listener has seen the line when Write returns. LogCapture builds on this: its constructor
 * registers a lambda holding its own address and its destructor removes it by id, so the Log must
 * outlive the capture.
 */
#include "engine/core/Log.h"

#include <cstdio>

std::string_view Log::LevelName(LogLevel level)
{
    return level == LogLevel::Info ? "info" : "warning";
}

void Log::Write(LogLevel level, std::string_view line)
{
    if (_console) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        // The line is a view that need not end in a null, so its length goes along as the
        // precision; the level names are literals and can be printed with plain %s.
        std::fprintf(out, "[%s] %.*s\n", LevelName(level).data(), static_cast<int>(line.size()), line.data());
    }
    if (_file.is_open()) {
        _file << '[' << LevelName(level) << "] " << line << '\n';
        _file.flush();
    }
    // The loop walks the vector itself, so a listener must not add or remove listeners while it is
    // being called.
    for (auto& [id, listener] : _listeners) listener(level, line);
}

bool Log::OpenFile(const std::string& path)
{
    _file.close();
    _file.open(path, std::ios::out | std::ios::trunc);
    return _file.is_open();
}

int Log::AddListener(Listener listener)
{
    int id = _nextListenerId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id)
{
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture(Log& log) : _log(log)
{
    _id = _log.AddListener([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { _log.RemoveListener(_id); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const
{
    int n = 0;
    for (const auto& line : _lines)
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::Warnings() const
{
    int n = 0;
    for (const auto& line : _lines)
        if (line.level == LogLevel::Warning) ++n;
    return n;
}
