#pragma once
// The contract between a field type and the files: FieldCodec<T> reads a T from JSON and copies it
// between live objects, FieldReader and FieldCopier are what a codec may ask of the loader or the
// copier. Built-in codecs are in FieldCodecs.h.

#include "engine/core/Ref.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

using Json = nlohmann::json;

class Component;
class GameObject;

// What a field codec may ask of the file being built. Warnings name the file, the object path,
// the component and the field on their own.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    virtual void Warn(std::string_view message) = 0;
    // Resolves an object reference (a path or a local id, see content/README.md) once every object
    // of the file exists. `apply` gets the object, or nullptr for a null reference; it returns an
    // empty string, or what is wrong with the target (it is then logged).
    virtual void ResolveObject(const Json& value, std::function<std::string(GameObject*)> apply) = 0;
    // A cached asset of the given type by path under content/resources, or nullptr (already logged
    // by Resources).
    virtual std::shared_ptr<const void> LoadAsset(std::type_index type, const std::string& path) = 0;
    // The registered name of a component type, for messages.
    virtual std::string TypeName(std::type_index type) const = 0;
};

// What a field codec may ask while copying a live object tree.
class FieldCopier {
public:
    virtual ~FieldCopier() = default;
    // The copy of an object or component inside the tree being copied; anything outside it maps
    // to itself.
    virtual GameObject* MapObject(GameObject* original) const = 0;
    virtual Component* MapComponent(Component* original) const = 0;
};

template <class T, class Enable = void>
struct FieldCodec;  // specialised per field type (FieldCodecs.h)

namespace fields_detail {
template <class T>
concept HasCopy = requires(const T& a, T& b, FieldCopier& c) { FieldCodec<T>::Copy(a, b, c); };
}  // namespace fields_detail

template <class T>
void CopyFieldValue(const T& from, T& to, FieldCopier& copier)
{
    if constexpr (fields_detail::HasCopy<T>)
        FieldCodec<T>::Copy(from, to, copier);
    else
        to = from;
}

