#pragma once

namespace engine {
class ContentLibrary;
}

namespace game {

// The game's window manager and HUD components by their content names.
void RegisterUIGameContent(engine::ContentLibrary& content);

}  // namespace game
