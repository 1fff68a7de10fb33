/*
 * Pushes the project's layer names and non-colliding pairs into the global Layers tables.
 */
#include "engine/app/ProjectSettings.h"

#include "engine/content/Fields.h"
#include "engine/scene/Tags.h"

namespace engine {

void LayerSettings::Describe(Fields<LayerSettings>& f) {
    f("names", &LayerSettings::names)("ignoreCollisions", &LayerSettings::ignoreCollisions);
}

void LayerSettings::Apply() const {
    Layers::ResetToDefaults();
    for (int i = 0; i < kLayerCount; ++i) {
        if (!names[i].empty()) Layers::SetName(i, names[i]);
    }
    // Must follow the loop above: NameToLayer can find a pair's layers only once they are named.
    for (const auto& [a, b] : ignoreCollisions) Layers::SetCollision(Layers::NameToLayer(a), Layers::NameToLayer(b), false);
}

}  // namespace engine
