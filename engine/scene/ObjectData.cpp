/*
 * Turns the JSON of one object, with its components, children and overrides, into an ObjectData
 * tree without creating anything live. ParseObject makes a path buffer and ParseObjectAt recurses
 * through the children with it, so that warnings can name the object concerned. Plain values go
 * through the field codecs by way of ParseReader and ReadOptional, while component fields stay as
 * raw JSON for ObjectBuilder to read later. Bad values are reported through the warning callback
 * and left out, and parsing goes on.
 */
#include "engine/scene/ObjectData.h"

#include "engine/scene/FieldCodecs.h"

namespace {

// Reads plain values through the field codecs, so the files accept the same forms everywhere.
class ParseReader final : public FieldReader {
public:
    // Keeps references, not copies, so both arguments must outlive the reader. ParseObjectAt
    // changes the path string while it parses children, and a message shows what the string holds
    // at that moment.
    ParseReader(const ParseWarning& warn, const std::string& objectPath) : _warn(warn), _objectPath(objectPath) {}
    // Must come before each Read, or a warning would name the previous key.
    void SetKey(std::string_view key) { _key = key; }
    void Warn(std::string_view message) override { _warn(_objectPath, "'" + _key + "': " + std::string(message)); }
    // No live objects exist during parsing, so references and assets are not resolved by this
    // reader.
    void ResolveObject(const Json&, std::function<std::string(GameObject*)>) override {}
    std::shared_ptr<const void> LoadAsset(std::type_index, const std::string&) override { return nullptr; }
    std::string TypeName(std::type_index) const override { return {}; }

private:
    const ParseWarning& _warn;
    const std::string& _objectPath;
    std::string _key;
};

template <class T>
std::optional<T> ReadOptional(const Json& json, const char* key, ParseReader& reader)
{
    // A missing key and a value the codec refuses both give nullopt, so callers keep their default
    // or treat the setting as not given.
    auto it = json.find(key);
    if (it == json.end()) return std::nullopt;
    reader.SetKey(key);
    T value{};
    if (!FieldCodec<T>::Read(*it, value, reader)) return std::nullopt;
    return value;
}

// An empty `type` in the result means failure, and the callers drop such a component. `index` is
// the position in the JSON array and serves only the messages.
ComponentData ParseComponent(const Json& json, ParseReader& reader, const ParseWarning& warn,
                             const std::string& objectPath, size_t index)
{
    ComponentData data;
    if (!json.is_object()) {
        warn(objectPath, "component " + std::to_string(index) + " is not an object");
        return data;
    }
    auto type = json.find("type");
    if (type == json.end() || !type->is_string() || type->get_ref<const std::string&>().empty()) {
        warn(objectPath, "component " + std::to_string(index) + " has no \"type\"");
        return data;
    }
    data.type = type->get<std::string>();
    if (auto enabled = ReadOptional<bool>(json, "enabled", reader)) data.enabled = *enabled;
    // Copied unchecked, because the component's fields are not known here. An entry with type,
    // enabled and range leaves only range in `fields`; AddComponents warns if the type has no such
    // field.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "type" && it.key() != "enabled") data.fields[it.key()] = it.value();
    return data;
}

OverrideData ParseOverride(const Json& json, ParseReader& reader, const ParseWarning& warn,
                           const std::string& objectPath)
{
    OverrideData data;
    if (!json.is_object()) {
        warn(objectPath, "an override is not an object");
        return data;
    }
    // Walks the keys that are present instead of asking for the known ones, so that a misspelt key
    // gets a warning.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (key == "path") {
            if (auto v = ReadOptional<std::string>(json, "path", reader)) data.path = *v;
        } else if (key == "active") {
            data.active = ReadOptional<bool>(json, "active", reader);
        } else if (key == "layer") {
            data.layer = ReadOptional<int>(json, "layer", reader);
            // Both ends are allowed: 31 is kept, while 32 is reported and dropped, which leaves
            // the object's layer alone.
            if (data.layer && (*data.layer < 0 || *data.layer > 31)) {
                warn(objectPath, "override layer " + std::to_string(*data.layer) + " is outside 0..31");
                data.layer.reset();
            }
        } else if (key == "components") {
            if (!it->is_array()) {
                warn(objectPath, "override \"components\" is not an array");
                continue;
            }
            for (size_t i = 0; i < it->size(); ++i) {
                ComponentData c = ParseComponent((*it)[i], reader, warn, objectPath, i);
                if (!c.type.empty()) data.components.push_back(std::move(c));
            }
        } else if (key == "component") {
            if (auto v = ReadOptional<std::string>(json, "component", reader)) data.component = *v;
        } else if (key == "index") {
            // A negative index is raised to 0, the first component of the named type.
            if (auto v = ReadOptional<int>(json, "index", reader)) data.index = *v < 0 ? 0 : *v;
        } else if (key == "fields") {
            if (it->is_object())
                data.fields = *it;
            else
                warn(objectPath, "override \"fields\" is not an object");
        } else {
            warn(objectPath, "unknown override key '" + key + "'");
        }
    }
    // Checked after the loop, because "fields" may be read before "component". Only the fields are
    // dropped; a layer, an activity or added components in the same override still apply.
    if (!data.fields.empty() && data.component.empty()) {
        warn(objectPath, "override of '" + data.path + "' sets fields but names no component");
        data.fields = Json::object();
    }
    return data;
}

