#include "game/hazards/ObjectSpawnerView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Fields.h"
#include "game/core/MainController.h"
#include "game/hazards/FallingObjectsCSO.h"
#include "game/hazards/ObjectSpawnerController.h"

void ObjectSpawnerView::Describe(Fields& f)
{
    f.Add("_objects", &ObjectSpawnerView::_objects);
    f.Add("_objectsPacks", &ObjectSpawnerView::_objectsPacks);
}

ObjectSpawnerController* ObjectSpawnerView::Controller() const
{
    return _main ? _controller : nullptr;
}

void ObjectSpawnerView::Awake()
{
    FindMyController();
}

void ObjectSpawnerView::FindMyController()
{
    MainController* main = GetWorld().FindObjectOfType<MainController>();
    _main = main;
    _controller = main ? main->GetController<ObjectSpawnerController>() : nullptr;
    if (_controller)
        _controller->AddSpawnerToList(*this);
    else
        GetLog().Warning(GetGameObject().Name() + " didn't find controller");
}

void ObjectSpawnerView::OnDestroy()
{
    if (ObjectSpawnerController* controller = Controller()) controller->RemoveSpawnerFromList(*this);
}
