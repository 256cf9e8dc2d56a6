#pragma once
// SafeArea: makes its object cover the part of the screen that notches and system bars leave
// free, whatever its RectTransform says. Put the screen's buttons and labels under it and its
// full-screen backgrounds beside it.

#include "engine/core/Component.h"

class Fields;

class SafeArea : public Component {
public:
    static void Describe(Fields& f);
};
