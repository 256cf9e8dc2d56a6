/*
 * Keeps the registered component types and answers lookups by name or by C++ type. _types owns the
 * entries, while both maps hold raw pointers to them.
 */
#include "engine/scene/ComponentRegistry.h"

bool ComponentRegistry::Add(std::unique_ptr<ComponentType> entry)
{
    if (_byName.count(entry->name) || _byType.count(entry->type)) return false;
    // The maps take the raw pointer before the move below empties entry. The heap object itself
    // does not move when _types grows.
    _byName.emplace(entry->name, entry.get());
    _byType.emplace(entry->type, entry.get());
    _types.push_back(std::move(entry));
    return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const
{
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const
{
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::string_view ComponentRegistry::NameOf(const Component& component) const
{
    const ComponentType* type = TypeOf(component);
    return type ? std::string_view(type->name) : std::string_view();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const
{
    const ComponentType* type = Find(name);
    return type ? type->create() : nullptr;
}
