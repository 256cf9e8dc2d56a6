/*
 * Wraps a texture, given directly or made from a PNG file, as a Sprite. Both factories return
 * nullptr when they have no picture to wrap.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

Sprite::Sprite(std::shared_ptr<Texture> texture) : _texture(std::move(texture)) {}

Vector2 Sprite::Size() const
{
    // The public constructor accepts a null texture, so the size falls back to zero.
    if (!_texture) return Vector2(0.0f);
    return Vector2(static_cast<float>(_texture->Width()), static_cast<float>(_texture->Height()));
}

std::shared_ptr<const Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture)
{
    if (!texture) return nullptr;
    return std::make_shared<const Sprite>(std::move(texture));
}

std::shared_ptr<Sprite> Sprite::FromPngFile(const std::string& path, Log& log)
{
    Image image = LoadImageFile(path, log);
    if (image.Empty()) return nullptr;
    return std::make_shared<Sprite>(Texture::FromImage(image));
}
