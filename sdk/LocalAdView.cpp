/*
 * Shows the local SDK's ads as two engine objects, a card and a banner strip, made from templates
 * when needed and then switched on and off. Button clicks set flags that the SDK collects through
 * the Take methods, so an ad is closed by the SDK and not by the click itself. Prepare may draw
 * both objects almost invisibly beforehand; opening an ad or setting the banner cuts that warm-up
 * short. While an ad runs, updates are compared with the m_shown values, which OpenFullScreen
 * resets for the next ad.
 */
#include "sdk/LocalAdView.h"

#include "engine/app/Engine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace sdk {
namespace {

// Gives null for a path the template lacks, so the callers test the result and a template may
// leave parts out.
template <class T> T* ComponentAt(engine::GameObject& root, std::string_view path) {
    engine::Transform* child = root.GetTransform().Find(path);
    return child ? child->GetGameObject().GetComponent<T>() : nullptr;
}

engine::GameObject* ObjectAt(engine::GameObject& root, std::string_view path) {
    engine::Transform* child = root.GetTransform().Find(path);
    return child ? &child->GetGameObject() : nullptr;
}

}  // namespace

LocalAdView::LocalAdView(std::string cardTemplate, std::string bannerTemplate)
    : m_cardTemplate(std::move(cardTemplate)), m_bannerTemplate(std::move(bannerTemplate)) {
    // The countdown reuses this buffer: its longest text, "Ad ends in " with an 11-character int,
    // takes 22 characters and fits without growing.
    m_countdownText.reserve(32);
}

// A missing template is reported once; the ads then run unseen.
engine::GameObject* LocalAdView::Make(const std::string& templateName) {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    std::shared_ptr<const engine::Template> source = engine ? engine->Content().FindTemplate(templateName) : nullptr;
    if (!source) {
        // Having no engine ends here just like a missing template. One flag serves both templates,
        // so only the first failure is named in the log.
        if (!m_reportedMissing) engine::Log::Error("AdMediation SDK: no ad template '{}'; ads run unseen", templateName);
        m_reportedMissing = true;
        return nullptr;
    }
    engine::GameObject& object = engine::Instantiate(*source);
    engine->GetWorld().DontDestroyOnLoad(object);
    return &object;
}

bool LocalAdView::MakeCard() {
    if (m_card) return true;
    engine::GameObject* card = Make(m_cardTemplate);
    if (!card) return false;
    card->SetActive(false);
    m_card = card;
    m_countdown = ComponentAt<engine::Text>(*card, "Card/Countdown");
    m_close = ObjectAt(*card, "Card/Close");
    m_rewardEarned = ObjectAt(*card, "Card/RewardEarned");
    if (auto* close = ComponentAt<engine::Button>(*card, "Card/Close")) {
        m_closeClick = close->OnClick.Subscribe([this] { m_closeClicked = true; });
    }
    if (auto* body = ComponentAt<engine::Button>(*card, "Card/Body")) {
        m_adClick = body->OnClick.Subscribe([this] { m_adClicked = true; });
    }
    return true;
}

constexpr int kWarmFrames = 3;
// Drawn, so the renderer meets everything the card needs, yet one step above nothing on a 256-level display.
constexpr float kWarmAlpha = 1.f / 255.f;

// m_warmFramesLeft carries the state. The first call makes both objects, shows them and sets 3;
// the next two count to 2 and 1, and the fourth reaches 0 and hides them. A missing template also
// sets 0, so the attempt is not repeated each frame.
void LocalAdView::Prepare() {
    if (m_warmFramesLeft == 0) return;
    if (m_warmFramesLeft < 0) {
        if (!MakeCard() || !MakeBanner()) {
            m_warmFramesLeft = 0;
            return;
        }
        m_warmFramesLeft = kWarmFrames;
        SetWarming(true);
        return;
    }
    if (--m_warmFramesLeft == 0) SetWarming(false);
}

// Every text shows the characters it will need.
void LocalAdView::SetWarming(bool warming) {
    for (engine::GameObject* root : {m_card.Get(), m_banner.Get()}) {
        if (!root) continue;
        if (auto* group = root->GetComponent<engine::CanvasGroup>()) {
            group->SetAlpha(warming ? kWarmAlpha : 1.f);
            // While warming, the objects lie over the game almost unseen, so they must let clicks
            // through to it.
            group->m_blocksRaycasts = !warming;
            group->m_interactable = !warming;
        }
        root->SetActive(warming);
    }
    if (engine::GameObject* close = m_close.Get()) close->SetActive(warming);
    if (engine::GameObject* reward = m_rewardEarned.Get()) reward->SetActive(warming);
    // Holds the letters of both countdown texts and the ten digits; new wording in SetCountdown
    // needs its characters added here.
    if (engine::Text* countdown = m_countdown.Get()) countdown->SetText(warming ? "Reward in Ad ends in 0123456789" : "");
    if (!m_card) return;
    if (auto* title = ComponentAt<engine::Text>(*m_card, "Card/Title")) title->SetText(warming ? "Rewarded ad Advertisement" : "");
    if (auto* label = ComponentAt<engine::Text>(*m_card, "Card/Placement")) {
        label->SetText(warming ? "abcdefghijklmnopqrstuvwxyz_0123456789{}" : "");
    }
}

