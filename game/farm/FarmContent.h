#pragma once

namespace engine {
class ContentLibrary;
}

namespace game {

// Makes the farm's components nameable in content: "FarmTrigger", "FarmTile", "FarmMiniGameTrigger",
// "SwipeDetector".
void RegisterFarmContent(engine::ContentLibrary& content);

}  // namespace game
