#pragma once
// GroundMap: what the autoplayer has learnt of the ground by looking down at it, so that it need
// not look again. The ground is probed by a ray cast straight down at a point of a fine grid
// (cells of 15 cm) from a little above the height it is asked about; what fixed ground answers is
// kept for the whole attempt, while an answer from a body (a moving saw, a loose crate) is kept only
// for a moment, since those move. A full map is emptied and filled again. It allocates only when
// made.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

class PhysicsWorld;

class GroundMap {
public:
    GroundMap();

    void Clear();

    enum class Footing {
        None,    // a gap, a wall more than 0.9 above `referenceY` or a drop of more than 1.4 below it
        Ground,  // ground to step onto, at `groundY`
        Loose,   // a loose body lies there: it can be pushed or climbed, but it is no sure footing;
                 // what it lies on is not seen, so `groundY` is taken to be `referenceY`
    };
    // What a character standing at `referenceY` finds to step onto at `at`. `now` is the game time,
    // for the answers that age.
    Footing FootingAt(PhysicsWorld& physics, const Vector3& at, float referenceY, double now, float& groundY);

    int RaysCast() const { return _raysCast; }

private:
    struct Cell {
        int32_t x = 0, z = 0;
        int32_t band = INT32_MIN;  // INT32_MIN: empty slot
        float y = 0.0f;
        double seenAt = 0.0;
        bool hit = false;
        bool loose = false;
        bool fixed = false;  // answered by ground without a body: keep it
    };
    Cell& Look(PhysicsWorld& physics, int32_t x, int32_t z, int32_t band, double now);

    std::vector<Cell> _cells;
    size_t _used = 0;
    int _raysCast = 0;
};
