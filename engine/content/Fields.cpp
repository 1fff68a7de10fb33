/*
 * Decoding walks the JSON keys, so a field the content leaves out keeps the value the object
 * already had; encoding walks the table and writes each field.
 */
#include "engine/content/Fields.h"

#include <algorithm>

namespace engine {

void FieldTable::Add(std::unique_ptr<FieldBase> field) {
    // Must come before the move, which empties the pointer; the field object itself stays put, so
    // the raw pointer remains valid.
    if (field->HasRefs()) m_refFields.push_back(field.get());
    m_fields.push_back(std::move(field));
}

const FieldBase* FieldTable::Find(std::string_view name) const {
    for (const auto& f : m_fields) {
        if (f->Name() == name) return f.get();
    }
    return nullptr;
}

void FieldTable::DecodeObject(const Json& j, void* object, DecodeContext& c,
                              std::initializer_list<std::string_view> skip) const {
    if (!j.is_object()) c.Fail("expected an object");
    for (const auto& [key, value] : j.items()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        DecodeContext::Scope scope(c, key);
        const FieldBase* field = Find(key);
        if (!field) c.Fail("unknown field");
        field->Decode(value, object, c);
    }
}

Json FieldTable::EncodeObject(const void* object) const {
    Json j = Json::object();
    for (const auto& f : m_fields) j[f->Name()] = f->Encode(object);
    return j;
}

}  // namespace engine
