#pragma once
// The second screen after a won arena: home to the last peaceful world, or on to the next arena (which asks for
// the review prompt once it has loaded).

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "ui/framework/UIWindow.h"

#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class UIWinScreen2 final : public UIWindow {
public:
    static void Describe(engine::Fields<UIWinScreen2>& f);
    engine::Ref<engine::Button> m_buttonHome;
    engine::Ref<engine::Button> m_buttoNext;
    engine::Ref<engine::Text> m_textLevelName;
    std::string m_levelNameFormat = "ARENA {0}";   // {0}: the arenas won so far

    void OnClickedHome();
    void OnClickedNext();

    void Awake() override;
    void OnEnable() override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    bool Deactivate();

    engine::Subscription m_homeClicked;
    engine::Subscription m_nextClicked;
};

}  // namespace game
