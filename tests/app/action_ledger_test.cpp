#include <gtest/gtest.h>

#include "app/ActionLedger.h"

namespace ty::app {
namespace {

TEST(ActionLedger, KeepsTheNewestActionsAndCountsEveryOneAndItsFailures) {
    ActionLedger ledger(4);
    for (int i = 0; i < 1000; ++i) ledger.Add({{"frame", i}, {"ok", i % 10 != 3}});
    EXPECT_EQ(ledger.count(), 1000u);
    EXPECT_EQ(ledger.failures(), 100u);
    const nlohmann::ordered_json kept = ledger.KeptJson();
    ASSERT_EQ(kept.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(kept[i]["frame"], 996 + i);
    // An entry without its "ok" is a failure, not a success.
    ledger.Add({{"frame", 1000}});
    EXPECT_EQ(ledger.failures(), 101u);
}

}  // namespace
}  // namespace ty::app
