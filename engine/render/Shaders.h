#pragma once
// GLSL bodies of the renderer's programs (the version line comes from ShaderPrelude). They use
// only what GLSL 3.30 and GLSL ES 3.00 share.

namespace shaders {

// Put in front of both lit bodies.
extern const char* const kLitShading;
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace shaders
