#pragma once
// Field tables: a type lists its designer values once,
//
//   void CharacterMovement::Describe(Fields<CharacterMovement>& f) {
//       f("m_acceleration", &CharacterMovement::m_acceleration)("m_maxSpeed", &CharacterMovement::m_maxSpeed);
//   }
//
// and the table drives loading from content (unknown or mistyped fields are errors), copying values from a
// template's prototype into each new copy, rebinding object references, and dumps.

#include "engine/content/Codec.h"
#include "engine/content/FieldsFwd.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class FieldBase {
public:
    explicit FieldBase(std::string name) : m_name(std::move(name)) {}
    virtual ~FieldBase() = default;
    const std::string& Name() const { return m_name; }
    virtual void Decode(const Json& j, void* object, DecodeContext& c) const = 0;
    virtual Json Encode(const void* object) const = 0;
    virtual void Copy(const void* from, void* to) const = 0;
    virtual bool HasRefs() const = 0;
    virtual void Remap(void* object, const RefRemap& remap) const = 0;

private:
    std::string m_name;
};

class FieldTable {
public:
    void Add(std::unique_ptr<FieldBase> field);
    const FieldBase* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<FieldBase>>& All() const { return m_fields; }

    // Decodes every key of a JSON object; keys in `skip` belong to the caller (such as "type").
    void DecodeObject(const Json& j, void* object, DecodeContext& c,
                      std::initializer_list<std::string_view> skip = {}) const;
    Json EncodeObject(const void* object) const;
    void CopyAll(const void* from, void* to) const {
        for (const auto& f : m_fields) f->Copy(from, to);
    }
    bool HasRefs() const { return !m_refFields.empty(); }
    void RemapAll(void* object, const RefRemap& remap) const {
        for (const FieldBase* f : m_refFields) f->Remap(object, remap);
    }

private:
    std::vector<std::unique_ptr<FieldBase>> m_fields;
    std::vector<const FieldBase*> m_refFields;
};

template <class T, class V> class MemberField final : public FieldBase {
public:
    MemberField(std::string name, V T::*member) : FieldBase(std::move(name)), m_member(member) {}
    void Decode(const Json& j, void* object, DecodeContext& c) const override {
        Codec<V>::Decode(j, static_cast<T*>(object)->*m_member, c);
    }
    Json Encode(const void* object) const override { return Codec<V>::Encode(static_cast<const T*>(object)->*m_member); }
    void Copy(const void* from, void* to) const override {
        static_cast<T*>(to)->*m_member = static_cast<const T*>(from)->*m_member;
    }
    bool HasRefs() const override { return Codec<V>::kHasRefs; }
    void Remap(void* object, const RefRemap& remap) const override {
        if constexpr (Codec<V>::kHasRefs) Codec<V>::Remap(static_cast<T*>(object)->*m_member, remap);
    }

private:
    V T::*m_member;
};

template <class T> class Fields {
public:
    explicit Fields(FieldTable& table) : m_table(table) {}
    // Members of a base class are accepted, so a derived type's Describe can call its base's first.
    template <class V, class C> Fields& operator()(const char* name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        m_table.Add(std::make_unique<MemberField<T, V>>(name, static_cast<V T::*>(member)));
        return *this;
    }

private:
    FieldTable& m_table;
};

// The type whose Describe a type uses: itself, or the base class it inherits Describe from.
template <class F> struct DescribeArgOf;
template <class B> struct DescribeArgOf<void (*)(Fields<B>&)> {
    using type = B;
};
template <class T> using DescribedType = typename DescribeArgOf<decltype(&T::Describe)>::type;

template <class T> const FieldTable& FieldTableOf() {
    static_assert(std::is_same_v<DescribedType<T>, T>, "use FieldTableOf<DescribedType<T>>");
    static const FieldTable table = [] {
        FieldTable t;
        Fields<T> fields(t);
        T::Describe(fields);
        return t;
    }();
    return table;
}

// Nested records: any type with a static Describe is written as a JSON object of its fields.
template <class S> struct Codec<S, std::enable_if_t<HasDescribe<S>::value && !std::is_enum_v<S>>> {
    static constexpr bool kHasRefs = true;   // decided per table at run time; Remap is cheap when it has none
    using D = DescribedType<S>;
    static void Decode(const Json& j, S& v, DecodeContext& c) {
        if (!j.is_object()) c.Fail("expected an object");
        FieldTableOf<D>().DecodeObject(j, static_cast<D*>(&v), c);
    }
    static Json Encode(const S& v) { return FieldTableOf<D>().EncodeObject(static_cast<const D*>(&v)); }
    static void Remap(S& v, const RefRemap& remap) { FieldTableOf<D>().RemapAll(static_cast<D*>(&v), remap); }
};

}  // namespace engine
