#pragma once
// The UI's shader sources, without their #version line (UIRenderer adds the desktop or the ES one).
// Kept to what GLSL ES 3.00 allows.

namespace ui_shaders {

inline constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec4 vShape;
out vec4 vParams;
void main()
{
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vShape = aShape;
    vParams = aParams;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Built for each UIShader (GLYPH, SHAPE and PICTURE set to 1 or 0), in colour and in grey (GREY), so each
// shader does only the work its pieces need: the software renderer runs every line of a shader
// for every pixel, whichever branch the pixel takes.
inline constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec4 vShape;
in vec4 vParams;
uniform sampler2D uPicture;
uniform sampler2D uAtlas;
out vec4 fragColor;

const float kEdge = 128.0 / 255.0;

float RoundedBox(vec2 p, vec2 halfSize, float radius)
{
    vec2 q = abs(p) - halfSize + vec2(radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main()
{
#if GLYPH
    // A glyph: a distance field, smoothed over about one screen pixel.
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.5, 1.0 / 255.0);
    float fill = smoothstep(kEdge - w, kEdge + w, d);
    vec4 color = vec4(vColor.rgb, vColor.a * fill);
    if (vParams.z > 0.0) {
        float edge = kEdge - vParams.z;
        float ring = smoothstep(edge - w, edge + w, d);
        color = vec4(mix(vOutline.rgb, vColor.rgb, fill), mix(vOutline.a * ring, vColor.a, fill));
    }
#else
#if PICTURE
    vec4 color = texture(uPicture, vUv) * vColor;
#else
    vec4 color = vColor;
#endif
#if SHAPE
    float d = RoundedBox(vShape.xy, vShape.zw, vParams.y);
    // A ring keeps only the band of its width inside the edge.
    if (vOutline.x > 0.0) d = max(d, -d - vOutline.x);
    color.a *= clamp(0.5 - d, 0.0, 1.0);
    if (vOutline.y < 1.0) {
        // A pie, clockwise from the top: the angle as a fraction of a turn.
        float turn = atan(vShape.x, vShape.y) / 6.2831853;
        turn = turn < 0.0 ? turn + 1.0 : turn;
        color.a *= step(turn, vOutline.y);
    }
#endif
#endif
#if GREY
    color.rgb = vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114)));
#endif
    fragColor = color;
}
)";

// The kept picture of the UI laid over the screen pixel for pixel (see UIRenderer): one fetch, no
// filtering and nothing interpolated, the least the software renderer can do per pixel.
inline constexpr const char* kPictureVertex = R"(
layout(location = 0) in vec2 aPosition;
uniform vec2 uScreen;
void main()
{
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kPictureFragment = R"(
uniform sampler2D uPicture;
out vec4 fragColor;
void main()
{
    fragColor = texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0);
}
)";

}  // namespace ui_shaders
