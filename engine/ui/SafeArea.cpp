/*
 * Describes no fields, because SafeArea has none of its own.
 */
#include "engine/ui/SafeArea.h"

#include "engine/scene/Fields.h"

void SafeArea::Describe(Fields&) {}
