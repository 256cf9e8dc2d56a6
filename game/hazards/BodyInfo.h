#pragma once
// BodyInfo: what the spawner controller carries for one falling body during slow motion. The
// unscaled velocities are the body's velocities as they would be at normal speed; the previous
// ones are what the last slowed frame gave the body, so the next frame can tell the change the
// physics made since (gravity, contacts) and add it, unscaled, to the unscaled velocities.

#include "engine/core/Math.h"

#include <optional>

struct BodyInfo {
    BodyInfo(const Vector3& rigVelocity, const Vector3& rigAngularVelocity)
        : UnscaledVelocity(rigVelocity), UnscaledAngularVelocity(rigAngularVelocity)
    {
    }

    Vector3 UnscaledVelocity;
    Vector3 UnscaledAngularVelocity;
    // Empty until the body's first slowed frame.
    std::optional<Vector3> PrevVelocity;
    std::optional<Vector3> PrevAngularVelocity;
};
