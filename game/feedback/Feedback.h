#pragma once
// The public header of game/feedback: the feedback director and its registration for content
// files.

#include "game/feedback/GameFeedback.h"
#include "game/feedback/RegisterFeedback.h"
