#include "app/ScriptActions.h"

#include <cfloat>
#include <climits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberArgument.h"
#include "platform/core/QuoteText.h"
#include "platform/core/ScriptHooks.h"
#include "platform/core/WallClock.h"
#include "platform/input/Input.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/UiSystem.h"

namespace ty::app {
namespace {

ActionDef KeyAction(const char* usage, bool down) {
    return {usage, 1, 1, [down](Engine& e, const std::vector<std::string>& a, std::string& err) {
                auto key = KeyFromName(a[0]);
                if (!key) {
                    err = "unknown key " + QuoteText(a[0]);
                    return false;
                }
                Input* input = e.GetSystem<Input>();
                if (!input) {
                    err = "no input system";
                    return false;
                }
                input->InjectKey(*key, down);
                return true;
            }};
}

// Interface controls by object name, through the same dispatch as a finger.
ActionDef UiAction(const char* usage, bool (*op)(UiSystem&, const std::string&)) {
    return {usage, 1, 1, [op](Engine& e, const std::vector<std::string>& a, std::string& err) {
                UiSystem* ui = e.GetSystem<UiSystem>();
                if (!ui) {
                    err = "no interface system";
                    return false;
                }
                if (!op(*ui, a[0])) {
                    err = "no pressable control named " + QuoteText(a[0]) + " is on screen";
                    return false;
                }
                return true;
            }};
}

}  // namespace

void AddEngineActions(ScriptHooks& hooks) {
    hooks.Register("AdvanceClock",
                   {"AdvanceClock SECONDS|DURATION (e.g. 90, 24h, -2h, 1d)", 1, 1,
                    [](Engine& e, const std::vector<std::string>& a, std::string& err) {
                        auto s = ParseDuration(a[0]);
                        if (!s) {
                            err = "AdvanceClock needs seconds or a number with s, m, h or d, got " +
                                  QuoteText(a[0]);
                            return false;
                        }
                        WallClockOf(e).Advance(*s);
                        return true;
                    }});
    hooks.Register(
        "log", {"log TEXT...", 1, -1, [](Engine&, const std::vector<std::string>& a, std::string&) {
                    std::string text;
                    for (auto& w : a) text += (text.empty() ? "" : " ") + w;
                    Log::Info("script: " + QuoteText(text));
                    return true;
                }});
    hooks.Register("timescale",
                   {"timescale SCALE", 1, 1,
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
    hooks.Register("load", {"load SCENE", 1, 1,
                            [](Engine& e, const std::vector<std::string>& a, std::string& err) {
                                if (!e.HasScene(a[0])) {
                                    err = "unknown scene " + QuoteText(a[0]);
                                    return false;
                                }
                                e.LoadScene(a[0]);
                                return true;
                            }});
    hooks.Register("quit",
                   {"quit", 0, 0, [](Engine& e, const std::vector<std::string>&, std::string&) {
                        e.Quit();
                        return true;
                    }});
    hooks.Register("press", UiAction("press NAME", [](UiSystem& ui, const std::string& n) {
                       return ui.Press(n);
                   }));
    // The words after NAME, joined by single spaces, as if typed into the field.
    hooks.Register("type", {"type NAME TEXT...", 2, -1,
                            [](Engine& e, const std::vector<std::string>& a, std::string& err) {
                                UiSystem* ui = e.GetSystem<UiSystem>();
                                std::string text;
                                for (size_t i = 1; i < a.size(); ++i)
                                    text += (i > 1 ? " " : "") + a[i];
                                if (ui && ui->EnterText(a[0], text)) return true;
                                err = "no text field named " + QuoteText(a[0]) + " is on screen";
                                return false;
                            }});
    hooks.Register("down", UiAction("down NAME", [](UiSystem& ui, const std::string& n) {
                       return ui.PointerDown(n);
                   }));
    hooks.Register("up", UiAction("up NAME", [](UiSystem& ui, const std::string& n) {
                       return ui.PointerUp(n);
                   }));
    hooks.Register("joystick", {"joystick NAME X Y", 3, 3,
                                [](Engine& e, const std::vector<std::string>& a, std::string& err) {
                                    float xy[2];
                                    if (!ParseNumbers({a.data() + 1, 2}, {-1, 1}, xy, err)) {
                                        err = "joystick " + err;
                                        return false;
                                    }
                                    const Vector2 v(xy[0], xy[1]);
                                    UiSystem* ui = e.GetSystem<UiSystem>();
                                    if (!ui || !ui->SetJoystick(a[0], v)) {
                                        err = "no joystick named " + QuoteText(a[0]) +
                                              " is on screen";
                                        return false;
                                    }
                                    return true;
                                }});
    hooks.Register("hold", KeyAction("hold KEY", true));
    hooks.Register("release", KeyAction("release KEY", false));
    hooks.Register("setint", {"setint KEY VALUE", 2, 2,
                              [](Engine& e, const std::vector<std::string>& a, std::string& err) {
                                  auto n = ParseNumber(a[1], {INT_MIN, INT_MAX, true}, err);
                                  if (!n) {
                                      err = "setint " + err;
                                      return false;
                                  }
                                  const int v = static_cast<int>(*n);
                                  if (!e.settings()) {
                                      err = "no settings store";
                                      return false;
                                  }
                                  e.settings()->SetInt(a[0], v);
                                  return true;
                              }});
}

}  // namespace ty::app
