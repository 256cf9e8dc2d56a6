#pragma once
// Fields: the list of a component type's serialisable fields, declared once in the type's static
// Describe with member pointers under the names the content files use:
//
//     static void Describe(Fields& f)
//     {
//         f.Add("_movementSpeed", &PlayerView::_movementSpeed);
//         f.Add("_state", &PlayerView::_state, {"Idle", "Run"});  // an enum, also readable by name
//     }
//
// Describe is a static member, so it may name private members. A field is read from JSON when a
// scene or prefab is built, and copied member by member when a live object is instantiated.
//
// Field types: bool, int, float, std::string, Vector2/3/4, Quaternion, enums, std::vector of any
// of them, Ref<GameObject>, Ref<T> of a component type, Asset<T>. Another room adds a type by
// specialising FieldCodec<T> (see FieldCodecs.h for the built-in ones):
//
//     template <> struct FieldCodec<MyType> {
//         static bool Read(const Json& value, MyType& out, FieldReader& reader);  // warn + false on bad input
//         static void Copy(const MyType& from, MyType& to, FieldCopier& copier); // optional; default: to = from
//     };
//
// Read must fill `out` in place: object references are resolved after the whole file is built,
// into the very field that was read.

#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldCodecs.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// One serialisable field of a component type.
class Field {
public:
    explicit Field(std::string name) : _name(std::move(name)) {}
    virtual ~Field() = default;
    const std::string& Name() const { return _name; }
    // Reads a JSON value into the field; on a wrong value it warns and leaves the field as it was.
    virtual bool Read(Component& component, const Json& value, FieldReader& reader) const = 0;
    virtual void Copy(const Component& from, Component& to, FieldCopier& copier) const = 0;

private:
    std::string _name;
};

class Fields {
public:
    template <class C, class V>
    void Add(std::string name, V C::*member);
    // An enum field that also accepts the names: names[i] is the value i.
    template <class C, class E>
        requires std::is_enum_v<E>
    void Add(std::string name, E C::*member, std::initializer_list<const char*> names);

    const std::vector<std::unique_ptr<Field>>& List() const { return _fields; }
    const Field* Find(std::string_view name) const
    {
        for (const auto& f : _fields)
            if (f->Name() == name) return f.get();
        return nullptr;
    }

private:
    template <class C, class V>
    class MemberField;
    template <class C, class E>
    class NamedEnumField;

    std::vector<std::unique_ptr<Field>> _fields;
};

// --- implementation ---

template <class C, class V>
class Fields::MemberField : public Field {
public:
    MemberField(std::string name, V C::*member) : Field(std::move(name)), _member(member) {}
    bool Read(Component& component, const Json& value, FieldReader& reader) const override
    {
        return FieldCodec<V>::Read(value, static_cast<C&>(component).*_member, reader);
    }
    void Copy(const Component& from, Component& to, FieldCopier& copier) const override
    {
        CopyFieldValue(static_cast<const C&>(from).*_member, static_cast<C&>(to).*_member, copier);
    }

private:
    V C::*_member;
};

template <class C, class E>
class Fields::NamedEnumField : public Field {
public:
    NamedEnumField(std::string name, E C::*member, std::vector<std::string> names)
        : Field(std::move(name)), _member(member), _names(std::move(names))
    {
    }
    bool Read(Component& component, const Json& value, FieldReader& reader) const override
    {
        E& out = static_cast<C&>(component).*_member;
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            for (size_t i = 0; i < _names.size(); ++i) {
                if (_names[i] == text) {
                    out = static_cast<E>(i);
                    return true;
                }
            }
            reader.Warn("unknown value \"" + text + "\"");
            return false;
        }
        long long n = 0;
        if (!fields_detail::ReadInteger(value, n, reader)) return false;
        if (n < 0 || n >= static_cast<long long>(_names.size())) {
            reader.Warn("value " + std::to_string(n) + " out of range 0.." + std::to_string(_names.size() - 1));
            return false;
        }
        out = static_cast<E>(n);
        return true;
    }
    void Copy(const Component& from, Component& to, FieldCopier&) const override
    {
        static_cast<C&>(to).*_member = static_cast<const C&>(from).*_member;
    }

private:
    E C::*_member;
    std::vector<std::string> _names;
};

template <class C, class V>
void Fields::Add(std::string name, V C::*member)
{
    static_assert(std::is_base_of_v<Component, C>, "fields belong to component types");
    _fields.push_back(std::make_unique<MemberField<C, V>>(std::move(name), member));
}

template <class C, class E>
    requires std::is_enum_v<E>
void Fields::Add(std::string name, E C::*member, std::initializer_list<const char*> names)
{
    static_assert(std::is_base_of_v<Component, C>, "fields belong to component types");
    _fields.push_back(std::make_unique<NamedEnumField<C, E>>(std::move(name), member,
                                                             std::vector<std::string>(names.begin(), names.end())));
}
