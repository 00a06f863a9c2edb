// The sea's water band. a_topV is the surface height of the column over the layer height, so the
// fragment shader knows how deep under the surface it is.
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute float a_topV;

uniform mat4 u_mvp;

varying vec4 v_color;
varying vec2 v_texCoord;
varying float v_topV;

void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_topV = a_topV;
}
