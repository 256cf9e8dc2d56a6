#pragma once
// IGetReward: a reward paid out after a rewarded advertisement. The UI makes one, the ad component
// keeps it (shared) until the video has been watched and then grants it. A reward does not remember
// being granted: every RewardPlayer() pays again. Main thread only.

#include <string>

class IGetReward {
public:
    virtual ~IGetReward() = default;
    // Pays the reward out (through the game's event hubs; does nothing without a hub).
    virtual void RewardPlayer() = 0;
    // A short text naming the reward.
    virtual std::string ToString() const = 0;
};
