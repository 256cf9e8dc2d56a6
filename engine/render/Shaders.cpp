#include "engine/render/Shaders.h"

namespace shaders {

// Per vertex: position, normal. Per instance: the model matrix, the colour, the emissive colour.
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
uniform mat4 uLightViewProj;
uniform float uNormalBias;

out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmissive;
out vec4 vShadowPos;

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
    vNormal = n;
    vWorldPos = world.xyz;
    vColor = aColor;
    vEmissive = aEmissive.rgb;
    // Looking up the shadow a little off the surface keeps it from shadowing itself.
    vShadowPos = uLightViewProj * vec4(world.xyz + n * uNormalBias, 1.0);
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmissive;
in vec4 vShadowPos;

uniform vec3 uLightDir;        // the way the light travels
uniform vec3 uLightColor;      // times its intensity
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uCameraPos;
uniform float uShadowStrength; // 0 when there are no shadows
uniform float uShadowFadeStart;
uniform float uShadowFadeEnd;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform vec2 uFogRange;        // start, end
uniform float uFogOn;

out vec4 fragColor;

float Lit()
{
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    // Four bilinear comparisons on a rotated grid: a soft edge about three texels wide.
    vec2 t = uShadowTexel;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-0.6, -1.4) * t, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(1.4, -0.6) * t, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-1.4, 0.6) * t, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.6, 1.4) * t, p.z));
    return s * 0.25;
}

void main()
{
    vec3 n = normalize(vNormal);
    vec3 toLight = -uLightDir;
    float ndl = dot(n, toLight);
    float distance = length(vWorldPos - uCameraPos);

    float shadow = 1.0;
    if (uShadowStrength > 0.0 && ndl > 0.0) {
        float fade = clamp((distance - uShadowFadeStart) / max(uShadowFadeEnd - uShadowFadeStart, 1e-3), 0.0, 1.0);
        shadow = mix(1.0, mix(1.0, Lit(), uShadowStrength), 1.0 - fade);
    }

    // Wrapped diffuse keeps the dark side readable; the hemisphere ambient tints it from the sky.
    float diffuse = clamp(ndl * 0.85 + 0.15, 0.0, 1.0) * shadow;
    vec3 ambient = uAmbient * mix(0.75, 1.1, n.y * 0.5 + 0.5) + uSkyTop * 0.08 * max(n.y, 0.0);
    vec3 viewDir = normalize(uCameraPos - vWorldPos);
    vec3 h = normalize(toLight + viewDir);
    float specular = pow(max(dot(n, h), 0.0), 32.0) * 0.18 * shadow * step(0.0, ndl);
    vec3 rim = uSkyTop * pow(1.0 - max(dot(n, viewDir), 0.0), 3.0) * 0.12;

    vec3 colour = vColor.rgb * (ambient + uLightColor * diffuse) + uLightColor * specular + rim + vEmissive;
    float fog = uFogOn * clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    colour = mix(colour, uFogColor, fog);
    fragColor = vec4(colour, vColor.a);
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

// One triangle over the whole screen at the far plane; the colour comes from the view direction.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main()
{
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform vec3 uFogColor;
uniform float uFogOn;
out vec4 fragColor;

void main()
{
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    vec3 sky = mix(uSkyBottom, uSkyTop, smoothstep(-0.05, 0.75, dir.y));
    // The horizon takes the fog colour, so fogged shapes melt into the sky.
    float band = 1.0 - smoothstep(0.0, 0.3, abs(dir.y));
    sky = mix(sky, uFogColor, band * uFogOn);
    fragColor = vec4(sky, 1.0);
}
)";

}  // namespace shaders
