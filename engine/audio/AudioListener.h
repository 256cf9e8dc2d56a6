#pragma once
// AudioListener: marks the object the game hears from (the camera). The newest enabled one wins.

#include "engine/core/Component.h"

class Fields;

class AudioListener : public Component {
public:
    static void Describe(Fields&) {}
    void OnEnable() override;
    void OnDisable() override;
};
