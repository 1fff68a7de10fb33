#pragma once
// Settings of the whole project that content provides before anything else compiles: the names of the 32
// layers (templates name layers) and the pairs of layers that do not collide.

#include "engine/content/FieldsFwd.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

struct LayerSettings {
    static void Describe(Fields<LayerSettings>& f);
    std::array<std::string, 32> names;                           // "" leaves a layer unnamed
    std::vector<std::array<std::string, 2>> ignoreCollisions;    // pairs of layer names

    void Apply() const;
};

}  // namespace engine
