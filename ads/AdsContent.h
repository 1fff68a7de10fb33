#pragma once
// The ad layer's components, under the names content uses.

namespace engine {
class ContentLibrary;
}

namespace game {

void RegisterAdsContent(engine::ContentLibrary& content);

}  // namespace game
