#pragma once
// Sprite: a picture a UIImage shows: a PNG file under content/resources (loaded through Resources
// as the asset type "Sprite", e.g. "Sprites/Coin" for resources/Sprites/Coin.png) or any Texture
// made at run time, such as the colour of a RenderTexture a camera draws into.
// Immutable once made; shared between images.

#include "engine/core/Math.h"

#include <memory>
#include <string>

class Log;
class Texture;

class Sprite {
public:
    // A picture file; a missing or broken file leaves a warning and gives nullptr.
    static std::shared_ptr<Sprite> FromPngFile(const std::string& path, Log& log);
    // Shows a texture made elsewhere (a render target's colour, generated pixels).
    static std::shared_ptr<const Sprite> FromTexture(std::shared_ptr<Texture> texture);

    explicit Sprite(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    // The picture's size in pixels; nine-slice borders are measured in these pixels.
    Vector2 Size() const;

private:
    std::shared_ptr<Texture> _texture;
};
