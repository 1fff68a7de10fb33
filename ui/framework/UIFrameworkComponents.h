#pragma once
// Names content uses for the window framework: its components and data types ("UIWindowAnimationData",
// "UIWindowCatalog", "UserConsentLocalization").

namespace engine {
class ComponentRegistry;
class ContentLibrary;
}  // namespace engine

namespace game {

void RegisterUIFrameworkComponents(engine::ComponentRegistry& registry);
// Components and data types.
void RegisterUIFrameworkContent(engine::ContentLibrary& content);

}  // namespace game
