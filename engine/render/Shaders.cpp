#include "engine/render/Shaders.h"

namespace shaders {

// Per vertex: position, normal. Per instance: the model matrix, the colour, the emissive colour.
// Lighting is worked out per vertex (the shapes are low and mostly flat-faced, and software GL
// pays for every pixel); each pixel only looks up the shadow and adds the fog.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmissive;

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;  // to shadow map coordinates (0..1), an orthographic projection
uniform float uNormalBias;
uniform vec3 uLightDir;        // the way the light travels
uniform vec3 uLightColor;      // times its intensity
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;

out vec3 vBase;       // what shadows leave alone: ambient, rim, glow
out vec3 vDirect;     // sunlight and its highlight, dimmed in shadow
out vec3 vShadowPos;  // in the shadow map: x, y in 0..1 and the depth to compare
out float vFacing;    // > 0 where the surface faces the sun
out float vDepth;     // distance in front of the camera
out float vAlpha;

void main()
{
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of a rotation-and-scale matrix, without an inverse: divide by the
    // squared axis lengths.
    vec3 invScale2 = vec3(1.0 / max(dot(aModel0.xyz, aModel0.xyz), 1e-12),
                          1.0 / max(dot(aModel1.xyz, aModel1.xyz), 1e-12),
                          1.0 / max(dot(aModel2.xyz, aModel2.xyz), 1e-12));
    vec3 n = normalize(mat3(model) * (aNormal * invScale2));

    vec3 toLight = -uLightDir;
    float ndl = dot(n, toLight);
    vec3 viewDir = normalize(uCameraPos - world.xyz);
    // A little wrap keeps the dark side readable; the hemisphere ambient tints it from the sky.
    float diffuse = clamp(ndl * 0.9 + 0.1, 0.0, 1.0);
    vec3 ambient = uAmbient * (0.825 + 0.175 * n.y);
    float s = max(dot(n, normalize(toLight + viewDir)), 0.0);
    s *= s; s *= s; s *= s; s *= s;
    float specular = ndl > 0.0 ? s * 0.15 : 0.0;
    float edge = 1.0 - max(dot(n, viewDir), 0.0);

    vec3 base = aColor.rgb * ambient + uSkyTop * (edge * edge * edge * 0.15) + aEmissive.rgb;
    vec3 lit = base + (aColor.rgb * diffuse + specular) * uLightColor;
    // A soft shoulder instead of a hard clip, so bright surfaces keep their hue. Worked out here on
    // the fully lit colour; a pixel in shadow moves from it towards the unlit base.
    vec3 over = max(lit - 0.8, 0.0);
    lit = min(lit, 0.8) + 0.2 * over / (over + 0.2);
    vBase = base;
    vDirect = lit - base;
    vFacing = ndl;
    vAlpha = aColor.a;
    vDepth = dot(world.xyz - uCameraPos, uCameraForward);
    // Looking up the shadow a little off the surface keeps it from shadowing itself.
    vShadowPos = (uLightViewProj * vec4(world.xyz + n * uNormalBias, 1.0)).xyz;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vBase;
in vec3 vDirect;
in vec3 vShadowPos;
in float vFacing;
in float vDepth;
in float vAlpha;

uniform float uShadowStrength;
uniform vec2 uShadowFade;      // depths where shadows start to fade and are gone
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform vec2 uFogRange;        // start, 1 / (end - start); 0 when there is no fog

out vec4 fragColor;

#ifdef NO_SHADOWS
float Lit() { return 1.0; }
#else
// How lit the pixel is, from one bilinear comparison. The four pixels of each 2x2 block look a
// little apart on a rotated grid, so together they soften the edge as four lookups would, for
// the price of one. No branches: software GL pays dearly for them.
float Lit()
{
    vec2 pixel = floor(gl_FragCoord.xy * 0.5) * 2.0;
    vec2 side = (floor(gl_FragCoord.xy) - pixel) * 2.0 - 1.0;  // -1 or 1 on each axis
    vec2 o = (side.x * vec2(1.0, -0.4) + side.y * vec2(0.4, 1.0)) * uShadowTexel;
    return texture(uShadowMap, vec3(vShadowPos.xy + o, vShadowPos.z));
}
#endif

void main()
{
#ifdef NO_SHADOWS
    float shadow = 1.0;
#else
    float fade = clamp((vDepth - uShadowFade.x) / (uShadowFade.y - uShadowFade.x), 0.0, 1.0);
    float shadow = 1.0 - (1.0 - Lit()) * uShadowStrength * (1.0 - fade) * step(0.0, vFacing);
#endif
    vec3 colour = vBase + vDirect * shadow;
    float fog = clamp((vDepth - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    fragColor = vec4(mix(colour, uFogColor, fog), vAlpha);
}
)";

const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;

uniform mat4 uLightViewProj;

void main()
{
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProj * (model * vec4(aPosition, 1.0));
}
)";

const char* const kShadowFragment = R"(
void main() {}
)";

// A grid over the whole screen at the far plane, coloured per vertex from the view direction:
// the gradient is smooth enough for a coarse grid, and the pixels pay almost nothing.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform vec3 uFogColor;
uniform float uFogOn;
uniform vec2 uGrid;  // columns, rows
out vec3 vColour;
void main()
{
    int cell = gl_VertexID / 6;
    int corner = gl_VertexID - cell * 6;
    int columns = int(uGrid.x);
    vec2 at = vec2(float(cell - (cell / columns) * columns), float(cell / columns));
    // Two triangles per cell: (0,0) (1,0) (1,1), (0,0) (1,1) (0,1).
    vec2 offset = corner == 1 ? vec2(1.0, 0.0) : corner == 2 || corner == 4 ? vec2(1.0, 1.0)
                : corner == 5 ? vec2(0.0, 1.0) : vec2(0.0, 0.0);
    vec2 p = (at + offset) / uGrid * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    vec3 sky = mix(uSkyBottom, uSkyTop, smoothstep(0.0, 0.5, dir.y));
    // The horizon takes the fog colour, so fogged shapes melt into the sky.
    float band = 1.0 - smoothstep(0.0, 0.12, abs(dir.y));
    vColour = mix(sky, uFogColor, band * uFogOn);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vColour;
out vec4 fragColor;
void main() { fragColor = vec4(vColour, 1.0); }
)";

}  // namespace shaders
