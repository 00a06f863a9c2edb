// The frame behind the sea (u_texColor), seen through the water: its picture is pushed about by
// the refraction image (u_texRefraction, a tileable offset map in its red and green channels),
// more the deeper the fragment lies, and tinted with the water colour by its alpha (more colour
// the deeper). What swims under the surface stays in sight. The result is opaque: the water
// replaces what lies under it.
#ifdef GL_ES
precision mediump float;
#endif

uniform sampler2D u_texColor;
uniform sampler2D u_texRefraction;

varying vec4 v_color;
varying vec2 v_texCoord;
varying float v_topV;

void main() {
    float depth = clamp(v_topV - v_texCoord.y, 0.0, 1.0);
    vec2 wobble = texture2D(u_texRefraction, v_texCoord * vec2(4.0, 2.0)).rg - vec2(0.5);
    vec2 look = clamp(v_texCoord + wobble * (0.01 + 0.03 * depth), 0.0, 1.0);
    vec3 seen = texture2D(u_texColor, look).rgb;
    gl_FragColor = vec4(mix(seen, v_color.rgb, v_color.a), 1.0);
}
