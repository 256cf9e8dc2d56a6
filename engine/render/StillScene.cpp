/*
 * Takes a stamp of everything the main view draws from and compares it with the stamp of the call
 * before. Each call turns the last stamps into the previous ones, fills fresh ones from the
 * arguments, and answers true when view and shapes both match exactly. It needs one call per
 * frame, since the answer is always relative to the latest call.
 */
#include "engine/render/StillScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

#include <utility>

bool StillScene::Repeats(const ViewRequest& view, const SceneLook& look, const Light* light,
                         const std::vector<MeshRenderer*>& meshes, uint64_t specksChanges)
{
    // Swapping keeps the storage of both lists, so the refill below reuses it.
    std::swap(_view, _previousView);
    std::swap(_shapes, _previousShapes);

    ViewStamp& v = _view;
    v = ViewStamp{};
    v.position = view.position;
    v.rotation = view.rotation;
    v.fieldNearFarMask = {view.fieldOfView, view.nearClip, view.farClip, float(view.cullingMask)};
    v.width = view.width;
    v.height = view.height;
    v.framebuffer = view.framebuffer;
    v.clearToSky = view.clearToSky;
    v.background = view.background;
    v.ambient = look.ambient;
    v.skyTop = look.skyTop;
    v.skyBottom = look.skyBottom;
    v.fogColor = look.fogColor;
    v.fog = {look.fogStart, look.fogEnd, look.fog ? 1.0f : 0.0f};
    v.specksChanges = specksChanges;
    v.light = light;
    if (light) {
        // The product is compared, so colour 0.5 at intensity 2 equals colour 1 at intensity 1.
        v.lightColor = light->Color() * light->Intensity();
        v.lightDirection = light->Direction();
        v.lightShadow = {light->Shadows() ? 1.0f : 0.0f, light->ShadowStrength(), light->ShadowDistance(),
                         float(light->ShadowResolution())};
    }

    _shapes.clear();
    for (const MeshRenderer* m : meshes) {
        ShapeStamp s;
        s.mesh = m;
        s.model = m->GetTransform().LocalToWorldMatrix();
        s.color = m->Color();
        s.emissive = m->Emissive();
        s.shape = static_cast<int>(m->Shape());
        s.layer = m->GetGameObject().Layer();
        s.castsShadows = m->CastsShadows();
        _shapes.push_back(s);
    }

    // The first call has nothing to compare with and answers false. The lists compare in order, so
    // the same shapes in another order count as a change.
    const bool repeats = _havePrevious && _view == _previousView && _shapes == _previousShapes;
    _havePrevious = true;
    return repeats;
}
