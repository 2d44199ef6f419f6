// The flash over a VS intro's new stage: the stage washed towards white by "opacity",
// which the intro lowers from 1 to 0.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform float opacity;

void main() {
    vec4 colour = texture2D(CC_Texture0, v_texCoord);
    gl_FragColor = vec4(mix(colour.rgb, vec3(1.0), opacity), colour.a * opacity) * v_fragmentColor;
}
