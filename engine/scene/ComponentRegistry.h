#pragma once
// ComponentRegistry: every component type a content file may name, with its fields. Rooms register
// their types once at start-up (Register<T>("TypeName")); the loaders create components by name and
// read their fields, Instantiate copies live components through the same field lists.
// Not thread-safe: register on the main thread before anything loads.

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

// A registered component type.
struct ComponentType {
    std::string name;
    std::type_index type;
    std::unique_ptr<Component> (*create)();
    Fields fields;
};

template <class T>
concept DescribedComponent = std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                             requires(Fields& f) { T::Describe(f); };

class ComponentRegistry {
public:
    // Registers T under `name`. A second registration of the same name or type is refused and
    // returns false (the first one stays).
    template <class T>
        requires DescribedComponent<T>
    bool Register(std::string name)
    {
        auto entry = std::make_unique<ComponentType>(ComponentType{
            std::move(name), std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); }, {}});
        T::Describe(entry->fields);
        return Add(std::move(entry));
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    template <class T>
    const ComponentType* Find() const
    {
        return Find(std::type_index(typeid(T)));
    }
    // The registered type of a live component (its dynamic type), or nullptr.
    const ComponentType* TypeOf(const Component& component) const { return Find(std::type_index(typeid(component))); }
    // The registered name of a component, or an empty view when its type is not registered.
    std::string_view NameOf(const Component& component) const;
    // A new, unattached component of the named type, or nullptr when the name is unknown.
    std::unique_ptr<Component> Create(std::string_view name) const;

    const std::vector<std::unique_ptr<ComponentType>>& Types() const { return _types; }

private:
    bool Add(std::unique_ptr<ComponentType> entry);

    std::vector<std::unique_ptr<ComponentType>> _types;
    std::unordered_map<std::string, const ComponentType*> _byName;
    std::unordered_map<std::type_index, const ComponentType*> _byType;
};
