// Avatars with rounded corners: pixels outside a quarter circle at each corner of the
// picture are dropped, the rest keep the texture's colour times the vertex colour.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

// The corner radius as a share of the picture's side.
const float radius = 0.2;

void main() {
    vec2 fromEdge = min(v_texCoord, vec2(1.0) - v_texCoord);
    vec2 intoCorner = vec2(radius) - fromEdge;
    if (intoCorner.x > 0.0 && intoCorner.y > 0.0 && length(intoCorner) > radius) discard;
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
