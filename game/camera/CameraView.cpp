/*
 * Exposes the rig's settings as named fields and records changes of target.
 */
#include "game/camera/CameraView.h"

#include "engine/scene/Fields.h"

void CameraView::Describe(Fields& f)
{
    f.Add("_pursuedObject", &CameraView::_pursuedObject);
    f.Add("_stopChangingDistance", &CameraView::_stopChangingDistance);
    f.Add("_smooth", &CameraView::_smooth);
    f.Add("_objectChanging", &CameraView::_objectChanging);
    f.Add("_cameraRotate", &CameraView::_cameraRotate);
}

void CameraView::SetPursuedObject(GameObject* obj)
{
    _pursuedObject = obj;
    // Raised even when obj is null or the same object as before.
    _objectChanging = true;
}
