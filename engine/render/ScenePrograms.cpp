#include "engine/render/ScenePrograms.h"

#include "engine/render/Shaders.h"

bool LitProgram::Build(const char* name, Log& log, const char* defines)
{
    if (!program.Build(name, shaders::kLitVertex, shaders::kLitFragment, log, defines)) return false;
    const ShaderProgram& p = program;
    viewProj = p.Location("uViewProj");
    lightViewProj = p.Location("uLightViewProj");
    normalBias = p.Location("uNormalBias");
    lightDir = p.Location("uLightDir");
    lightColor = p.Location("uLightColor");
    ambient = p.Location("uAmbient");
    skyTop = p.Location("uSkyTop");
    cameraPos = p.Location("uCameraPos");
    cameraForward = p.Location("uCameraForward");
    shadowStrength = p.Location("uShadowStrength");
    shadowFade = p.Location("uShadowFade");
    shadowTexel = p.Location("uShadowTexel");
    shadowMap = p.Location("uShadowMap");
    fogColor = p.Location("uFogColor");
    fogRange = p.Location("uFogRange");
    return true;
}

bool ShadowProgram::Build(Log& log)
{
    if (!program.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, log)) return false;
    lightViewProj = program.Location("uLightViewProj");
    return true;
}

bool SkyProgram::Build(Log& log)
{
    if (!program.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, log)) return false;
    const ShaderProgram& p = program;
    invViewProj = p.Location("uInvViewProj");
    cameraPos = p.Location("uCameraPos");
    skyTop = p.Location("uSkyTop");
    skyBottom = p.Location("uSkyBottom");
    fogColor = p.Location("uFogColor");
    fogOn = p.Location("uFogOn");
    grid = p.Location("uGrid");
    return true;
}
