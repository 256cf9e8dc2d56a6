#pragma once
// Registers game/feedback's components for content files.

class ComponentRegistry;

void RegisterFeedbackComponents(ComponentRegistry& registry);
