#include "engine/render/ShadowFit.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>

namespace {

// How far behind the visible region (towards the light) shapes still cast into it.
constexpr float kCasterReach = 60.0f;

}  // namespace

ShadowFit FitShadowMap(const ViewRequest& view, const ViewFrame& frame, const Light* light, float bandLow,
                       float bandHigh)
{
    ShadowFit fit;
    fit.on = light && light->Shadows() && light->ShadowStrength() > 0.0f && light->Intensity() > 0.0f;
    fit.far = std::min(view.farClip, light ? light->ShadowDistance() : 0.0f);
    fit.size = light ? light->ShadowResolution() : 0;
    if (!fit.on) return fit;

    fit.direction = light->Direction();
    fit.receivers = Frustum(glm::perspective(view.fieldOfView * math::kDeg2Rad, frame.aspect, view.nearClip,
                                             std::max(fit.far, view.nearClip * 2.0f)) *
                            ViewMatrixFromPose(view.position, view.rotation));

    // The corners of the slice of the view that gets shadows.
    Vector3 corners[8];
    int n = 0;
    for (float d : {view.nearClip, fit.far}) {
        float hh = d * frame.tanHalfFov, hw = hh * frame.aspect;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) corners[n++] = view.position + view.rotation * Vector3(sx * hw, sy * hh, d);
    }
    // Only the part of the slice where shapes stand can show a shadow: cut the slice to that
    // height band before fitting the map around it.
    Vector3 points[8 + 24];
    int count = 0;
    if (bandLow < bandHigh) {
        static const int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (const Vector3& c : corners)
            if (c.y >= bandLow && c.y <= bandHigh) points[count++] = c;
        for (const auto& e : kEdges) {
            const Vector3& a = corners[e[0]];
            const Vector3& b = corners[e[1]];
            for (float y : {bandLow, bandHigh}) {
                if ((a.y - y) * (b.y - y) >= 0.0f || a.y == b.y) continue;
                points[count++] = a + (b - a) * ((y - a.y) / (b.y - a.y));
            }
        }
    }
    if (count == 0) {
        for (const Vector3& c : corners) points[count++] = c;
    }

    // A box in the light's frame around that part of the view. Its size is rounded up and its
    // centre moved in whole texels, so a camera that only travels (as a follow camera does) sees
    // steady shadow edges.
    Vector3 dir = light->Direction();
    Quaternion lightRot = math::LookRotation(dir, std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0));
    Quaternion toLight = glm::inverse(lightRot);
    Vector3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < count; ++i) {
        Vector3 l = toLight * points[i];
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
    }
    float extentX = std::ceil((hi.x - lo.x) + 0.5f), extentY = std::ceil((hi.y - lo.y) + 0.5f);
    float texelX = extentX / float(fit.size), texelY = extentY / float(fit.size);
    fit.texelWorld = std::max(texelX, texelY);
    Vector3 eyeLocal(std::floor(0.5f * (lo.x + hi.x) / texelX) * texelX,
                     std::floor(0.5f * (lo.y + hi.y) / texelY) * texelY, lo.z - kCasterReach);
    Vector3 eye = lightRot * eyeLocal;
    fit.lightViewProj = glm::ortho(-0.5f * extentX, 0.5f * extentX, -0.5f * extentY, 0.5f * extentY, 0.0f,
                                   hi.z - lo.z + kCasterReach) *
                        ViewMatrixFromPose(eye, lightRot);
    // The lit pass reads the map in 0..1 coordinates, inside a border of one clear texel.
    float inner = float(fit.size - 2) / float(fit.size);
    fit.lookup = glm::translate(Matrix4(1.0f), Vector3(0.5f, 0.5f, 0.5f)) *
                 glm::scale(Matrix4(1.0f), Vector3(0.5f * inner, 0.5f * inner, 0.5f)) * fit.lightViewProj;
    return fit;
}
