// Horizontal pass of the backdrop's blur: nine taps with Gaussian weights along x. The picture
// is half the screen wide, so a step of one texel is two screen pixels.
#ifdef GL_ES
precision mediump float;
#endif

uniform sampler2D u_texture;
uniform vec2 u_texelSize; // 1 / the pass's size in pixels

varying vec2 v_texCoord;

void main() {
    vec2 step = vec2(u_texelSize.x, 0.0);
    vec4 sum = texture2D(u_texture, v_texCoord) * 0.2270270;
    sum += texture2D(u_texture, v_texCoord + step * 1.3846154) * 0.3162162;
    sum += texture2D(u_texture, v_texCoord - step * 1.3846154) * 0.3162162;
    sum += texture2D(u_texture, v_texCoord + step * 3.2307692) * 0.0702703;
    sum += texture2D(u_texture, v_texCoord - step * 3.2307692) * 0.0702703;
    gl_FragColor = sum;
}
