// A fighter on a menu's stage, fading in and out: the picture's colour with its alpha
// times the fade "scale" (0 to 1).
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform float scale;

void main() {
    vec4 colour = texture2D(CC_Texture0, v_texCoord);
    gl_FragColor = vec4(colour.rgb, colour.a * clamp(scale, 0.0, 1.0)) * v_fragmentColor;
}
