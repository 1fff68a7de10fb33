/*
 * Enters the UI component classes and one data type into the content library under string names.
 * It runs straight through with no conditions and keeps no state of its own; what it registers
 * lives in the library passed in. Register takes the class as a template argument, so each class
 * needs its header here, and a new component needs both an include and a line in the function.
 */
#include "ui/game/UIGameComponents.h"

#include "engine/content/ContentLibrary.h"
#include "ui/game/DungeonDisplay.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/HUD.h"
#include "ui/game/IdleGold.h"
#include "ui/game/LootCountDisplay.h"
#include "ui/game/LootCountManager.h"
#include "ui/game/NoInternetLabel.h"
#include "ui/game/NpcWindowTrigger.h"
#include "ui/game/RVGenericSkinElement.h"
#include "ui/game/SkinSelectionInterstitial.h"
#include "ui/game/UINpcLootConverter.h"
#include "ui/game/UINpcLootMiner.h"
#include "ui/game/SaveNotice.h"
#include "ui/game/UILandscapePlacement.h"
#include "ui/game/UILevelElement.h"
#include "ui/game/UILevelSelection.h"
#include "ui/game/UILootFlyer.h"
#include "ui/game/UIBuffSlot.h"
#include "ui/game/UIChest.h"
#include "ui/game/UIChestRoom.h"
#include "ui/game/UIDeath.h"
#include "ui/game/UIFarmDisplay.h"
#include "ui/game/UIFarmTool.h"
#include "ui/game/UIFarmToolSelection.h"
#include "ui/game/UIGetBuff.h"
#include "ui/game/UIGetPet.h"
#include "ui/game/UIIdleGold.h"
#include "ui/game/UIIdleGoldConfirmation.h"
#include "ui/game/UIRVGetBuff.h"
#include "ui/game/UINewWorldUnlocked.h"
#include "ui/game/UINotification.h"
#include "ui/game/UINpcBuilding.h"
#include "ui/game/UINpcPlayerUpgrade.h"
#include "ui/game/UIPlayerExpBar.h"
#include "ui/game/UIReviewPrompt.h"
#include "ui/game/UIRewardDisplay.h"
#include "ui/game/UIRewardReceived.h"
#include "ui/game/UIScreenOrientation.h"
#include "ui/game/UISettings.h"
#include "ui/game/UIShowWhenFilling.h"
#include "ui/game/UISkinElement.h"
#include "ui/game/UISkinPopup.h"
#include "ui/game/UISkinUnlock.h"
#include "ui/game/UIWinScreen.h"
#include "ui/game/UIWinScreen2.h"
#include "ui/game/UIWSGetLootRV.h"

namespace game {

void RegisterUIGameContent(engine::ContentLibrary& content) {
    // Held by reference so that the entries land in the library's own registry; a copy would take
    // them and be lost at the end of the function.
    engine::ComponentRegistry& components = content.Components();
    // The name is a literal that the compiler does not tie to the class. Renaming a class leaves
    // its string as it was, and content that uses the old name depends on that; changing the
    // string means changing the content too.
    components.Register<GameUIManager>("GameUIManager");
    components.Register<HUD>("HUD");
    components.Register<LootCountManager>("LootCountManager");
    components.Register<LootCountDisplay>("LootCountDisplay");
    components.Register<UILootFlyer>("UILootFlyer");
    components.Register<SaveNotice>("SaveNotice");
    components.Register<UIScreenOrientation>("UIScreenOrientation");
    components.Register<UILandscapePlacement>("UILandscapePlacement");
    components.Register<UIShowWhenFilling>("UIShowWhenFilling");
    components.Register<UIBuffSlot>("UIBuffSlot");
    components.Register<UIGetBuff>("UIGetBuff");
    components.Register<UIGetPet>("UIGetPet");
    components.Register<UIRVGetBuff>("UIRVGetBuff");
    // Windows derived from UIWindow go into the same registry as plain components such as
    // UIFarmTool; there is no separate list for them.
    components.Register<UIDeath>("UIDeath");
    components.Register<UIFarmTool>("UIFarmTool");
    // Works as a pair with UIFarmTool: the selection looks for that component on each prefab
    // instance it creates and skips an instance without it.
    components.Register<UIFarmToolSelection>("UIFarmToolSelection");
    components.Register<UIFarmDisplay>("UIFarmDisplay");
    components.Register<DungeonDisplay>("DungeonDisplay");
    components.Register<UILevelElement>("UILevelElement");
    components.Register<UILevelSelection>("UILevelSelection");
    components.Register<UIWinScreen>("UIWinScreen");
    components.Register<UIWinScreen2>("UIWinScreen2");
    components.Register<UINewWorldUnlocked>("UINewWorldUnlocked");
    components.Register<UIWSGetLootRV>("UIWSGetLootRV");
    components.Register<UIPlayerExpBar>("UIPlayerExpBar");
    components.Register<UINpcPlayerUpgrade>("UINpcPlayerUpgrade");
    components.Register<UINotification>("UINotification");
    components.Register<UIRewardDisplay>("UIRewardDisplay");
    components.Register<UIRewardReceived>("UIRewardReceived");
    components.Register<UIChest>("UIChest");
    components.Register<UIChestRoom>("UIChestRoom");
    components.Register<IdleGold>("IdleGold");
    components.Register<UIIdleGold>("UIIdleGold");
    // UIIdleGold opens this window from a prefab and its template check demands the component on
    // the prefab's root, so the two belong together.
    components.Register<UIIdleGoldConfirmation>("UIIdleGoldConfirmation");
    components.Register<UINpcBuilding>("UINpcBuilding");
    components.Register<NpcWindowTrigger>("NpcWindowTrigger");
    components.Register<UISkinUnlock>("UISkinUnlock");
    components.Register<UISkinElement>("UISkinElement");
    components.Register<UISkinPopup>("UISkinPopup");
    components.Register<RVGenericSkinElement>("RVGenericSkinElement");
    components.Register<SkinSelectionInterstitial>("SkinSelectionInterstitial");
    components.Register<UINpcLootConverter>("UINpcLootConverter");
    components.Register<UINpcLootMiner>("UINpcLootMiner");
    components.Register<UISettings>("UISettings");
    components.Register<UIReviewPrompt>("UIReviewPrompt");
    components.Register<NoInternetLabel>("NoInternetLabel");
    // A configuration is data and not a component, so it goes to the library itself and not to the
    // component registry.
    content.RegisterDataType<NoInternetLabelConfig>("NoInternetLabelConfig");
}

}  // namespace game
