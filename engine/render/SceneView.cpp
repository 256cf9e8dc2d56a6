/*
 * Turns a view request into the camera's combined matrix and culling frustum.
 */
#include "engine/render/SceneView.h"

#include "engine/render/Camera.h"

#include <cmath>

namespace {

Matrix4 ViewProjection(const ViewRequest& view, float aspect)
{
    Matrix4 proj = glm::perspective(view.fieldOfView * math::kDeg2Rad, aspect, view.nearClip, view.farClip);
    return proj * ViewMatrixFromPose(view.position, view.rotation);
}

}  // namespace

// Members are initialised in declaration order, so aspect must stay before viewProj, and viewProj
// before frustum.
ViewFrame::ViewFrame(const ViewRequest& view)
    : aspect(float(view.width) / float(view.height > 0 ? view.height : 1)),
      tanHalfFov(std::tan(0.5f * view.fieldOfView * math::kDeg2Rad)),
      viewProj(ViewProjection(view, aspect)),
      frustum(viewProj)
{
}
