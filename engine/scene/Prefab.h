#pragma once
// Prefab: an object tree read from a file under content/resources, ready to be built any number of
// times (Instantiate, or placed by a scene file). Immutable once loaded; shared through Resources.

#include "engine/scene/ObjectData.h"

#include <string>
#include <utility>
#include <vector>

class Prefab {
public:
    Prefab(std::string path, std::string file, ObjectData root)
        : _path(std::move(path)), _file(std::move(file)), _root(std::move(root))
    {
    }
    // The resource path ("Prefabs/Coin") and the file it came from, relative to the content root
    // ("resources/Prefabs/Coin.json"), for messages.
    const std::string& Path() const { return _path; }
    const std::string& File() const { return _file; }
    const ObjectData& Root() const { return _root; }

private:
    std::string _path;
    std::string _file;
    ObjectData _root;
};

// A scene file: its root objects.
struct SceneData {
    std::string name;
    std::string file;  // relative to the content root, for messages
    std::vector<ObjectData> roots;
};
