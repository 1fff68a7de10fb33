#pragma once

namespace engine {
class ContentLibrary;
}

namespace game {

// Makes the UUID component and the SkinTable data type nameable in content.
void RegisterSaveManagerContent(engine::ContentLibrary& content);

}  // namespace game
