#pragma once
// The GL programs the SceneDrawer draws with (internal to engine/render), each with the locations
// of its uniforms, looked up once when the program is built. Needs a current GL context.

#include "engine/render/ShaderProgram.h"

class Log;

// Shapes lit by the sun and the sky, with or without the shadow map, in fog. `defines` picks the
// kind: GROUND for the ground's blocks (their pattern, the view's light per pixel), NO_SHADOWS.
struct LitProgram {
    bool Build(const char* name, Log& log, const char* defines = "");

    ShaderProgram program;
    int viewProj = -1, lightViewProj = -1, normalBias = -1;
    int lightDir = -1, lightColor = -1, ambient = -1, skyTop = -1;
    int cameraPos = -1, cameraForward = -1;
    int shadowStrength = -1, shadowFade = -1, shadowTexel = -1, shadowMap = -1;
    int fogColor = -1, fogRange = -1;
};

// Depth only, from the light.
struct ShadowProgram {
    bool Build(Log& log);

    ShaderProgram program;
    int lightViewProj = -1;
};

// The sky's gradient behind everything, at the far plane.
struct SkyProgram {
    bool Build(Log& log);

    ShaderProgram program;
    int invViewProj = -1, cameraPos = -1, skyTop = -1, skyBottom = -1, fogColor = -1, fogOn = -1, grid = -1;
};

// Feedback specks as soft camera-facing discs.
struct ParticleProgram {
    bool Build(Log& log);

    ShaderProgram program;
    int viewProj = -1, cameraRight = -1, cameraUp = -1, cameraPos = -1, cameraForward = -1;
    int fogColor = -1, fogRange = -1;
};
