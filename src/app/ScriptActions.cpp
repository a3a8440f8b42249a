/*
 * Supplies the engine-level script actions and the table lookup that the loader and runner use.
 * The constructor fills in the built-in actions, and AddGameActions adds the game's own to the
 * same table. Callbacks index their words directly, so the caller must have checked the count
 * against minArgs and maxArgs.
 */
#include "app/ScriptActions.h"

#include <charconv>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ty::app {

// The whole word must be a number, so "1x" fails although 1 has then already been stored in out;
// use out only on success.
bool ParseFloatArg(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

ScriptActions::ScriptActions() {
    Add("log", {"log TEXT...", 1, -1, [](Engine&, const std::vector<std::string>& a, std::string&) {
                    std::string text;
                    // The parser split the text at white space, so words are rejoined with single
                    // spaces and longer gaps are lost.
                    for (auto& w : a) text += (text.empty() ? "" : " ") + w;
                    Log::Info("script: " + text);
                    return true;
                }});
    Add("timescale", {"timescale SCALE", 1, 1,
                      [](Engine& e, const std::vector<std::string>& a, std::string& err) {
                          float s;
                          if (!ParseFloatArg(a[0], s) || s < 0) {
                              err = "timescale needs a number >= 0";
                              return false;
                          }
                          e.time().timeScale = s;
                          return true;
                      }});
    Add("load", {"load SCENE", 1, 1, [](Engine& e, const std::vector<std::string>& a, std::string& err) {
                     if (!e.HasScene(a[0])) {
                         err = "unknown scene '" + a[0] + "'";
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

// The pointer leads into the map and stays valid while other actions are added, as map entries do
// not move.
const ActionSpec* ScriptActions::Find(const std::string& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : &it->second;
}

}  // namespace ty::app
