#pragma once
// The analytics SDK: named events with string parameters, kept in a buffer
// that the SDK sends when it likes or when asked to at once (Flush).
#include <string>
#include <utility>
#include <vector>

namespace ty {

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParameters parameters;  // in the order the game gave them
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    // Buffers the event; never blocks on the outside world.
    virtual void LogEvent(const AnalyticsEvent& event) = 0;
    // Sends the buffered events now.
    virtual void Flush() = 0;
};

}  // namespace ty
