#include "app/ScriptActions.h"

#include <cfloat>

#include "app/NumberArgument.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/QuoteText.h"

namespace ty::app {

ScriptActions::ScriptActions() {
    Add("log", {"log TEXT...", 1, -1, [](Engine&, const std::vector<std::string>& a, std::string&) {
                    std::string text;
                    for (auto& w : a) text += (text.empty() ? "" : " ") + w;
                    Log::Info("script: " + QuoteText(text));
                    return true;
                }});
    Add("timescale", {"timescale SCALE", 1, 1,
                      [](Engine& e, const std::vector<std::string>& a, std::string& err) {
                          auto s = ParseNumber(a[0], {0, FLT_MAX}, err);
                          if (!s) {
                              err = "timescale " + err;
                              return false;
                          }
                          float scale = static_cast<float>(*s);
                          if (scale > kMaxScriptTimeScale) {
                              Log::Warning("timescale " + a[0] + " is clamped to " +
                                           std::to_string(int(kMaxScriptTimeScale)));
                              scale = kMaxScriptTimeScale;
                          }
                          e.time().timeScale = scale;
                          return true;
                      }});
    Add("load", {"load SCENE", 1, 1, [](Engine& e, const std::vector<std::string>& a, std::string& err) {
                     if (!e.HasScene(a[0])) {
                         err = "unknown scene " + QuoteText(a[0]);
                         return false;
                     }
                     e.LoadScene(a[0]);
                     return true;
                 }});
    Add("quit", {"quit", 0, 0, [](Engine& e, const std::vector<std::string>&, std::string&) {
                     e.Quit();
                     return true;
                 }});
}

const ActionSpec* ScriptActions::Find(const std::string& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : &it->second;
}

}  // namespace ty::app
