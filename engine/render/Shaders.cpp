#include "engine/render/Shaders.h"

namespace shaders {

// Per vertex: position, normal. Per instance: the model matrix, the colour, the emissive colour.
// The sun and ambient light, which do not change across a flat face, are worked out per vertex
// (software GL pays for every pixel). The sky's rim and the sun's highlight follow the view: on
// the ground (GROUND) they are worked out per pixel, so its big flat blocks shade evenly across
// their joins; the shapes standing on it have small faces, and take them per vertex too. Small
// shapes (VERTEX_SHADOW: the runners' limbs, coins) look up their shadow per vertex as well, so
// their pixels only blend a colour and the fog.
//
// The ground's blocks are told apart on the CPU and drawn with GROUND: the tops get a pattern of
// soft bands across the run every two units, which stream past when the player runs, and light
// kerbs along their two long sides.

// In both stages: the light that follows the view, and the shadow.
const char* const kLitShading = R"(
// What is the same all over each of the ground's flat faces is handed on flat: software GL then
// does not interpolate it at every pixel.
#ifdef GROUND
#define FACE flat
#else
#define FACE
#endif
#if !defined(NO_SHADOWS) && !defined(VERTEX_SHADOW)
#define PIXEL_SHADOW
#endif
uniform vec3 uLightDir;        // the way the light travels
uniform vec3 uLightColor;      // times its intensity
uniform vec3 uSkyTop;
uniform vec2 uShadowFade;      // where shadows start to fade, 1 / the depth over which they go
uniform sampler2DShadow uShadowMap;

// Adds the sky's rim to `base` (ambient and glow) and returns the fully lit colour: base, the
// sunlight `direct` and the highlight, through a soft shoulder instead of a hard clip so bright
// surfaces keep their hue. `n` is a unit normal, `viewDir` the unit way to the eye.
vec3 Shade(vec3 n, vec3 viewDir, inout vec3 base, vec3 direct)
{
    float ndl = -dot(n, uLightDir);
    // The highlight from the reflected light: no half vector to normalise.
    float s = max(dot(reflect(uLightDir, n), viewDir), 0.0);
    s *= s; s *= s;
    float specular = ndl > 0.0 ? s * 0.15 : 0.0;
    float edge = 1.0 - max(dot(n, viewDir), 0.0);
    base += uSkyTop * (edge * edge * edge * 0.15);
    vec3 lit = base + direct + specular * uLightColor;
    vec3 over = max(lit - 0.8, 0.0);
    return min(lit, 0.8) + 0.2 * over / (over + 0.2);
}

// Between the unlit base and the fully lit colour: `sunlit` is what the shadow map says (1 where
// the sun gets through), `strength` how dark a shadow is there, and past the shadows' reach
// they fade out.
vec3 InShadow(vec3 base, vec3 lit, float sunlit, float strength, float depth)
{
    float fade = clamp((depth - uShadowFade.x) * uShadowFade.y, 0.0, 1.0);
    return base + (lit - base) * (1.0 - (1.0 - sunlit) * strength * (1.0 - fade));
}
)";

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
uniform float uShadowStrength;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;

FACE out vec3 vBase;  // what shadows leave alone: ambient and glow (and on shapes the rim)
FACE out vec3 vLit;   // shapes: the fully lit colour (in its shadow); the ground: the sunlight
out float vDepth;     // distance in front of the camera
FACE out vec2 vAlphaShadow;  // opacity, how much a shadow darkens
#ifdef PIXEL_SHADOW
out vec3 vShadowPos;  // in the shadow map: x, y in 0..1 and the depth to compare
#endif
#ifdef GROUND
flat out vec3 vNormal;
out vec3 vToEye;      // from the surface to the camera
out vec3 vSlab;       // the top: across the block from its centre, its half width, along the run
#endif

