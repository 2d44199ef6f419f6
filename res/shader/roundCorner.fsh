// An avatar picture with rounded corners: pixels outside the rounded square are clear.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main() {
    const float radius = 0.15;
    vec2 corner = clamp(v_texCoord, vec2(radius), vec2(1.0 - radius));
    float outside = step(radius, distance(v_texCoord, corner));
    vec4 colour = texture2D(CC_Texture0, v_texCoord);
    gl_FragColor = vec4(colour.rgb, colour.a * (1.0 - outside)) * v_fragmentColor;
}
