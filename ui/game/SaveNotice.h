#pragma once
// The notice that tells the player their progress is at risk: a save that could not be read and was kept aside,
// a save that failed (a read-only folder, a full disk), or a run that does not save at all. It shows the save
// manager's notice text on a small panel; a passing notice hides after m_passingSeconds of real time, a lasting
// one stays until the save manager clears it. It changes only when the notice does.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class SaveDataManager;

class SaveNotice final : public engine::Component {
public:
    static void Describe(engine::Fields<SaveNotice>& f);
    engine::Ref<engine::GameObject> m_panel;   // shown while there is a notice
    engine::Ref<engine::Text> m_text;
    float m_passingSeconds = 8.f;

    void Start() override;
    void OnDestroy() override;

    // Shows what `save` has to say now, and again whenever it changes (tests call it with their own manager).
    void Follow(SaveDataManager& save);

private:
    void Show();
    engine::Routine HideAfter(float seconds);

    SaveDataManager* m_save = nullptr;
    engine::Subscription m_changed;
    engine::RoutineHandle m_hide;
};

}  // namespace game
