#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"

namespace ty {
namespace {

TEST(LayerNames, TheEngineNamesOnlyItsReservedLayers) {
    LayerNames names;
    EXPECT_EQ(names.NameToLayer("Default"), 0);
    EXPECT_EQ(names.NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(names.LayerToName(5), "UI");
    for (int l = Layers::FirstGameLayer; l < Layers::Count; ++l)
        EXPECT_EQ(names.LayerToName(l), "") << l;
    EXPECT_EQ(names.NameToLayer("Ragdoll"), -1);
    EXPECT_EQ(names.NameToLayer(""), -1);
    EXPECT_EQ(names.LayerToName(-1), "");
    EXPECT_EQ(names.LayerToName(32), "");
}

TEST(LayerNames, RegisteredNamesResolveBothWaysAndBuildMasks) {
    LayerNames names;
    names.Register(8, "Ragdoll");
    names.Register(31, "Last");
    names.Register(8, "Ragdoll");  // again, as a second content start would
    EXPECT_EQ(names.NameToLayer("Ragdoll"), 8);
    EXPECT_EQ(names.LayerToName(31), "Last");
    EXPECT_EQ(names.GetMask({"Default", "Ragdoll", "Last", "Nowhere"}).value,
              1u | 1u << 8 | 1u << 31);
    EXPECT_EQ(names.GetMask({"Nowhere"}).value, 0u);
}

TEST(LayerNames, EachEngineHasItsOwnTable) {
    Engine a, b;
    a.layers().Register(9, "Car");
    EXPECT_EQ(a.layers().NameToLayer("Car"), 9);
    EXPECT_EQ(b.layers().NameToLayer("Car"), -1);
}

TEST(LayerNames, MisuseStopsWithAMessage) {
    LayerNames names;
    names.Register(8, "Ragdoll");
    EXPECT_DEATH(names.Register(1, "Mine"), "belong to the engine");
    EXPECT_DEATH(names.Register(32, "Mine"), "8..31");
    EXPECT_DEATH(names.Register(8, "Car"), "already has another name");
    EXPECT_DEATH(names.Register(9, "Ragdoll"), "already another layer");
    EXPECT_DEATH(names.Register(9, "Default"), "already another layer");
}

TEST(LayerMask, WithoutDropsOneLayerAndIgnoresAnUnknownOne) {
    const LayerMask m(0b1011u);
    EXPECT_EQ(m.Without(1).value, 0b1001u);
    EXPECT_EQ(m.Without(2).value, 0b1011u);
    EXPECT_EQ(m.Without(-1).value, 0b1011u);
    EXPECT_EQ(LayerMask::Everything().Without(31).value, 0x7FFFFFFFu);
}

}  // namespace
}  // namespace ty
