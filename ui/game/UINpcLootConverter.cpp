/*
 * Shows a converter's offers and carries out its sales. Awake wires the buttons, Enable hands over
 * the zone's parameters, and Update then keeps the texts and buttons in step with what the player
 * carries. The selling buttons and the rewarded ad all meet in Convert, which checks that a batch
 * is carried, takes the counts from the parameters and leaves the exchange to ConvertLoot. Shown
 * and sold amounts both come from GetCountsByPercentage, so they agree for the same carried count.
 */
#include "ui/game/UINpcLootConverter.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/animation/Animator.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/InterstitialPlacements.h"
#include "game/flow/LevelManager.h"
#include "game/shared/ILootHolder.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplateCheck.h"

#include <cctype>

namespace game {

namespace {

// Looked up at each use, so the window holds no pointer to the player's loot between frames. Null
// without a LevelManager; callers then show a count of 0 and sell nothing.
ILootHolder* ConverterPlayerHolder() {
    LevelManager* level = LevelManager::Instance();
    return level ? level->PlayerLootHolder() : nullptr;
}

void SetConverterText(const engine::Ref<engine::Text>& text, int value) {
    if (engine::Text* t = text.Get()) t->SetText(std::to_string(value));
}

}  // namespace

// The strings are the keys that window templates use for these fields, so renaming one means
// changing the templates too.
void UINpcLootConverter::Describe(engine::Fields<UINpcLootConverter>& f) {
    DescribeWindow(f);
    f("m_headerText", &UINpcLootConverter::m_headerText)("m_headerFormat", &UINpcLootConverter::m_headerFormat)(
        "m_buttonConvertHalf", &UINpcLootConverter::m_buttonConvertHalf)(
        "m_buttonConvertAll", &UINpcLootConverter::m_buttonConvertAll)(
        "m_rvButtonConvertAll", &UINpcLootConverter::m_rvButtonConvertAll)(
        "m_buttonClose", &UINpcLootConverter::m_buttonClose)("m_animator", &UINpcLootConverter::m_animator)(
        "m_lootIcon", &UINpcLootConverter::m_lootIcon)("m_txtFullWoodCount", &UINpcLootConverter::m_txtFullWoodCount)(
        "m_txtFullGoldCount", &UINpcLootConverter::m_txtFullGoldCount)(
        "m_txtHalfWoodCount", &UINpcLootConverter::m_txtHalfWoodCount)(
        "m_txtHalfGoldCount", &UINpcLootConverter::m_txtHalfGoldCount)(
        "m_txtRVGoldCount", &UINpcLootConverter::m_txtRVGoldCount)(
        "m_closeWindowOnSell", &UINpcLootConverter::m_closeWindowOnSell);
}

void UINpcLootConverter::Awake() {
    UIWindow::Awake();
    if (engine::Button* half = m_buttonConvertHalf.Get()) m_halfClicked = half->OnClick.Subscribe([this] { Convert(0.5f, 1); });
    if (engine::Button* all = m_buttonConvertAll.Get()) m_allClicked = all->OnClick.Subscribe([this] { Convert(1.f, 1); });
    if (engine::Button* close = m_buttonClose.Get()) {
        m_closeClicked = close->OnClick.Subscribe([this] {
            if (UIManager* manager = UIManager::InstanceBase()) manager->CloseUIElement(this);
        });
    }
    if (GameRewardedAdButton* rv = m_rvButtonConvertAll.Get()) {
        // Only a watched ad sells. Convert checks the carried loot again at that moment, since it
        // may have changed since the button was pressed.
        rv->Create([] {}, [this](bool watched) {
            if (watched) Convert(1.f, 2);
        });
    }
}

void UINpcLootConverter::Enable(const LootConverterParam& param) {
    m_param = param;
    // The kind sold, not the level's own: a converter may buy more than one kind in a level.
    std::string kind(engine::EnumToName(m_param.m_inputLootType));
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (engine::Text* header = m_headerText.Get()) {
        std::string text = m_headerFormat;
        // Replaces the first "{0}", three characters long; a format without it is shown as it
        // stands.
        if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, kind);
        header->SetText(text);
    }
    const GameManagerData* tuning = GameManager::Data();
    const auto index = static_cast<size_t>(m_param.m_inputLootType);
    if (engine::Image* icon = m_lootIcon.Get(); icon && tuning && index < tuning->m_lootIconsByType.size()) {
        icon->SetSprite(tuning->m_lootIconsByType[index]);
    }
    // Forces the texts to be rebuilt. Without it, a window enabled again with another rate but the
    // same carried count would keep the old amounts.
    m_shownHave = -1;
    RefreshTexts();
}

