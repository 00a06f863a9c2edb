// One pass of the backdrop's blur: a textured quad, no vertex colour.
attribute vec4 a_position;
attribute vec2 a_texCoord;

uniform mat4 u_mvp;

varying vec2 v_texCoord;

void main() {
    gl_Position = u_mvp * a_position;
    v_texCoord = a_texCoord;
}