void LocalAdView::OpenFullScreen(AdFormat format, const std::string& placement) {
    if (!MakeCard()) return;
    // The warm-up has to end before the texts are set, because SetWarming(false) empties them and
    // switches the card off. It also restores full alpha and lets the card take clicks.
    if (m_warmFramesLeft > 0) {
        m_warmFramesLeft = 0;
        SetWarming(false);
    }
    m_rewarded = format == AdFormat::Rewarded;
    m_closeClicked = m_adClicked = false;
    // No real countdown is -1, so the first update writes the text and switches the countdown back
    // on after a rewarded ad hid it.
    m_shownSeconds = -1;
    m_shownClose = m_shownReward = false;
    if (engine::GameObject* close = m_close.Get()) close->SetActive(false);
    if (engine::GameObject* reward = m_rewardEarned.Get()) reward->SetActive(false);
    if (auto* title = ComponentAt<engine::Text>(*m_card, "Card/Title")) {
        title->SetText(m_rewarded ? "Rewarded ad" : "Advertisement");
    }
    if (auto* label = ComponentAt<engine::Text>(*m_card, "Card/Placement")) label->SetText(placement);
    m_card->SetActive(true);
}

void LocalAdView::SetCountdown(int secondsLeft) {
    engine::Text* countdown = m_countdown.Get();
    if (!countdown || secondsLeft == m_shownSeconds) return;
    m_shownSeconds = secondsLeft;
    m_countdownText.clear();
    fmt::format_to(std::back_inserter(m_countdownText), "{} {}", m_rewarded ? "Reward in" : "Ad ends in", secondsLeft);
    countdown->SetText(m_countdownText);
    // At 0 a rewarded countdown disappears, while the other kind stays and reads "Ad ends in 0".
    countdown->GetGameObject().SetActive(secondsLeft > 0 || !m_rewarded);
}

// Only what changed is touched, so a running ad costs nothing per frame.
void LocalAdView::UpdateFullScreen(int secondsLeft, bool closeVisible, bool rewardEarned) {
    if (!m_card) return;
    SetCountdown(secondsLeft);
    if (closeVisible != m_shownClose) {
        m_shownClose = closeVisible;
        if (engine::GameObject* close = m_close.Get()) close->SetActive(closeVisible);
    }
    if (rewardEarned != m_shownReward) {
        m_shownReward = rewardEarned;
        if (engine::GameObject* reward = m_rewardEarned.Get()) reward->SetActive(rewardEarned);
        if (engine::Text* countdown = m_countdown.Get()) countdown->GetGameObject().SetActive(!rewardEarned);
    }
}

void LocalAdView::CloseFullScreen() {
    if (engine::GameObject* card = m_card.Get()) card->SetActive(false);
}

bool LocalAdView::IsFullScreenOpen() const {
    const engine::GameObject* card = m_card.Get();
    return card && card->ActiveSelf();
}

bool LocalAdView::MakeBanner() {
    if (m_banner) return true;
    engine::GameObject* banner = Make(m_bannerTemplate);
    if (!banner) return false;
    m_banner = banner;
    if (auto* strip = ComponentAt<engine::Button>(*banner, "Strip")) {
        m_bannerClick = strip->OnClick.Subscribe([this] { m_bannerClicked = true; });
    }
    banner->SetActive(false);
    return true;
}

void LocalAdView::SetBannerVisible(bool visible) {
    // Hiding must not create a banner, so the template is made only for showing.
    if (visible && !MakeBanner()) return;
    if (m_warmFramesLeft > 0) {
        // With the counter at 0, Prepare does not count on and hide a banner shown here.
        // SetWarming(false) switches the banner off as well, so it has to run before SetActive
        // below.
        m_warmFramesLeft = 0;
        SetWarming(false);
    }
    if (engine::GameObject* banner = m_banner.Get()) banner->SetActive(visible);
}

bool LocalAdView::IsBannerVisible() const {
    const engine::GameObject* banner = m_banner.Get();
    return banner && banner->ActiveSelf();
}

}  // namespace sdk
