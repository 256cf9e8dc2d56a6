#pragma once
// An axis-aligned rectangle in UI space: x and y are its lower-left corner, y grows upwards (the
// same convention as pointer positions, origin at the bottom-left of the screen).

#include "engine/core/Math.h"

struct UIRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool IsEmpty() const { return width <= 0.0f || height <= 0.0f; }

    // Half-open on the upper edges, so two rectangles that share an edge never both contain a point.
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }

    UIRect Scaled(float factor) const { return {x * factor, y * factor, width * factor, height * factor}; }
    // Grows the rectangle about its centre until it is at least `minSize` in each direction.
    UIRect GrownTo(Vector2 minSize) const
    {
        UIRect r = *this;
        if (r.width < minSize.x) {
            r.x -= (minSize.x - r.width) * 0.5f;
            r.width = minSize.x;
        }
        if (r.height < minSize.y) {
            r.y -= (minSize.y - r.height) * 0.5f;
            r.height = minSize.y;
        }
        return r;
    }
    static UIRect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    bool operator==(const UIRect&) const = default;
};
