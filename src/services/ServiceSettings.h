#pragma once
// The settings page's service switches. Both are ints in the settings store,
// 1 = on (also when absent), 0 = off:
//   "AdsEnabled"        advertising; off = no ads manager, every caller takes
//                       its no-advertising path
//   "AnalyticsEnabled"  analytics; off = no event leaves the game
namespace ty {

class Engine;

inline constexpr const char* kAdsEnabledKey = "AdsEnabled";
inline constexpr const char* kAnalyticsEnabledKey = "AnalyticsEnabled";

// The switch's stored value. Anything but 0 or 1 is bad data: one warning,
// and the default is stored in its place so the page shows what is in force.
bool ReadServiceSwitch(const Engine& engine, const char* key);

bool AdsSwitchedOn(const Engine& engine);
bool AnalyticsSwitchedOn(const Engine& engine);

}  // namespace ty
