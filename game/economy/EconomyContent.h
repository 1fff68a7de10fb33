#pragma once

namespace engine {
class ContentLibrary;
}

namespace game {

// Makes the economy's components nameable in content: "Loot", "LootHolder", "FakeChild", "DestroyTimer",
// "RigidbodyDisabler", "LootCollectedText", "Resource", "ResourceHitter", "TreeObject",
// "SequentialChildColliderEnabler", "ConstructionTrigger", "ConstructionDisplay", "ConstructionDisplayElement".
void RegisterEconomyContent(engine::ContentLibrary& content);

}  // namespace game
