#include "app/Script.h"

#include <algorithm>
#include <sstream>

#include "app/RunCommand.h"
#include "platform/core/NumberArgument.h"
#include "platform/core/QuoteText.h"

namespace ty::app {

bool ParseScript(const std::string& text, std::vector<ScriptAction>& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    out.clear();
    while (std::getline(in, raw)) {
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (w[0] != "at") return fail("expected 'at SECONDS ACTION ...', got " + QuoteText(w[0]));
        if (w.size() < 3) return fail("expected 'at SECONDS ACTION ...'");
        std::string why;
        auto at = ParseNumber(w[1], {0, kMaxRunSeconds}, why);
        if (!at) return fail("the time " + why);
        ScriptAction a;
        a.at = *at;
        a.name = w[2];
        a.args.assign(w.begin() + 3, w.end());
        a.line = lineNo;
        out.push_back(std::move(a));
    }
    // Stable: actions at the same time keep their written order.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.at < b.at; });
    return true;
}

}  // namespace ty::app
