/*
 * Plays the label's appearance as one tween sequence over the position and alpha of a single text.
 * isVisible guards it: Show sets the flag, and either the callback at the end of the sequence or
 * Hide clears it, so a repeated Show does not restart a running appearance.
 */
#include "ui/game/NoInternetLabel.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void NoInternetLabel::Describe(engine::Fields<NoInternetLabel>& f) {
    f("Label", &NoInternetLabel::Label)("Config", &NoInternetLabel::Config);
}

void NoInternetLabel::SetAlpha(float alpha) {
    if (engine::Text* label = Label.Get()) label->SetAlpha(alpha);
}

void NoInternetLabel::Show() {
    engine::Text* label = Label.Get();
    if (isVisible || !label || !Config) return;
    m_tween.Kill();
    const NoInternetLabelConfig& config = *Config;
    engine::RectTransform& rect = engine::RectTransform::Require(GetGameObject());
    const float x = rect.AnchoredPosition().x;
    rect.SetAnchoredPosition({x, config.SpawnPositionInY});
    SetAlpha(0.f);
    isVisible = true;
    engine::Ref<NoInternetLabel> self = this;
    m_tween = engine::Tweens::NewSequence();
    // A Join runs alongside the Append before it. With 0.4 s up and 2 s down the label is fully
    // shown after 0.4 s and gone after 2.4 s.
    m_tween.Append(engine::Tweens::AnchorMove(rect, {x, config.MaxPositionInY}, config.DurationFromSpawnToMaxYPosition))
        .Join(engine::Tweens::Fade(*label, 1.f, config.DurationFromSpawnToMaxYPosition))
        .Append(engine::Tweens::AnchorMove(rect, {x, config.MinPositionInY}, config.DurationFromMaxToMinYPosition))
        .Join(engine::Tweens::Fade(*label, 0.f, config.DurationFromMaxToMinYPosition))
        .AppendCallback([self] {
            // The callback runs later, so it goes through a Ref and does nothing if the label no
            // longer exists.
            if (NoInternetLabel* shown = self.Get()) {
                shown->SetAlpha(0.f);
                shown->isVisible = false;
            }
        });
    m_tween.SetUpdate(engine::TweenTime::Unscaled).SetLink(GetGameObject());
}

void NoInternetLabel::Hide() {
    m_tween.Kill();
    SetAlpha(0.f);
    // Cleared by hand, as the sequence that would have done it was killed; a flag left set would
    // make Show refuse later calls.
    isVisible = false;
}

void NoInternetLabel::OnDestroy() { m_tween.Kill(); }

}  // namespace game
