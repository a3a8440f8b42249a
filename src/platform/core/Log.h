#pragma once
// Diagnostics log. Lines go to stderr at or above the print level and, while
// a capture is open, into memory so that tests and run reports can read them.
// Never shown to the player. Safe to call from worker threads.
#include <array>
#include <cstddef>
#include <deque>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace ty {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Lines below this level are not printed (they are still captured).
    static void SetPrintLevel(LogLevel level);
    static LogLevel PrintLevel();

    static const char* LevelName(LogLevel level);
};

// Records the lines written while it lives (captures nest): all of them, or only the
// last `keepLast` for a capture that must not grow with a long run. Every line is
// counted by level either way.
class LogCapture {
public:
    explicit LogCapture(size_t keepLast = std::numeric_limits<size_t>::max());
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // True when some captured line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    // Lines written at `level` while capturing, kept or not (Clear resets it).
    size_t Written(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Add(LogLevel level, std::string_view text);

    size_t keepLast_;
    std::deque<LogLine> lines_;
    std::array<size_t, 4> written_{};
};

}  // namespace ty