bool UINpcLootConverter::CanConvert() const {
    const ILootHolder* holder = ConverterPlayerHolder();
    // A batch size of zero is refused first, because any count would satisfy the comparison after
    // it. With batches of 10, carrying 9 is too little and 10 is enough.
    return holder && m_param.m_inputLootCount > 0 && holder->GetLootCount(m_param.m_inputLootType) >= m_param.m_inputLootCount;
}

void UINpcLootConverter::RefreshTexts() {
    const ILootHolder* holder = ConverterPlayerHolder();
    const int have = holder ? holder->GetLootCount(m_param.m_inputLootType) : 0;
    if (have == m_shownHave) return;
    m_shownHave = have;
    int input = 0, output = 0;
    // Carrying 35 at 10 for 5 shows 30 for 15 as the full sale, 30 as the rewarded output and 10
    // for 5 as the half sale. The factor 2 below has to match the multiplier the rewarded button
    // passes to Convert.
    m_param.GetCountsByPercentage(1.f, have, input, output);
    SetConverterText(m_txtFullWoodCount, input);
    SetConverterText(m_txtFullGoldCount, output);
    SetConverterText(m_txtRVGoldCount, 2 * output);
    m_param.GetCountsByPercentage(0.5f, have, input, output);
    SetConverterText(m_txtHalfWoodCount, input);
    SetConverterText(m_txtHalfGoldCount, output);
}

void UINpcLootConverter::Update() {
    UIWindow::Update();
    RefreshTexts();
    const bool can = CanConvert();
    if (engine::Button* half = m_buttonConvertHalf.Get()) half->SetInteractable(can);
    if (engine::Button* all = m_buttonConvertAll.Get()) all->SetInteractable(can);
    if (GameRewardedAdButton* rv = m_rvButtonConvertAll.Get(); rv && rv->GetGameObject().ActiveInHierarchy()) {
        rv->SetInteractable(can);
    }
}

void UINpcLootConverter::Convert(float percentage, int rvMultiplier) {
    // This also covers a missing holder, which is why the holder is dereferenced below without a
    // check of its own.
    if (!CanConvert()) return;
    int input = 0, output = 0;
    m_param.GetCountsByPercentage(percentage, ConverterPlayerHolder()->GetLootCount(m_param.m_inputLootType), input, output);
    // The multiplier raises the output alone: 30 wood at 10 for 5 gives 15, or 30 after an ad, and
    // costs 30 either way.
    ConvertLoot(input, rvMultiplier * output);
    RefreshTexts();
    if (percentage < 1.f || !m_closeWindowOnSell) return;
    if (engine::Animator* animator = m_animator.Get()) {
        animator->SetTrigger("close");
    } else if (UIManager* manager = UIManager::InstanceBase(); manager && !IsClosing()) {
        // Without an animator to play its closing, the window closes through the manager.
        manager->CloseUIElement(this);
    }
}

// Does not check that the player carries inputCount; Convert does so before calling. The target is
// optional, and without one RemoveLoot receives a null transform.
void UINpcLootConverter::ConvertLoot(int inputCount, int outputCount) {
    ILootHolder* holder = ConverterPlayerHolder();
    if (!holder) return;
    engine::GameObject* target = m_param.m_lootTargetTrans.Get();
    holder->RemoveLoot(m_param.m_inputLootType, inputCount, m_param.m_lootTargetLocalOffset,
                       target ? &target->GetTransform() : nullptr);
    holder->AddLoot(m_param.m_outputLootType, outputCount, true, std::nullopt, std::nullopt, true, false);
}

void UINpcLootConverter::StartClose(FinalAction finalAction) {
    // Read before the base call starts the closing, so the first call asks and a repeated one
    // during the closing does not.
    if (!IsClosing()) {
        if (IAdPacing* pacing = GameManager::AdPacing()) {
            pacing->ShowNowOrNever(InterstitialPlacements::kWindowClosedNpcLootConverter);
            pacing->ShowReviewPromptIfAllowed();
        }
    }
    UIWindow::StartClose(finalAction);
}

std::string UINpcLootConverter::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    // Just the two plain selling buttons are required. The other references are checked for null
    // where they are used, so a template may leave them out.
    return UITemplateCheck::FirstUnset({{"m_buttonConvertHalf", UITemplateCheck::IsSet(m_buttonConvertHalf)},
                                        {"m_buttonConvertAll", UITemplateCheck::IsSet(m_buttonConvertAll)}});
}

}  // namespace game
