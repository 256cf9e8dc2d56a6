#pragma once
// A scene: a named set of root objects. The World owns the objects; a scene only tells which
// ones belong together, so they can be loaded and unloaded as one.

#include <string>

class Scene {
public:
    Scene(int id, std::string name) : _id(id), _name(std::move(name)) {}
    int Id() const { return _id; }
    const std::string& Name() const { return _name; }
    bool IsLoaded() const { return _loaded; }
    bool IsUnloading() const { return _unloading; }

private:
    friend class World;
    int _id;
    std::string _name;
    bool _loaded = true;
    bool _unloading = false;
};
