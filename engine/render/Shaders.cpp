#include "engine/render/Shaders.h"

namespace shaders {

// Per vertex: position, normal. Per instance: the model matrix, the colour, the emissive colour.
// The vertex stage only places the shape and hands the world position and normal on; the light is
// worked out per pixel, so the big flat ground blocks shade evenly across their joins.
//
// Ground: a flat, wide slab (under 0.6 units thick, at least 2.5 by 1.5 across, lying level) gets
// a pattern on its top: soft bands across the run every two units, which stream past when the
// player runs, and light kerbs along its two long sides.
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
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;

out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmissive;
out vec3 vShadowPos;  // in the shadow map: x, y in 0..1 and the depth to compare
out float vDepth;     // distance in front of the camera
out vec4 vSlab;       // ground: across and along the slab from its centre, its half width; else 0

void main()
{
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 scale2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    // The inverse transpose of a rotation-and-scale matrix, without an inverse: divide by the
    // squared axis lengths.
    vec3 n = normalize(mat3(model) * (aNormal / max(scale2, vec3(1e-12))));
    vec3 size = sqrt(scale2);
    bool slab = size.y < 0.6 && size.x > 2.5 && size.z > 1.5 && abs(aModel1.y) > 0.9 * size.y;
    vSlab = slab ? vec4(aPosition.x * size.x, aPosition.z * size.z, size.x * 0.5, 1.0) : vec4(0.0);
    vWorld = world.xyz;
    vNormal = n;
    vColor = aColor;
    vEmissive = aEmissive.rgb;
    vDepth = dot(world.xyz - uCameraPos, uCameraForward);
    // Looking up the shadow a little off the surface keeps it from shadowing itself.
    vShadowPos = (uLightViewProj * vec4(world.xyz + n * uNormalBias, 1.0)).xyz;
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmissive;
in vec3 vShadowPos;
in float vDepth;
in vec4 vSlab;

uniform vec3 uLightDir;        // the way the light travels
uniform vec3 uLightColor;      // times its intensity
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uCameraPos;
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

// The ground's pattern as a brightness factor and a share of white, on a slab's top only.
vec2 Ground(vec3 n)
{
    float top = vSlab.w * step(0.7, n.y);
    // Bands across the run, smoothed over about a pixel so they do not shimmer in the distance.
    float along = vWorld.z * 0.25;
    float w = max(fwidth(along), 1e-4);
    float band = smoothstep(0.5 - w, 0.5 + w, fract(along)) - smoothstep(1.0 - w, 1.0, fract(along));
    // Kerbs: a light strip along each long side, with a thin darker line inside it.
    float edge = vSlab.z - abs(vSlab.x);
    float ew = max(fwidth(edge), 1e-4);
    float kerb = 1.0 - smoothstep(0.2 - ew, 0.2 + ew, edge);
    float line = smoothstep(0.2 - ew, 0.2 + ew, edge) - smoothstep(0.28 - ew, 0.28 + ew, edge);
    return top * vec2(-0.045 * band - 0.12 * line, 0.3 * kerb) + vec2(1.0, 0.0);
}

void main()
{
    vec3 n = normalize(vNormal);
    vec3 toLight = -uLightDir;
    float ndl = dot(n, toLight);
    vec3 viewDir = normalize(uCameraPos - vWorld);
    vec2 ground = Ground(n);
    vec3 albedo = mix(vColor.rgb * ground.x, vec3(1.0), ground.y);
    // A little wrap keeps the dark side readable; the hemisphere ambient tints it from the sky.
    float diffuse = clamp(ndl * 0.9 + 0.1, 0.0, 1.0);
    vec3 ambient = uAmbient * (0.825 + 0.175 * n.y);
    float s = max(dot(n, normalize(toLight + viewDir)), 0.0);
    s *= s; s *= s; s *= s; s *= s;
    float specular = ndl > 0.0 ? s * 0.15 : 0.0;
    float edge = 1.0 - max(dot(n, viewDir), 0.0);

    vec3 base = albedo * ambient + uSkyTop * (edge * edge * edge * 0.15) + vEmissive;
    vec3 lit = base + (albedo * diffuse + specular) * uLightColor;
    // A soft shoulder instead of a hard clip, so bright surfaces keep their hue. Worked out on the
    // fully lit colour; a pixel in shadow moves from it towards the unlit base.
    vec3 over = max(lit - 0.8, 0.0);
    lit = min(lit, 0.8) + 0.2 * over / (over + 0.2);
#ifdef NO_SHADOWS
    float shadow = 1.0;
#else
    float fade = clamp((vDepth - uShadowFade.x) / (uShadowFade.y - uShadowFade.x), 0.0, 1.0);
    float shadow = 1.0 - (1.0 - Lit()) * uShadowStrength * (1.0 - fade) * step(0.0, ndl);
#endif
    vec3 colour = base + (lit - base) * shadow;
    float fog = clamp((vDepth - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    fragColor = vec4(mix(colour, uFogColor, fog), vColor.a);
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
