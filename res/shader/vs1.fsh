// The previous stage behind a VS intro: darkened and drained of colour, so that the new
// stage and the fighters stand out against it.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main() {
    vec4 colour = texture2D(CC_Texture0, v_texCoord);
    float grey = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(vec3(grey * 0.5), colour.a) * v_fragmentColor;
}
