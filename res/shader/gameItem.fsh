// A stage item tinted by its colour: the picture's own colour times sColor, so a struck or
// picked item can be shown in another colour without another picture.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform vec3 sColor;

void main() {
    vec4 colour = texture2D(CC_Texture0, v_texCoord);
    gl_FragColor = vec4(colour.rgb * sColor, colour.a) * v_fragmentColor;
}
