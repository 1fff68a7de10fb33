/*
 * Shows one pet and, after a watched ad, writes it to the save as equipped. Enable copies what it
 * needs from the PetInput into the widgets and keeps only the id, so the window does not hold on
 * to the pet itself. That id is the state of the offer: OnAdClosed acts only while it is set and
 * clears it once the pet is taken. The close button and the ad both end in Close, and StartClose
 * releases the ad button.
 */
#include "ui/game/UIGetPet.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/PetInput.h"
#include "game/flow/Functions.h"
#include "game/flow/GameManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplateCheck.h"

namespace game {

namespace {

// Fills in the first "{0}" only: "YOU FOUND A {0}" with "CAT" gives "YOU FOUND A CAT". A format
// without it is shown as it is.
std::string WithPetName(const std::string& format, const std::string& name) {
    std::string text = format;
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, name);
    return text;
}

}  // namespace

void UIGetPet::Describe(engine::Fields<UIGetPet>& f) {
    DescribeWindow(f);
    f("m_rvButtonGetPet", &UIGetPet::m_rvButtonGetPet)("m_buttonClose", &UIGetPet::m_buttonClose)(
        "m_headerFormat", &UIGetPet::m_headerFormat)("m_headerText", &UIGetPet::m_headerText)(
        "m_destriptionFormat", &UIGetPet::m_destriptionFormat)("m_descriptionText", &UIGetPet::m_descriptionText)(
        "m_imagePetIcon", &UIGetPet::m_imagePetIcon)("m_textStat", &UIGetPet::m_textStat);
}

void UIGetPet::Awake() {
    UIWindow::Awake();
    if (engine::Button* close = m_buttonClose.Get()) m_closeClicked = close->OnClick.Subscribe([this] { Close(); });
}

void UIGetPet::Enable(const PetInput& pet) {
    m_petId = pet.m_id;
    if (GameRewardedAdButton* button = m_rvButtonGetPet.Get()) {
        button->Create([] {}, [this](bool watched) { OnAdClosed(watched); });
    }
    // A pet without an icon leaves the sprite already on the image.
    if (engine::Image* icon = m_imagePetIcon.Get(); icon && pet.m_icon) icon->SetSprite(pet.m_icon);
    if (engine::Text* header = m_headerText.Get()) header->SetText(WithPetName(m_headerFormat, pet.m_name));
    if (engine::Text* text = m_descriptionText.Get()) text->SetText(WithPetName(m_destriptionFormat, pet.m_name));
    if (engine::Text* stat = m_textStat.Get()) stat->SetText(Functions::FormatStat(pet.m_statType, pet.m_statValue));
}

void UIGetPet::OnAdClosed(bool watched) {
    // An empty id means nothing is on offer or the pet was already taken, so a second report
    // changes nothing.
    if (!watched || !m_petId) return;
    if (GameManager* manager = GameManager::Instance()) manager->SaveManager().SetPetSaveState(*m_petId, PetSaveState::Equipped);
    // Cleared only after the save call, which still reads the id.
    m_petId.reset();
    Close();
}

void UIGetPet::Close() {
    UIManager* manager = UIManager::InstanceBase();
    // An inactive or closing window is left alone, so a late click does not deactivate it twice.
    if (manager && IsActiveAndEnabled() && !IsClosing()) manager->DeactivateUIElement(this);
}

void UIGetPet::StartClose(FinalAction finalAction) {
    // Tested before the base call, so the button is released by the call that begins the closing
    // and not again by later ones.
    if (!IsClosing()) {
        if (GameRewardedAdButton* button = m_rvButtonGetPet.Get()) button->Destroy();
    }
    UIWindow::StartClose(finalAction);
}

std::string UIGetPet::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    // The description text is not listed: it may stay unset, and Enable then skips that line.
    return UITemplateCheck::FirstUnset({{"m_rvButtonGetPet", UITemplateCheck::IsSet(m_rvButtonGetPet)},
                                        {"m_buttonClose", UITemplateCheck::IsSet(m_buttonClose)},
                                        {"m_headerText", UITemplateCheck::IsSet(m_headerText)},
                                        {"m_imagePetIcon", UITemplateCheck::IsSet(m_imagePetIcon)},
                                        {"m_textStat", UITemplateCheck::IsSet(m_textStat)}});
}

}  // namespace game
