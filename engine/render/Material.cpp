/*
 * Keeps a material's named values in a plain list searched front to back by exact name, so the
 * first of two entries with the same name is the one read and written.
 */
#include "engine/render/Material.h"

#include "engine/content/Fields.h"

namespace engine {

void MaterialFloat::Describe(Fields<MaterialFloat>& f) { f("name", &MaterialFloat::name)("value", &MaterialFloat::value); }

void Material::Describe(Fields<Material>& f) {
    f("color", &Material::color)("emission", &Material::emission)("blend", &Material::blend)("lit", &Material::lit)(
        "floats", &Material::floats);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    for (const MaterialFloat& property : floats) {
        if (property.name == name) return property.value;
    }
    return fallback;
}

void Material::SetFloat(std::string_view name, float value) {
    for (MaterialFloat& property : floats) {
        if (property.name == name) {
            property.value = value;
            return;
        }
    }
    // Reached only when no entry has the name, so setting a value adds no duplicates.
    floats.push_back({std::string(name), value});
}

}  // namespace engine
