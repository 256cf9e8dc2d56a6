/*
 * Builds the programs for lit shapes, shadows, the sky and specks from the sources in Shaders.cpp.
 * Each Build compiles and links first, and only then has Locate fill the struct's location fields,
 * since GL knows uniforms only in a linked program. When building fails it returns false and
 * leaves the locations as they were.
 */
#include "engine/render/ScenePrograms.h"

#include "engine/render/Shaders.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace {

using Uniforms = std::initializer_list<std::pair<int*, const char*>>;

// A uniform that a variant does not use may be dropped by the GLSL compiler; its location is then
// -1, which glUniform calls ignore, so one list serves every variant.
void Locate(const ShaderProgram& program, Uniforms uniforms)
{
    for (const auto& [location, name] : uniforms) *location = program.Location(name);
}

}  // namespace

bool LitProgram::Build(const char* name, Log& log, const char* defines)
{
    // The defines must come before the shared shading code, whose #ifdef lines test them. Both
    // stages get the same prefix, so FACE and PIXEL_SHADOW agree and the vertex outputs match the
    // fragment inputs.
    const std::string prefix = std::string(defines) + shaders::kLitShading;
    if (!program.Build(name, shaders::kLitVertex, shaders::kLitFragment, log, prefix.c_str())) return false;
    Locate(program, {{&viewProj, "uViewProj"},
                     {&lightViewProj, "uLightViewProj"},
                     {&normalBias, "uNormalBias"},
                     {&lightDir, "uLightDir"},
                     {&lightColor, "uLightColor"},
                     {&ambient, "uAmbient"},
                     {&skyTop, "uSkyTop"},
                     {&cameraPos, "uCameraPos"},
                     {&cameraForward, "uCameraForward"},
                     {&shadowStrength, "uShadowStrength"},
                     {&shadowFade, "uShadowFade"},
                     {&shadowTexel, "uShadowTexel"},
                     {&shadowMap, "uShadowMap"},
                     {&fogColor, "uFogColor"},
                     {&fogRange, "uFogRange"}});
    return true;
}

bool ShadowProgram::Build(Log& log)
{
    if (!program.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, log)) return false;
    Locate(program, {{&lightViewProj, "uLightViewProj"}});
    return true;
}

bool SkyProgram::Build(Log& log)
{
    if (!program.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, log)) return false;
    Locate(program, {{&invViewProj, "uInvViewProj"},
                     {&cameraPos, "uCameraPos"},
                     {&skyTop, "uSkyTop"},
                     {&skyBottom, "uSkyBottom"},
                     {&fogColor, "uFogColor"},
                     {&fogOn, "uFogOn"},
                     {&grid, "uGrid"}});
    return true;
}

bool ParticleProgram::Build(Log& log)
{
    if (!program.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment, log)) return false;
    Locate(program, {{&viewProj, "uViewProj"},
                     {&cameraRight, "uCameraRight"},
                     {&cameraUp, "uCameraUp"},
                     {&cameraPos, "uCameraPos"},
                     {&cameraForward, "uCameraForward"},
                     {&fogColor, "uFogColor"},
                     {&fogRange, "uFogRange"}});
    return true;
}
