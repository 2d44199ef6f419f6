// The stage behind the round banner, softened by a small box blur.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main() {
    vec2 step = vec2(1.0 / 512.0, 1.0 / 512.0);
    vec4 sum = vec4(0.0);
    for (int x = -2; x <= 2; x++) {
        for (int y = -2; y <= 2; y++) {
            sum += texture2D(CC_Texture0, v_texCoord + vec2(float(x), float(y)) * step);
        }
    }
    gl_FragColor = (sum / 25.0) * v_fragmentColor;
}
