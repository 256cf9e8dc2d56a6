#pragma once
// ObjectData: one object of a scene or prefab file as read from JSON, before anything is built.
// The file format is described in content/README.md. Parsing checks the object's own keys and
// value types; component types and fields are checked when the object is built, against the
// registry of the World it is built into.

#include "engine/core/Math.h"
#include "engine/scene/FieldCodec.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ComponentData {
    std::string type;
    bool enabled = true;
    Json fields = Json::object();  // everything but the reserved keys "type" and "enabled"
};

// A change a file makes to an object inside a prefab instance it places: on the object at `path`
// (slash-separated names below the instance root; empty: the root itself), set `active` and/or
// `layer`, set `fields` on its `index`-th component of type `component`, and/or add `components`
// after the ones it has (how a prefab built on another one adds pieces to the inner objects).
struct OverrideData {
    std::string path;
    std::optional<bool> active;
    std::optional<int> layer;
    std::string component;
    int index = 0;
    Json fields = Json::object();
    std::vector<ComponentData> components;
};

struct ObjectData {
    std::string name = "GameObject";
    std::string id;  // local id for references ("#id"), unique in its file
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> scale;
    std::vector<ComponentData> components;
    std::vector<ObjectData> children;
    // A prefab instance: the prefab's path under content/resources. The prefab supplies the object
    // tree; name, pose, tag, layer and active above replace the root's when given, `overrides`
    // change objects inside, and components and children above are added to the root.
    std::string prefab;
    bool nameGiven = false;
    std::vector<OverrideData> overrides;
};

using ParseWarning = std::function<void(const std::string& objectPath, const std::string& message)>;

// Reads one object (and its children). Bad keys and values are reported and skipped; the result
// is always usable. `path` is the object path used in warnings for the object's parent ("" at a
// file's top).
ObjectData ParseObject(const Json& json, const std::string& parentPath, const ParseWarning& warn);
