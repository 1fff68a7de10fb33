#pragma once
// The volume below a waiting pet: whatever enters it while the pet waits opens the pet's offer window, and
// leaving closes the window. The volume's layer lets only the player's body meet it.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Template;
}  // namespace engine

namespace game {

class PetInput;
class UIWindow;

class PetTrigger final : public engine::Component {
public:
    static void Describe(engine::Fields<PetTrigger>& f);
    engine::AssetRef<engine::Template> m_windowPrefab;   // the pet offer window
    engine::Ref<PetInput> m_petInput;                    // found in a parent when not set

    UIWindow* Window() const;
    // Its offer is on screen and not on its way out.
    bool IsOfferOpen() const;

    void Awake() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void CloseWindow();

    engine::Ref<UIWindow> m_window;
};

}  // namespace game
