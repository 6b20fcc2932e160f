/*
 * Stores a material's settings and takes a new change stamp whenever a setter runs, even if the
 * value stays the same. The main colour and texture have fields of their own, and the by-name
 * colour and texture calls redirect "_Color" and "_MainTex" to them. Other names share one map of
 * values tagged with their kind: the by-name setters write it through Set, and the typed getters
 * read it through Find. The public name is a plain field, so changing it leaves the stamp alone.
 */
#include "engine/render/Material.h"

#include "engine/render/ChangeStamp.h"

namespace engine {

namespace {
constexpr const char* kMainColor = "_Color";
constexpr const char* kMainTexture = "_MainTex";
}  // namespace

Material::Material(std::string shader, std::string name)
    : name(std::move(name)), _shader(std::move(shader)), _version(NextChangeStamp()) {}

// Textures are shared with the source, since only their pointers are copied, while the property
// map becomes the copy's own. A field added to the class must be added here too, or copies start
// with its default.
Material::Material(const Material& other)
    : name(other.name),
      _shader(other._shader),
      _color(other._color),
      _mainTexture(other._mainTexture),
      _mainTextureScale(other._mainTextureScale),
      _mainTextureOffset(other._mainTextureOffset),
      _properties(other._properties),
      _renderQueue(other._renderQueue),
      _version(NextChangeStamp()) {}

void Material::Touch() {
    _version = NextChangeStamp();
}

void Material::SetShader(std::string shader) {
    _shader = std::move(shader);
    Touch();
}

void Material::SetColor(const Color& color) {
    _color = color;
    Touch();
}

void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
    _mainTexture = std::move(texture);
    Touch();
}

void Material::SetMainTextureScale(const Vector2& scale) {
    _mainTextureScale = scale;
    Touch();
}

void Material::SetMainTextureOffset(const Vector2& offset) {
    _mainTextureOffset = offset;
    Touch();
}

// An entry of another kind counts as missing: after SetFloat("_Glow", 2), GetColor("_Glow") gives
// clear and HasColor says false, though HasProperty says true.
const Material::Property* Material::Find(const std::string& property, Property::Kind kind) const {
    auto it = _properties.find(property);
    if (it == _properties.end() || it->second.kind != kind) return nullptr;
    return &it->second;
}

void Material::Set(const std::string& property, Property value) {
    _properties[property] = std::move(value);
    Touch();
}

void Material::SetFloat(const std::string& property, float value) {
    Set(property, {Property::Kind::Float, Vector4(value, 0.0f, 0.0f, 0.0f), nullptr});
}

float Material::GetFloat(const std::string& property) const {
    const Property* found = Find(property, Property::Kind::Float);
    return found ? found->value.x : 0.0f;
}

// Without this redirect a "_Color" value would land in the map, where GetColor() does not look.
void Material::SetColor(const std::string& property, const Color& value) {
    if (property == kMainColor) return SetColor(value);
    Set(property, {Property::Kind::Color, Vector4(value.r, value.g, value.b, value.a), nullptr});
}

Color Material::GetColor(const std::string& property) const {
    if (property == kMainColor) return _color;
    const Property* found = Find(property, Property::Kind::Color);
    if (!found) return Color::Clear();
    return {found->value.x, found->value.y, found->value.z, found->value.w};
}

void Material::SetVector(const std::string& property, const Vector4& value) {
    Set(property, {Property::Kind::Vector, value, nullptr});
}

Vector4 Material::GetVector(const std::string& property) const {
    const Property* found = Find(property, Property::Kind::Vector);
    return found ? found->value : Vector4(0.0f);
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
    if (property == kMainTexture) return SetMainTexture(std::move(texture));
    Set(property, {Property::Kind::Texture, Vector4(0.0f), std::move(texture)});
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    if (property == kMainTexture) return _mainTexture;
    const Property* found = Find(property, Property::Kind::Texture);
    return found ? found->texture : nullptr;
}

bool Material::HasProperty(const std::string& property) const {
    return property == kMainColor || property == kMainTexture || _properties.count(property) != 0;
}

bool Material::HasFloat(const std::string& property) const {
    return Find(property, Property::Kind::Float) != nullptr;
}

bool Material::HasColor(const std::string& property) const {
    return property == kMainColor || Find(property, Property::Kind::Color) != nullptr;
}

bool Material::HasVector(const std::string& property) const {
    return Find(property, Property::Kind::Vector) != nullptr;
}

// True means the slot exists, not that it holds a texture: "_MainTex" passes even while the main
// texture is null, and so does a name set to null.
bool Material::HasTexture(const std::string& property) const {
    return property == kMainTexture || Find(property, Property::Kind::Texture) != nullptr;
}

// Lists the map's keys only, so a colour set as "_Color" or a texture set as "_MainTex" is not
// among them.
std::vector<std::string> Material::PropertyNames() const {
    std::vector<std::string> names;
    names.reserve(_properties.size());
    for (const auto& entry : _properties) names.push_back(entry.first);
    return names;
}

void Material::SetRenderQueue(int queue) {
    _renderQueue = queue;
    Touch();
}

// The earlier queue is not remembered: passing false on a material at Overlay (4000) puts it at
// Geometry (2000).
void Material::SetTransparent(bool transparent) {
    SetRenderQueue(transparent ? RenderQueue::Transparent : RenderQueue::Geometry);
}

}  // namespace engine
