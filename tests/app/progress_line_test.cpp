#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/ProgressLine.h"

namespace ty::app {
namespace {

TEST(ProgressLine, OffATerminalOnlyTheClosingLineIsWritten) {
    std::ostringstream out;
    ProgressLine bar(out, "exporting", false);
    for (int i = 1; i <= 50; ++i) bar.Update(i, 50);
    bar.Finish("done");
    EXPECT_EQ(out.str(), "done\n");
}

TEST(ProgressLine, OnATerminalOneLineIsRedrawnThenClosed) {
    std::ostringstream out;
    ProgressLine bar(out, "exporting", true);
    for (int i = 1; i <= 400; ++i) bar.Update(i, 400);
    bar.Finish("done");
    const std::string s = out.str();
    EXPECT_EQ(s.find('\n'), s.size() - 6) << "only the bar's end and the closing line end lines";
    EXPECT_TRUE(s.ends_with("\ndone\n"));
    // Redrawn when the percentage moves (0 % to 100 %), not on every frame.
    const auto redraws = std::count(s.begin(), s.end(), '\r');
    EXPECT_EQ(redraws, 101);
    const std::string last = s.substr(s.rfind('\r') + 1, s.find('\n') - s.rfind('\r') - 1);
    EXPECT_EQ(last, "exporting [" + std::string(30, '#') + "] 100% 400/400");
}

TEST(ProgressLine, AnErrorAfterTheBarStartsOnItsOwnLine) {
    std::ostringstream out;
    ProgressLine bar(out, "exporting", true);
    bar.Update(1, 4);
    bar.EndLine();
    out << "tumbleyard: broke\n";
    const std::string s = out.str();
    EXPECT_TRUE(s.ends_with("1/4\ntumbleyard: broke\n")) << s;
    EXPECT_NE(s.find("[#######-"), std::string::npos) << s;  // a quarter of 30 cells
}

}  // namespace
}  // namespace ty::app
