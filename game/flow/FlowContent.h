#pragma once

namespace engine {
class ContentLibrary;
}

namespace game {

// Makes the game-flow components (game manager, level loader, levels and their pieces, boot, consent gate) and
// the GameManagerData type nameable in content.
void RegisterFlowContent(engine::ContentLibrary& content);

}  // namespace game
