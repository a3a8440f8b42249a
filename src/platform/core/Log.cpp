#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace ty {
namespace {
// A function-local static is built on first use, so code that logs during static initialisation
// finds it ready.
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> c;
    return c;
}
std::atomic<LogLevel> g_printLevel{LogLevel::Warning};
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(Mutex());
    for (LogCapture* c : Captures()) c->Add(level, text);
    if (level >= g_printLevel.load() && level != LogLevel::Off) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
}

void Log::SetPrintLevel(LogLevel level) { g_printLevel = level; }
LogLevel Log::PrintLevel() { return g_printLevel.load(); }

LogCapture::LogCapture(size_t keepLast) : keepLast_(keepLast) {
    std::lock_guard lock(Mutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(Mutex());
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
    if (level < LogLevel::Off) ++written_[static_cast<size_t>(level)];
    if (keepLast_ == 0) return;
    if (lines_.size() >= keepLast_) lines_.pop_front();
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(Mutex());
    return {lines_.begin(), lines_.end()};
}

size_t LogCapture::Written(LogLevel level) const {
    std::lock_guard lock(Mutex());
    return level < LogLevel::Off ? written_[static_cast<size_t>(level)] : 0;
}

// Takes no lock here because Count does, and a std::mutex must not be locked twice by one thread.
bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(Mutex());
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(Mutex());
    lines_.clear();
    written_ = {};
}

}  // namespace ty
