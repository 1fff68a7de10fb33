#pragma once
// The consent gate of the start-up: it starts the consent manager's flow and opens once the flow reports that the
// dialog has been answered. Then it records advertising and analytics consent in the save record (saving it,
// which is refused before the game is initialised) and tells the ad SDK. While the dialog waits the player cannot
// move, and the loading panel shows exactly while the player has not given GDPR consent. The interface framework's window manager takes this role over.

#include "engine/scene/Component.h"
#include "game/flow/UIContracts.h"

namespace game {

class ConsentGate final : public engine::Component, public IConsentGate {
public:
    void Init(IPrivacyPolicySaveData& saveData, const UILayers& layers, bool isNewInstall) override;
    bool IsPrivacyPolicyDone() const override { return m_done; }
    bool IsPrivacyPolicyWindowActive() const override;

    bool IsInitialized() const { return m_initialized; }
    const UILayers& Layers() const { return m_layers; }

private:
    void OnFlowComplete();
    // The player stands still until the flow is done; the loading panel shows while GDPR consent is missing.
    void ApplyToGame(bool flowDone) const;

    IPrivacyPolicySaveData* m_saveData = nullptr;
    UILayers m_layers;
    bool m_initialized = false;
    bool m_done = false;
};

}  // namespace game
