#pragma once
// The arena's number written in the level (over its gate, on a banner): the format with {0} = the arenas won so
// far + 1, so the first arena reads 1. It follows the save record, writing the text again only when the count
// has changed.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>

namespace engine {
struct DecodeContext;
class TextRenderer;
}

namespace game {

class DungeonDisplay final : public engine::Component {
public:
    static void Describe(engine::Fields<DungeonDisplay>& f);
    engine::Ref<engine::TextRenderer> m_textWorldSpaceDungeonIndex;
    std::string m_dungeonIndexFormatString = "ARENA {0}";

    void Link(engine::DecodeContext& context);

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
    int m_shownCount = -1;
};

}  // namespace game
