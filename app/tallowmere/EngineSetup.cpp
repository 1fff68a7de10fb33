#include "app/tallowmere/EngineSetup.h"

#include "app/tallowmere/AutoplayBuildingTaps.h"
#include "app/tallowmere/AutoplayLevelScreenTaps.h"
#include "app/tallowmere/AutoplayNpcTaps.h"
#include "app/tallowmere/AutoplayOfferTaps.h"
#include "app/tallowmere/AutoplayRewardTaps.h"
#include "app/tallowmere/AutoplaySettingsTaps.h"
#include "app/tallowmere/AutoplaySkinTaps.h"
#include "app/tallowmere/ConsentClickSource.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/DesktopInputSource.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UIOverlayLink.h"
#include "engine/ui/UISystem.h"
#include "sdk/SdkServices.h"

namespace game {

void AddEngineSystems(engine::Engine& engine, const CommandLine& options, engine::Window* window) {
    engine::PlatformOptions platform;
    if (!options.dataDir.empty()) platform.dataDir = options.dataDir;
    platform.openUrls = !options.headless;
    engine::Platform& platformSystem = engine.AddSystem(std::make_unique<engine::Platform>(platform));

    std::unique_ptr<engine::InputSource> input;
    if (options.headless) {
        input = std::make_unique<engine::ScriptedInputSource>();
    } else {
        input = std::make_unique<engine::DesktopInputSource>();
    }
    // --autoplay answers buff offers with taps as well; under the consent answer, which steps aside once done.
    if (options.autoplay) input = std::make_unique<AutoplayOfferTaps>(options.seed, std::move(input));
    // And the screens between levels: the won arena's gold and way on, a new world's announcement and the map.
    if (options.autoplay) input = std::make_unique<AutoplayLevelScreenTaps>(options.seed, std::move(input));
    // And the NPC windows it walks into: sell at the converter, upgrade a miner it can pay for, else close.
    if (options.autoplay) input = std::make_unique<AutoplayNpcTaps>(std::move(input));
    // And the building window's upgrade button, whenever the hero carries the price.
    if (options.autoplay) input = std::make_unique<AutoplayBuildingTaps>(std::move(input));
    // And the reward windows: chest rooms, idle gold, and now and then the HUD's boost button.
    if (options.autoplay) input = std::make_unique<AutoplayRewardTaps>(options.seed, std::move(input));
    // And skins: it answers skin offers and buys a coin skin in the skin window when the gold allows.
    if (options.autoplay) input = std::make_unique<AutoplaySkinTaps>(std::move(input));
    // And one visit to the settings: the music off and on again.
    if (options.autoplay) input = std::make_unique<AutoplaySettingsTaps>(std::move(input));
    // --consent answers the real consent window with a tap through the pointer input, as a player would.
    if (!options.consent.empty()) {
        input = std::make_unique<ConsentClickSource>(options.consent == "accept", std::move(input));
    }
    engine.AddSystem(std::make_unique<engine::Input>(std::move(input)));
    // Tweens before the UI, so tweened values show in the same frame; the UI after the input it reads.
    engine.AddSystem(std::make_unique<engine::TweenSystem>());
    engine::UISystem& ui = engine.AddSystem(std::make_unique<engine::UISystem>());

    engine.AddSystem(std::make_unique<engine::PhysicsSystem>(engine));
    engine.AddSystem(std::make_unique<engine::NavigationSystem>());
    engine.AddSystem(std::make_unique<engine::AnimationSystem>());

    engine::AudioOptions audio;
    audio.useDevice = !options.headless;
    if (!options.audioCapture.empty()) audio.capture = options.audioCapture;
    engine.AddSystem(std::make_unique<engine::AudioSystem>(audio));

    std::unique_ptr<engine::RenderSystem> render = window ? engine::RenderSystem::CreateGl(*window) : nullptr;
    // Headless runs lay the screen out at the --window size too, so a landscape layout can be played unattended.
    const engine::PixelSize screen {options.windowWidth, options.windowHeight};
    engine::RenderSystem& renderer = engine.AddSystem(render ? std::move(render) : engine::RenderSystem::CreateNull(screen));
    // After the UI's layout (its LateFrame) and before rendering, the canvas' draw list goes to the renderer.
    engine.AddSystem(std::make_unique<engine::UIOverlayLink>(ui, renderer, window));

    sdk::SdkOptions services;
    services.ads.initDelaySeconds = options.adsInitDelay;
    services.ads.neverInitialize = options.adsNeverInit;
    services.ads.fillRate = options.adFillRate;
    services.ads.loadLatencySeconds = options.adLoadLatency;
    services.ads.loadFailureRate = options.adLoadFailureRate;
    services.ads.showFailureRate = options.adShowFailureRate;
    services.ads.adLengthSeconds = options.adLength;
    // The unattended player closes an ad as soon as it can, unless told how to answer.
    services.ads.watchAnswer = options.adWatch == "finish"                      ? sdk::AdWatchAnswer::Finish
                               : options.adWatch == "close" || options.autoplay ? sdk::AdWatchAnswer::Close
                                                                                : sdk::AdWatchAnswer::Person;
    services.ads.seed = options.seed;
    for (const auto& [name, value] : options.adTestVariables) services.ads.testVariables[name] = value;
    services.adCardTemplate = "ui/ads/ad_card";
    services.adBannerTemplate = "ui/ads/ad_banner";
    engine.AddSystem(std::make_unique<sdk::SdkServices>(engine.GetTime(), platformSystem, services));
}

}  // namespace game
