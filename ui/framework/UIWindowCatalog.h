#pragma once
// The interface templates the game ships, with the layer, uniqueness and lifetime each is opened with, a data
// asset checked when content loads:
//
//   {"data": "UIWindowCatalog", "values": {"m_windows": [
//       {"name": "consent", "window": "ui/windows/consent", "layer": "PrivacyPolicy", "unique": true}]}}
//
// A template that cannot be opened (no UIElement on its root, a required reference not set, an animation index
// its data lacks), an unknown layer or a name used twice is a content error naming the window. The UI gallery
// shows the entries in order.

#include "engine/content/AssetRef.h"
#include "engine/content/FieldsFwd.h"
#include "ui/framework/UIElementTypes.h"
#include "game/shared/UILayer.h"

#include <string>
#include <vector>

namespace engine {
struct DecodeContext;
class Template;
}  // namespace engine

namespace game {

struct UIWindowCatalogEntry {
    static void Describe(engine::Fields<UIWindowCatalogEntry>& f);
    std::string name;                            // short and unique: the gallery's picture is <name>.png
    engine::AssetRef<engine::Template> window;
    std::string layer = "PopupWindow";           // a UILayer name
    bool unique = true;
    UILifeTime lifeTime = UILifeTime::Permanent;

    UILayer Layer() const { return m_layer; }

private:
    friend struct UIWindowCatalog;
    UILayer m_layer = UILayer::PopupWindow;   // resolved from `layer` when content loads
};

struct UIWindowCatalog {
    static void Describe(engine::Fields<UIWindowCatalog>& f);
    std::vector<UIWindowCatalogEntry> m_windows;

    const UIWindowCatalogEntry* Find(const std::string& name) const;
    void Link(engine::DecodeContext& context);
};

}  // namespace game
