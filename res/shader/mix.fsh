// A fighter drawn from one atlas layout with four pictures: the atlas page's alpha says
// which part a pixel belongs to, the part's own picture gives its colour, the skin's start
// colour tints it. The weapon strip sits at the right edge of the page, weaponTexWidth
// pixels wide; Muay Thai skins keep the bare-skin colour on the shins and forearms.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D bodyTex;
uniform sampler2D legTex;
uniform sampler2D armTex;
uniform sampler2D weaponTex;
uniform int isMuay;
uniform float weaponTexWidth;
uniform vec3 sColor;

void main() {
    vec4 mask = texture2D(CC_Texture0, v_texCoord);
    vec4 body = texture2D(bodyTex, v_texCoord);
    vec4 leg = texture2D(legTex, v_texCoord);
    vec4 arm = texture2D(armTex, v_texCoord);
    float weaponStart = 1.0 - weaponTexWidth / 512.0;
    vec4 weapon = texture2D(weaponTex, vec2((v_texCoord.x - weaponStart) / max(1.0 - weaponStart, 0.001), v_texCoord.y));
    vec4 part = body * mask.r + leg * mask.g + arm * mask.b;
    if (isMuay == 1 && mask.g + mask.b > 0.5) {
        part.rgb = mix(part.rgb, vec3(0.87, 0.72, 0.53), 0.5);
    }
    vec4 colour = v_texCoord.x >= weaponStart ? weapon : vec4(part.rgb * sColor * 2.0, part.a);
    gl_FragColor = colour * v_fragmentColor * mask.a;
}