void main()
{
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 scale2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    // The inverse transpose of a rotation-and-scale matrix, without an inverse: divide by the
    // squared axis lengths.
    vec3 n = normalize(mat3(model) * (aNormal / max(scale2, vec3(1e-12))));

    // A little wrap keeps the dark side readable; the hemisphere ambient tints it from the sky.
    float ndl = -dot(n, uLightDir);
    float diffuse = clamp(ndl * 0.9 + 0.1, 0.0, 1.0);
    vec3 base = aColor.rgb * uAmbient * (0.825 + 0.175 * n.y) + aEmissive.rgb;
    vec3 direct = aColor.rgb * diffuse * uLightColor;
    vec3 toEye = uCameraPos - world.xyz;
    vDepth = dot(-toEye, uCameraForward);
    // Faces turned from the sun take no shadow: they are unlit already.
    vAlphaShadow = vec2(aColor.a, ndl >= 0.0 ? uShadowStrength : 0.0);
    // Looking up the shadow a little off the surface keeps it from shadowing itself.
    vec3 shadowPos = (uLightViewProj * vec4(world.xyz + n * uNormalBias, 1.0)).xyz;
#ifdef GROUND
    vBase = base;
    vLit = direct;
    vNormal = n;
    vToEye = toEye;
    float halfWidth = sqrt(scale2.x) * 0.5;
    // Off the top: as far from a kerb as can be, and the band's gap.
    vSlab = n.y > 0.7 ? vec3(aPosition.x * halfWidth * 2.0, halfWidth, world.z * 0.25) : vec3(0.0, 1e4, 0.25);
#else
    vLit = Shade(n, normalize(toEye), base, direct);
    vBase = base;
#endif
#ifdef VERTEX_SHADOW
    vLit = InShadow(base, vLit, texture(uShadowMap, shadowPos), vAlphaShadow.y, vDepth);
#endif
#ifdef PIXEL_SHADOW
    vShadowPos = shadowPos;
#endif
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
FACE in vec3 vBase;
FACE in vec3 vLit;
in float vDepth;
FACE in vec2 vAlphaShadow;
#ifdef PIXEL_SHADOW
in vec3 vShadowPos;
#endif
#ifdef GROUND
flat in vec3 vNormal;
in vec3 vToEye;
in vec3 vSlab;
#endif

uniform vec2 uShadowTexel;
uniform vec3 uFogColor;
uniform vec2 uFogRange;        // start, 1 / (end - start); 0 when there is no fog

out vec4 fragColor;

#ifdef PIXEL_SHADOW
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

#ifdef GROUND
// The ground's pattern as a brightness factor and a share of white. The edges are linear ramps
// about a pixel wide, so the bands do not shimmer in the distance.
vec2 Ground()
{
    // Bands across the run: darker over the second half of each period.
    float f = fract(vSlab.z);
    float across = 1.0 / max(fwidth(vSlab.z), 1e-4);
    float band = clamp((f - 0.5) * across + 0.5, 0.0, 1.0) - clamp((f - 1.0) * across + 1.0, 0.0, 1.0);
    // Kerbs: a light strip along each long side, with a thin darker line inside it.
    float edge = vSlab.y - abs(vSlab.x);
    float sharp = 0.5 / max(fwidth(edge), 1e-4);
    float outer = clamp((edge - 0.2) * sharp + 0.5, 0.0, 1.0);
    float inner = clamp((edge - 0.28) * sharp + 0.5, 0.0, 1.0);
    return vec2(1.0 - 0.045 * band - 0.12 * (outer - inner), 0.3 * (1.0 - outer));
}
#endif

void main()
{
    vec3 base = vBase;
#ifdef GROUND
    // The normal is not normalised again: the ground's faces are flat, each with one unit normal.
    vec3 colour = Shade(vNormal, normalize(vToEye), base, vLit);
#else
    vec3 colour = vLit;
#endif
#ifdef PIXEL_SHADOW
    colour = InShadow(base, colour, Lit(), vAlphaShadow.y, vDepth);
#endif
#ifdef GROUND
    vec2 ground = Ground();
    float peak = max(max(colour.r, colour.g), colour.b);
    colour = mix(colour * ground.x, vec3(min(peak * 1.2, 1.0)), ground.y);
#endif
    float fog = clamp((vDepth - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    fragColor = vec4(mix(colour, uFogColor, fog), vAlphaShadow.x);
}
)";

// The casters come already placed in the world, all in one batch.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;

uniform mat4 uLightViewProj;

void main()
{
    gl_Position = uLightViewProj * vec4(aPosition, 1.0);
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

namespace shaders {

// Feedback specks: one camera-facing square per instance (centre and diameter, colour), cut to a
// soft disc, in the fog like the shapes around them.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 aCentre;  // xyz, diameter
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
out vec2 vCorner;
out vec4 vColor;
out float vDepth;
void main()
{
    // Two triangles: (-1,-1) (1,-1) (1,1), (-1,-1) (1,1) (-1,1).
    int c = gl_VertexID;
    vec2 corner = c == 1 ? vec2(1.0, -1.0) : c == 2 || c == 4 ? vec2(1.0, 1.0)
                : c == 5 ? vec2(-1.0, 1.0) : vec2(-1.0, -1.0);
    vec3 world = aCentre.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * (aCentre.w * 0.5);
    vCorner = corner;
    vColor = aColor;
    vDepth = dot(world - uCameraPos, uCameraForward);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vDepth;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main()
{
    float r = dot(vCorner, vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.45, 1.0, r));
    if (a <= 0.004) discard;
    float fog = clamp((vDepth - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), a);
}
)";

}  // namespace shaders
