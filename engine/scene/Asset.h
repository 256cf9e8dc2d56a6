#pragma once
// Asset<T>: a field that names a file under content/resources by path ("Prefabs/Coin") and holds
// the loaded, shared, read-only asset. Assets are cached by Resources; an Asset is cheap to copy.

#include <memory>
#include <string>

template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::string path, std::shared_ptr<const T> asset) : _path(std::move(path)), _asset(std::move(asset)) {}

    const T* Get() const { return _asset.get(); }
    const T& operator*() const { return *_asset; }
    const T* operator->() const { return _asset.get(); }
    explicit operator bool() const { return _asset != nullptr; }
    // The path as written in the content file, even when the file could not be loaded.
    const std::string& Path() const { return _path; }
    const std::shared_ptr<const T>& Shared() const { return _asset; }

private:
    std::string _path;
    std::shared_ptr<const T> _asset;
};
