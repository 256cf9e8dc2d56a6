#pragma once
// The public header of engine/scene: the component registry and field declarations, scene and
// prefab files, Resources, Instantiate, the SceneManager and the content check.

#include "engine/scene/Asset.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ContentCheck.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
