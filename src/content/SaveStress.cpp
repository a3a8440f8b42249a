#include "content/SaveStress.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

#include "game/maps/LevelCodec.h"
#include "game/maps/MapLibrary.h"
#include "platform/io/DataPaths.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/SettingsStore.h"
#include "platform/services/JsonlAnalyticsSink.h"

namespace ty::content {
namespace {

constexpr const char* kGenerationKey = "StressGeneration";
constexpr const char* kPayloadKey = "StressPayload";
constexpr const char* kScene = "Playground";

// Long enough that a write takes several blocks, so a kill can land inside one.
std::string Payload(int generation) {
    std::string text;
    for (int k = 0; text.size() < 48 * 1024; ++k)
        text += std::to_string(generation) + ":" + std::to_string(k) + " ";
    return text;
}

std::string MapPath(const DataPaths& paths) {
    return MapFilePath(paths.persistentDataDir, kScene, "SaveStress");
}

Level MapFor(int generation) {
    Level level;
    level.Scene = kScene;
    level.CreateDate = "generation " + std::to_string(generation);
    level.EditDate = level.CreateDate;
    for (int k = 0; k < 400 + generation % 7; ++k) {
        ObjectSpawned o;
        o.id = generation;
        o.uid = std::to_string(generation) + "-" + std::to_string(k);
        o.pos = Vector3(float(k), float(generation % 1000), 0.5f);
        level.Objects.push_back(o);
    }
    return level;
}

// "" when `level` is some generation's map, whole; else what is wrong.
std::string CheckMap(const Level& level) {
    const std::string prefix = "generation ";
    if (level.CreateDate.rfind(prefix, 0) != 0) return "no generation in the map";
    const std::string_view digits = std::string_view(level.CreateDate).substr(prefix.size());
    int generation = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), generation);
    if (ec != std::errc() || end != digits.data() + digits.size())
        return "no generation in the map";
    const Level expected = MapFor(generation);
    if (LevelToJson(level) != LevelToJson(expected))
        return "the map differs from generation " + std::to_string(generation);
    return "";
}

}  // namespace

int SaveStressWrite(const DataPaths& paths, std::ostream& err) {
    if (!paths.CreateWritableDirs() ||
        !files::CreateDirectory(MapFolder(paths.persistentDataDir, kScene)))
        return 1;
    SettingsStore settings(paths.SettingsFile());
    JsonlSinkOptions sinkOptions;
    sinkOptions.maxBytes = 64 * 1024;
    JsonlAnalyticsSink analytics(paths.AnalyticsFile(), sinkOptions);
    for (int generation = settings.GetInt(kGenerationKey, 0) + 1;; ++generation) {
        settings.SetInt(kGenerationKey, generation);
        settings.SetString(kPayloadKey, Payload(generation));
        if (!settings.Save()) {
            err << "save-stress: settings: " << settings.saveError() << "\n";
            return 1;
        }
        std::string error;
        if (!files::TryWriteText(MapPath(paths), EncodeLevelFile(MapFor(generation)), &error)) {
            err << "save-stress: map: " << error << "\n";
            return 1;
        }
        analytics.LogEvent({"save_stress", {{"generation", std::to_string(generation)}}});
        analytics.Flush();
        if (analytics.broken()) {
            err << "save-stress: the analytics file was refused\n";
            return 1;
        }
    }
}

int SaveStressCheck(const DataPaths& paths, std::ostream& out, std::ostream& err) {
    auto bad = [&](const std::string& why) {
        err << "save-stress check: " << why << "\n";
        return 1;
    };
    // Loading moves a corrupt file aside, which would hide it from the next check.
    const std::string settingsPath = paths.SettingsFile();
    const SettingsStore settings(settingsPath);
    if (!files::Exists(settingsPath)) return bad("the settings file is gone");
    if (!files::ListFiles(paths.settingsDir, "*.corrupt-*").empty())
        return bad("the settings file was corrupt and was moved aside");
    const int generation = settings.GetInt(kGenerationKey, -1);
    if (generation < 1 || settings.GetString(kPayloadKey) != Payload(generation))
        return bad("the settings are not one generation's, whole");
    if (!files::ListFiles(paths.settingsDir, "*.tmp-*").empty())
        return bad("loading the settings left a temporary file behind");

    std::string error;
    std::optional<Level> map = ReadLevelFile(MapPath(paths), &error);
    if (!map) return bad(error);
    if (std::string why = CheckMap(*map); !why.empty()) return bad(why);

    size_t lines = 0;
    for (const std::string& path : {paths.AnalyticsFile() + ".1", paths.AnalyticsFile()}) {
        std::optional<std::string> text = files::ReadText(path, &error);
        if (!text) continue;
        if (!text->empty() && text->back() != '\n') return bad(path + " ends inside a line");
        size_t start = 0;
        while (start < text->size()) {
            const size_t end = text->find('\n', start);
            auto row = ParseJson(std::string_view(*text).substr(start, end - start));
            if (!row || !row->is_object() || !row->contains("event"))
                return bad(path + " holds a line that is not an event");
            ++lines;
            start = end + 1;
        }
    }
    out << "settings generation " << generation << ", map " << map->CreateDate << ", " << lines
        << " analytics lines\n";
    return 0;
}

}  // namespace ty::content