// `path` holds the parent's path on the way in and on the way out; in between it is this
// object's, and its children extend it in place, so a deep chain costs no copy of its path per
// level.
ObjectData ParseObjectAt(const Json& json, std::string& path, const ParseWarning& warn)
{
    ObjectData data;
    if (!json.is_object()) {
        warn(path, "an object entry is not a JSON object");
        return data;
    }
    // Read ahead of the other keys, because their warnings need the object's full path.
    if (auto name = json.find("name"); name != json.end()) {
        if (name->is_string()) {
            data.name = name->get<std::string>();
            // Set even for an empty string, and then DeclaredName does not fall back to the
            // prefab's name.
            data.nameGiven = true;
        } else {
            warn(path, "an object's \"name\" is not a string");
        }
    }
    // With the parent path "Room" and the name "Lamp" the buffer becomes "Room/Lamp", and it is
    // later cut back to 4 characters. A root under an empty path gets no slash.
    const size_t parentLength = path.size();
    if (parentLength > 0) path += '/';
    path += data.name;
    // The destructor runs on every way out from here, exceptions included, so the caller gets its
    // own path back.
    struct Restore {
        std::string& path;
        size_t length;
        ~Restore() { path.resize(length); }
    } restore{path, parentLength};
    ParseReader reader(warn, path);

    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "name") {
            continue;
        } else if (key == "id") {
            if (auto v = ReadOptional<std::string>(json, "id", reader)) data.id = *v;
        } else if (key == "tag") {
            // Stays optional, so that ObjectBuilder can tell a value that was given from one to be
            // left as the prefab has it.
            data.tag = ReadOptional<std::string>(json, "tag", reader);
        } else if (key == "layer") {
            data.layer = ReadOptional<int>(json, "layer", reader);
            if (data.layer && (*data.layer < 0 || *data.layer > 31)) {
                warn(path, "layer " + std::to_string(*data.layer) + " is outside 0..31");
                data.layer.reset();
            }
        } else if (key == "active") {
            data.active = ReadOptional<bool>(json, "active", reader);
        } else if (key == "position") {
            data.position = ReadOptional<Vector3>(json, "position", reader);
        } else if (key == "rotation") {
            data.rotation = ReadOptional<Quaternion>(json, "rotation", reader);
        } else if (key == "scale") {
            data.scale = ReadOptional<Vector3>(json, "scale", reader);
        } else if (key == "prefab") {
            if (auto v = ReadOptional<std::string>(json, "prefab", reader)) data.prefab = *v;
        } else if (key == "components") {
            if (!value.is_array()) {
                warn(path, "\"components\" is not an array");
                continue;
            }
            data.components.reserve(value.size());
            for (size_t i = 0; i < value.size(); ++i) {
                ComponentData c = ParseComponent(value[i], reader, warn, path, i);
                if (!c.type.empty()) data.components.push_back(std::move(c));
            }
        } else if (key == "children") {
            if (!value.is_array()) {
                warn(path, "\"children\" is not an array");
                continue;
            }
            data.children.reserve(value.size());
            // Each child restores `path` before it returns, so the next child and any later
            // warning start from this object's path again.
            for (const Json& child : value) data.children.push_back(ParseObjectAt(child, path, warn));
        } else if (key == "overrides") {
            if (!value.is_array()) {
                warn(path, "\"overrides\" is not an array");
                continue;
            }
            for (const Json& o : value) data.overrides.push_back(ParseOverride(o, reader, warn, path));
        } else {
            warn(path, "unknown key '" + key + "'");
        }
    }
    // Has to wait until all keys are read, since "overrides" may come before "prefab".
    if (!data.overrides.empty() && data.prefab.empty()) {
        warn(path, "\"overrides\" on an object that is not a prefab instance");
        data.overrides.clear();
    }
    return data;
}

}  // namespace

ObjectData ParseObject(const Json& json, const std::string& parentPath, const ParseWarning& warn)
{
    // A working copy for ParseObjectAt to extend, made once for the whole tree.
    std::string path = parentPath;
    return ParseObjectAt(json, path, warn);
}
