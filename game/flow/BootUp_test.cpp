/*
 * Plays a small boot scene in a headless world and watches it hand over to the game scene. The
 * fixture adds both scenes and loads the first, and the tests then step frames and follow the
 * component through a Ref, which turns empty once its scene is gone.
 */
#include "game/flow/BootUp.h"

#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIComponents.h"

namespace game {
namespace {

class BootUpTest : public engine::TestWorld {
protected:
    void SetUp() override {
        Content().Components().Register<BootUp>("BootUp");
        engine::RegisterUIContent(Content());
        AddContent("scenes/game", R"({"object": {"name": "GameRoot"}})");
        // The bar's image is authored at 0.7, so a reading of 0 later shows that Start() has reset
        // it.
        AddContent("scenes/boot", R"({"object": {"name": "Boot", "components": [{"type": "BootUp",
                                        "m_delayLoadScene": 1, "m_maxSmoothLoadingTime": 0.5,
                                        "m_loadingBar": {"ref": "Bar"}}],
                                        "children": [{"name": "Bar", "components": [{"type": "Image",
                                            "m_type": "Filled", "m_fillAmount": 0.7}]}]}})");
        // The order matters: the boot scene is index 0, and the game scene must be index 1 to
        // match kGameSceneIndex.
        AddContent("settings/scenes", R"({"data": "SceneList", "values": {"scenes": ["scenes/boot", "scenes/game"]}})");
        ASSERT_TRUE(GetEngine().Scenes().LoadSceneNow(0));
        m_boot = GetWorld().FindObjectOfType<BootUp>();
        ASSERT_NE(m_boot, nullptr);
    }
    // The switch is a static of the program and would otherwise carry over into the next test.
    void TearDown() override { BootUp::SetFastBoot(false); }
    engine::Ref<BootUp> m_boot;
};

TEST_F(BootUpTest, WaitsTheDelayThenFillsTheBarAndLoadsTheGameScene) {
    // One frame short of the 1 s delay at 60 frames per second.
    Frames(59);
    EXPECT_TRUE(m_boot);
    EXPECT_FLOAT_EQ(m_boot->LoadingBarValue(), 0.f);
    EXPECT_FLOAT_EQ(m_boot->m_loadingBar->FillAmount(), 0.f) << "the bar starts empty";
    Frames(2);   // the delay is over: the load starts in the background
    ASSERT_TRUE(m_boot);
    float previous = m_boot->LoadingBarValue();
    for (int i = 0; i < 20 && m_boot; ++i) {
        Frames(1);
        if (!m_boot) break;
        EXPECT_GE(m_boot->LoadingBarValue(), previous * 0.9f);
        EXPECT_FLOAT_EQ(m_boot->m_loadingBar->FillAmount(), m_boot->LoadingBarValue());
        previous = m_boot->LoadingBarValue();
    }
    Frames(20);
    EXPECT_FALSE(m_boot) << "the boot scene is replaced";
    EXPECT_NE(GetWorld().FindByName("GameRoot"), nullptr);
    EXPECT_EQ(GetWorld().ActiveSceneName(), "scenes/game");
}

TEST_F(BootUpTest, FastBootShortensOnlyTheDelay) {
    BootUp::SetFastBoot(true);
    // Loaded again because Start() reads the switch. The delay of 0.1 s and the smoothing of 0.5 s
    // take about 36 frames, within the 60 below; the full 1 s delay would need about 90.
    ASSERT_TRUE(GetEngine().Scenes().LoadSceneNow(0));
    Frames(60);
    EXPECT_NE(GetWorld().FindByName("GameRoot"), nullptr);
}

}  // namespace
}  // namespace game
