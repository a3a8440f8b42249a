#include "services/ServiceSettings.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/SettingsStore.h"

namespace ty {

bool ReadServiceSwitch(const Engine& engine, const char* key) {
    SettingsStore* s = engine.settings();
    if (!s || !s->HasKey(key)) return true;
    if (s->TypeOf(key) == SettingType::Int) {
        int v = s->GetInt(key, 1);
        if (v == 0 || v == 1) return v == 1;
        Log::Warning(std::string("settings: \"") + key + "\" holds " + std::to_string(v) +
                     ", not 0 or 1; using 1");
    } else {
        Log::Warning(std::string("settings: \"") + key + "\" is not a whole number; using 1");
    }
    s->SetInt(key, 1);
    return true;
}

bool AdsSwitchedOn(const Engine& engine) { return ReadServiceSwitch(engine, kAdsEnabledKey); }

bool AnalyticsSwitchedOn(const Engine& engine) {
    return ReadServiceSwitch(engine, kAnalyticsEnabledKey);
}

}  // namespace ty
