#pragma once
// Base of everything the window manager holds: windows, popups, the heads-up display, health bars, flyers, the
// loading screen and the dimming background. The manager sets every field below; an element only reads them.

#include "engine/scene/Component.h"
#include "ui/framework/UIElementTypes.h"
#include "ui/framework/UITemplateCheck.h"

#include <string>
#include <vector>

namespace engine {
class Selectable;
}

namespace game {

class UIManager;

class UIElement : public engine::Component, public IUITemplateCheck {
public:
    // Takes the element into the manager's care: interactable, not removed, named after its template.
    virtual void Construct(const std::string& name, UILifeTime lifeTime, int layer, bool isUnique);
    // Sets the interactable flag of every selectable below the element, inactive ones included.
    virtual void SetInteractable(bool value);
    // Elements that are not windows finish closing at once: DestroySelf destroys, DisableSelf deactivates.
    virtual void StartClose(FinalAction finalAction);
    // The back key, offered to the topmost interactable elements first; true when this element used it up.
    virtual bool OnBackKey() { return false; }

    std::string TemplateProblem(const engine::Template& source, int node) const override { return {}; }

    UILifeTime LifeTime() const { return m_lifeTime; }
    bool IsRemoved() const { return m_removed; }
    bool HasDisabledOthers() const { return m_hasDisabledOthers; }
    int Layer() const { return m_layer; }
    bool IsInteractable() const { return m_interactable; }
    bool IsClosing() const { return m_isClosing; }
    int PrevIndex() const { return m_prevIndex; }
    bool IsUnique() const { return m_isUnique; }

protected:
    void SetClosing(bool closing) { m_isClosing = closing; }
    // For elements that set their selectables' flags themselves.
    void SetInteractableFlag(bool value) { m_interactable = value; }

private:
    friend class UIManager;

    UILifeTime m_lifeTime = UILifeTime::Permanent;
    bool m_removed = false;
    bool m_hasDisabledOthers = false;
    int m_layer = 0;
    bool m_interactable = true;
    bool m_isClosing = false;
    int m_prevIndex = 0;
    bool m_isUnique = false;
    std::vector<engine::Selectable*> m_selectables;   // scratch for SetInteractable
};

}  // namespace game
