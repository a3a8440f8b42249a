#include <gtest/gtest.h>

#include "game/flow/InterfaceSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSystem.h"
#include "platform/core/Core.h"
#include "platform/io/SettingsStore.h"
#include "platform/ui/Ui.h"

using namespace ty;

TEST(InterfaceSounds, EveryButtonPressClicksUnlessEffectsAreOff) {
    SettingsStore settings;
    Engine e;
    e.SetSettings(&settings);
    e.AddSystem(std::make_unique<SoundSystem>(AudioBackendKind::Null));
    auto* ui = e.AddSystem(std::make_unique<UiSystem>(e));
    GameObject* canvas = e.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    GameObject* btn = e.CreateGameObject("BtnTest", &canvas->transform());
    btn->AddComponent<RectTransform>()->sizeDelta = {200, 80};
    btn->AddComponent<UiImage>();
    btn->AddComponent<Button>();
    auto* sounds = e.CreateGameObject("Sounds")->AddComponent<InterfaceSounds>();
    e.Frame(1.0 / 60.0);
    ASSERT_TRUE(ui->Press("BtnTest"));
    e.Frame(1.0 / 60.0);
    EXPECT_EQ(sounds->clicksPlayed(), 1);
    EXPECT_EQ(sounds->GetComponent<AudioSource>()->oneShotCount(), 1);
    settings.SetInt("SFX", 0);
    ASSERT_TRUE(ui->Press("BtnTest"));
    e.Frame(1.0 / 60.0);
    EXPECT_EQ(sounds->clicksPlayed(), 1);
}
