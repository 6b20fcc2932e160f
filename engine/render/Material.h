#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace engine {

// Where a material sits in the drawing order. Opaque things are drawn first, front to back;
// transparent ones after, back to front; overlays (outlines, floor marks over everything) last.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

// How a surface looks (held as std::shared_ptr<Material>): the name of the shader the drawer
// runs ("Lit", "Unlit", "Sprite", "Particle", "Outline", "Dissolve" ...), a main colour and
// texture, and named float / colour / vector properties the shader reads ("_Dissolve", the
// outline's "_OutlineWidth"). Asking for a property that was never set gives the shader's
// neutral value (0, clear, zero) and, with Has..., lets the caller tell the difference.
//
// A renderer's shared material is used by many objects; Renderer::GetMaterial() gives an
// object its own copy before it is changed.
class Material {
public:
    explicit Material(std::string shader = "Lit", std::string name = {});
    // An exact copy under the same name, with a change stamp of its own.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;

    const std::string& Shader() const { return _shader; }
    void SetShader(std::string shader);

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color);
    const std::shared_ptr<Texture>& MainTexture() const { return _mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture> texture);
    // Scale and offset of the main texture's uv.
    Vector2 MainTextureScale() const { return _mainTextureScale; }
    Vector2 MainTextureOffset() const { return _mainTextureOffset; }
    void SetMainTextureScale(const Vector2& scale);
    void SetMainTextureOffset(const Vector2& offset);

    // Properties by name. A name holds one kind at a time: setting a float on a name that held a
    // colour replaces it. "_Color" and "_MainTex" are the main colour and texture.
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property) const;
    void SetColor(const std::string& property, const Color& value);
    Color GetColor(const std::string& property) const;
    void SetVector(const std::string& property, const Vector4& value);
    Vector4 GetVector(const std::string& property) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;

    bool HasProperty(const std::string& property) const;
    bool HasFloat(const std::string& property) const;
    bool HasColor(const std::string& property) const;
    bool HasVector(const std::string& property) const;
    bool HasTexture(const std::string& property) const;

    // Property names in name order (for the drawer to bind, and for the debug view).
    std::vector<std::string> PropertyNames() const;

    // 2000 by default; at Transparent or above the drawer blends and sorts back to front.
    int RenderQueue() const { return _renderQueue; }
    void SetRenderQueue(int queue);
    bool IsTransparent() const { return _renderQueue >= RenderQueue::Transparent; }
    // Shortcut: Transparent queue on, Geometry queue off.
    void SetTransparent(bool transparent);

    // Changes on every edit (see ChangeStamp.h).
    std::uint64_t Version() const { return _version; }

private:
    struct Property {
        enum class Kind { Float, Color, Vector, Texture } kind = Kind::Float;
        Vector4 value{0.0f};
        std::shared_ptr<Texture> texture;
    };

    const Property* Find(const std::string& property, Property::Kind kind) const;
    void Set(const std::string& property, Property value);
    void Touch();

    std::string _shader;
    Color _color = Color::White();
    std::shared_ptr<Texture> _mainTexture;
    Vector2 _mainTextureScale{1.0f, 1.0f};
    Vector2 _mainTextureOffset{0.0f, 0.0f};
    std::map<std::string, Property> _properties;
    int _renderQueue = RenderQueue::Geometry;
    std::uint64_t _version = 0;
};

}  // namespace engine
