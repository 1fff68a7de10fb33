#pragma once
// The experience bar of the HUD: the player's level and how far it is into the next one. It trails the save
// record: when the record has gained levels, the bar fills up once per level, and each fill plays the level-up
// sound and announces the level on the bus (Event_PlayerLevelUp), so a gain of two levels is two fills and two
// events. It is the experience bar the player-level gates and the world unlock read, from its creation on.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/shared/IExperienceBar.h"

#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIPlayerExpBar final : public engine::Component, public IExperienceBar {
public:
    static void Describe(engine::Fields<UIPlayerExpBar>& f);
    engine::Ref<engine::Image> m_fillImage;
    engine::Ref<engine::Text> m_textPlayerLevel;
    std::string m_formatPlayerLevel = "LEVEL {0}";   // {0}: the shown level counted from 1
    float m_lerpSpeed = 10;                           // share of the way to the target per second
    engine::Ref<engine::Text> m_experienceText;      // optional: "{shown}/{needed}"

    // The bar of the HUD, or null.
    static UIPlayerExpBar* Instance();

    int CurrentLevelIndex() const override { return m_currentLevel; }
    float CurrentExpPercent() const { return m_currentExpPercent; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Apply();
    void ApplyExperienceText();

    int m_currentLevel = 0;
    float m_currentExpPercent = 0;   // 0..1
    bool m_started = false;          // a bar hidden and shown again keeps its state (and its pending level-ups)
    int m_shownLevel = -1;           // the texts are written again only when what they show moves
    int m_shownExp = -1;
    int m_shownNeeded = -1;
};

}  // namespace game
