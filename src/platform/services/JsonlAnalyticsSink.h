#pragma once
// The desktop's analytics SDK: events go to a file the player can read, one
// JSON object per line: {"time": "2024-05-01T12:00:00.125Z", "event": NAME,
// "parameters": {KEY: VALUE, ...}} with the wall-clock time in UTC.
//
// Buffered: events wait in memory until Flush(), until the buffer holds
// `bufferEvents`, or until the sink is destroyed (the end of the run). Each
// flush rewrites the file whole (temporary file, then rename), so a reader
// never sees half a line. When a flush would take the file past `maxBytes`
// the file moves to "<path>.1" (replacing the older one) and a new one starts.
//
// The file is checked at the first flush. Something that is not a regular
// file in its place (a directory, a FIFO), a file that is not JSON lines, or
// a folder that cannot be made or written gives one warning, and the events
// of the run are dropped; the file is left as it was. Nothing here blocks or
// stops the game. Main thread only.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/AnalyticsSink.h"

namespace ty {

struct JsonlSinkOptions {
    size_t maxBytes = size_t{1} << 20;
    size_t bufferEvents = 64;
    // The wall clock of the "time" field; the system clock when empty.
    std::function<std::chrono::system_clock::time_point()> clock;
};

class JsonlAnalyticsSink : public AnalyticsSink {
public:
    explicit JsonlAnalyticsSink(std::string path, JsonlSinkOptions options = {});
    ~JsonlAnalyticsSink() override;

    void LogEvent(const AnalyticsEvent& event) override;
    void Flush() override;

    const std::string& path() const { return path_; }
    // The file was refused or could not be written; later events are dropped.
    bool broken() const { return state_ == State::Broken; }
    size_t written() const { return written_; }
    size_t dropped() const { return dropped_; }
    size_t buffered() const { return buffer_.size(); }

    // "2024-05-01T12:00:00.125Z".
    static std::string IsoTime(std::chrono::system_clock::time_point t);

private:
    enum class State { Unchecked, Ready, Broken };
    // The file as it is now ("" when there is none); false (refused) when it is no regular file.
    bool ReadCurrent(std::string& out);
    // The first look at an existing file: JSON lines or refused.
    bool Check(const std::string& current);
    void Refuse(const std::string& reason);

    std::string path_;
    JsonlSinkOptions options_;
    std::vector<std::string> buffer_;  // finished lines, each ending in '\n'
    State state_ = State::Unchecked;
    size_t written_ = 0;
    size_t dropped_ = 0;
};

}  // namespace ty
