/*
 * Makes the feedback component available to content under the name "GameFeedback".
 */
#include "game/feedback/RegisterFeedback.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/feedback/GameFeedback.h"

void RegisterFeedbackComponents(ComponentRegistry& registry) { registry.Register<GameFeedback>("GameFeedback"); }
