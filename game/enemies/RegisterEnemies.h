#pragma once
// Registers the enemies room's components (EnemyView, FinishBoxView) for scene and prefab files.

class ComponentRegistry;

void RegisterEnemiesComponents(ComponentRegistry& registry);
