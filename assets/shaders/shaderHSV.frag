// Shifts the hue by u_hsv.x (turns, 0..1), scales saturation by u_hsv.y and value by u_hsv.z.
#ifdef GL_ES
precision mediump float;
#endif

uniform sampler2D u_texture;
uniform vec3 u_hsv;

varying vec4 v_color;
varying vec2 v_texCoord;

vec3 toHsv(vec3 c) {
    vec4 k = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, k.wz), vec4(c.gb, k.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + 1.0e-10)), d / (q.x + 1.0e-10), q.x);
}

vec3 toRgb(vec3 c) {
    vec3 p = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
    return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);
}

void main() {
    vec4 texel = texture2D(u_texture, v_texCoord) * v_color;
    vec3 hsv = toHsv(texel.rgb);
    hsv.x = fract(hsv.x + u_hsv.x);
    hsv.y = clamp(hsv.y * u_hsv.y, 0.0, 1.0);
    hsv.z = clamp(hsv.z * u_hsv.z, 0.0, 1.0);
    gl_FragColor = vec4(toRgb(hsv), texel.a);
}
