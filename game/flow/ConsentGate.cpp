/*
 * Starts the consent flow once and keeps the player and the loading panel in step with it. Init()
 * applies the closed state and hands the service a callback; when that runs, OnFlowComplete()
 * updates the save record, marks the gate done and applies the open state.
 */
#include "game/flow/ConsentGate.h"

#include "engine/log/Log.h"
#include "engine/scene/Ref.h"
#include "game/flow/GameManager.h"
#include "save/manager/IPrivacyPolicySaveData.h"
#include "sdk/SdkServices.h"

namespace game {

void ConsentGate::Init(IPrivacyPolicySaveData& saveData, const UILayers& layers, bool /*isNewInstall*/) {
    if (m_initialized) return;
    m_initialized = true;
    m_saveData = &saveData;
    m_layers = layers;
    sdk::SdkServices* services = sdk::SdkServices::Find();
    if (!services) {
        engine::Log::Error("ConsentGate: no consent service in this run; the gate stays closed");
        return;
    }
    // Comes before StartFlow(): should the flow complete at once, the closed state must not
    // overwrite the open one.
    ApplyToGame(false);
    // The answer may arrive after this component is gone; the Ref then yields null and the
    // callback does nothing.
    engine::Ref<ConsentGate> self(this);
    services->Consent().StartFlow([self] {
        if (ConsentGate* gate = self.Get()) gate->OnFlowComplete();
    });
}

bool ConsentGate::IsPrivacyPolicyWindowActive() const {
    sdk::SdkServices* services = sdk::SdkServices::Find();
    return services && services->Consent().IsDialogShowing();
}

void ConsentGate::OnFlowComplete() {
    m_saveData->SetHasUserConsentAdvertising(true);
    m_saveData->SetHasUserConsentAnalytics(true);
    m_saveData->Save();
    if (GameManager* manager = GameManager::Instance()) {
        if (IAdMediationManager* ads = manager->m_adMediationManager.Get()) ads->SetHasUserConsent(true);
    }
    m_done = true;
    ApplyToGame(true);
    engine::Log::Info("ConsentGate: consent flow done");
}

void ConsentGate::ApplyToGame(bool flowDone) const {
    const GameManager* manager = GameManager::Instance();
    sdk::SdkServices* services = sdk::SdkServices::Find();
    // Without a game manager or the services nothing changes, neither the panel nor the movement.
    if (!manager || !services) return;
    manager->SetLoadingPanelVisible(!services->Consent().HasGdprConsent());
    manager->SetPlayerMovementEnabled(flowDone);
}

}  // namespace game
