#pragma once
// The chest room of a player level: a row of chests with their rewards on show. One chest opens for free; after
// that the others are offered for rewarded ads. The game is paused while the room is open, and the room cannot be
// closed before a chest has been opened.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "game/flow/GameManagerData.h"
#include "ui/framework/UIWindow.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class UIChest;

class UIChestRoom final : public UIWindow {
public:
    static void Describe(engine::Fields<UIChestRoom>& f);
    std::vector<engine::Ref<UIChest>> m_chests;
    engine::Ref<engine::Text> m_levelText;              // optional
    std::string m_levelTextFormat = "LEVEL {0}";        // {0}: the player level counted from 1
    engine::Ref<engine::Button> m_buttonClose;

    // Pauses the game and shows the room's rewards on its chests, every chest closed.
    void Enable(const ChestRoomData& data);
    // Closes the room once a chest has been opened; ignored before.
    void OnClickedClose();

    int OpenedChestCount() const { return m_openedChestCount; }
    const ChestRoomData& Data() const { return m_data; }

    void Awake() override;
    void StartClose(FinalAction finalAction) override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

private:
    void OnClickedFree(size_t chest);
    void OnAdClosed(size_t chest, bool watched);
    void RefreshCloseButton();

    ChestRoomData m_data;
    int m_openedChestCount = 0;
    bool m_paused = false;   // this room's share of the counted pause is held
    std::vector<engine::Subscription> m_freeClicked;
    engine::Subscription m_closeClicked;
};

}  // namespace game
