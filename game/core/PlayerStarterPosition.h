#pragma once
// PlayerStarterPosition: marks where the player character starts. No fields, no behaviour.

#include "engine/core/Component.h"

class Fields;

class PlayerStarterPosition : public Component {
public:
    static void Describe(Fields&) {}
};
