#include "platform/services/JsonlAnalyticsSink.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace ty {
namespace fs = std::filesystem;

namespace {

// Every non-empty line is a JSON object and the last one is finished.
bool IsJsonLines(const std::string& text, size_t& badLine) {
    if (!text.empty() && text.back() != '\n') {
        badLine = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        return false;
    }
    size_t start = 0, line = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        ++line;
        std::string_view row(text.data() + start, end - start);
        if (!row.empty()) {
            auto parsed = ParseJson(row);
            if (!parsed || !parsed->is_object()) {
                badLine = line;
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

JsonlAnalyticsSink::JsonlAnalyticsSink(std::string path, JsonlSinkOptions options)
    : path_(std::move(path)), options_(std::move(options)) {
    if (!options_.clock) options_.clock = [] { return std::chrono::system_clock::now(); };
    if (options_.bufferEvents == 0) options_.bufferEvents = 1;
}

JsonlAnalyticsSink::~JsonlAnalyticsSink() { Flush(); }

std::string JsonlAnalyticsSink::IsoTime(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    int frac = static_cast<int>(ms % 1000);
    if (frac < 0) {
        frac += 1000;
        secs -= 1;
    }
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[40];
    size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", frac);
    return buf;
}

void JsonlAnalyticsSink::LogEvent(const AnalyticsEvent& event) {
    if (state_ == State::Broken) {
        ++dropped_;
        return;
    }
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [k, v] : event.parameters) params[k] = v;
    nlohmann::ordered_json j;
    j["time"] = IsoTime(options_.clock());
    j["event"] = event.name;
    j["parameters"] = std::move(params);
    buffer_.push_back(DumpJson(j) + "\n");
    if (buffer_.size() >= options_.bufferEvents) Flush();
}

void JsonlAnalyticsSink::Refuse(const std::string& reason) {
    state_ = State::Broken;
    Log::Warning("analytics: " + path_ + " " + reason +
                 "; the analytics events of this run are dropped");
}

bool JsonlAnalyticsSink::ReadCurrent(std::string& out) {
    std::error_code ec;
    fs::file_status st = fs::status(path_, ec);
    if (st.type() == fs::file_type::not_found) {
        out.clear();
        return true;
    }
    if (st.type() != fs::file_type::regular) {
        Refuse(st.type() == fs::file_type::directory ? "is a directory" : "is not a regular file");
        return false;
    }
    std::string err;
    auto text = files::ReadText(path_, &err);
    if (!text) {
        Refuse("cannot be read (" + err + ")");
        return false;
    }
    out = std::move(*text);
    return true;
}

bool JsonlAnalyticsSink::Check(const std::string& current) {
    size_t badLine = 0;
    if (!IsJsonLines(current, badLine)) {
        Refuse("is not JSON lines (line " + std::to_string(badLine) + ")");
        return false;
    }
    state_ = State::Ready;
    return true;
}

void JsonlAnalyticsSink::Flush() {
    if (buffer_.empty()) return;
    std::string existing;
    if (state_ != State::Broken) {
        std::error_code ec;
        fs::path folder = fs::path(path_).parent_path();
        if (!folder.empty() && !fs::is_directory(folder, ec)) {
            fs::create_directories(folder, ec);
            if (!fs::is_directory(folder, ec))
                Refuse("cannot be written: its folder cannot be made");
        }
    }
    if (state_ != State::Broken && ReadCurrent(existing) && state_ == State::Unchecked)
        Check(existing);
    if (state_ == State::Broken) {
        dropped_ += buffer_.size();
        buffer_.clear();
        return;
    }
    std::string batch;
    for (const std::string& line : buffer_) batch += line;
    std::string err;
    if (!existing.empty() && existing.size() + batch.size() > options_.maxBytes) {
        if (!files::Rename(path_, path_ + ".1", &err)) {
            Refuse("cannot be rotated (" + err + ")");
            dropped_ += buffer_.size();
            buffer_.clear();
            return;
        }
        existing.clear();
    }
    if (!files::TryWriteText(path_, existing + batch, &err)) {
        Refuse("cannot be written (" + err + ")");
        dropped_ += buffer_.size();
        buffer_.clear();
        return;
    }
    written_ += buffer_.size();
    buffer_.clear();
}

}  // namespace ty
