#pragma once

namespace engine {
class ContentLibrary;
}

namespace game {

// Makes the skin system, the skin objects and the components that wear skins nameable in content.
void RegisterSkinsContent(engine::ContentLibrary& content);

}  // namespace game
