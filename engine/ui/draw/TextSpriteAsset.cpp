/*
 * Keeps the sprite sheets by name in a subsystem of the current engine, which the first call that
 * needs it adds. Register, Find, SetDefault and Default share that one registry. The default is
 * held as a name and looked up at each request, so registering another sheet under that name
 * changes the default too.
 */
#include "engine/ui/draw/TextSpriteAsset.h"

#include <map>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Subsystem.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

// The sheets of one engine: a subsystem only so that it lives and dies with the engine (a new
// engine, as every test makes, starts with no sheets).
class TextSpriteAssets final : public Subsystem {
public:
    static constexpr SubsystemSlot kSlot = SubsystemSlot::TextSpriteAssets;

    static TextSpriteAssets& Get() {
        Engine& engine = Engine::Current();
        if (auto* assets = engine.FindSubsystem<TextSpriteAssets>()) return *assets;
        return engine.AddSubsystem(std::make_unique<TextSpriteAssets>());
    }

    // The transparent std::less<> lets Find search with a string_view without building a string.
    std::map<std::string, std::shared_ptr<TextSpriteAsset>, std::less<>> byName;
    std::string defaultName;
};

}  // namespace

TextSpriteAsset::TextSpriteAsset(std::string name, std::vector<std::shared_ptr<Sprite>> sprites)
    : sprites(std::move(sprites)), _name(std::move(name)) {}

const Sprite* TextSpriteAsset::Get(int index) const {
    // An index past the end is an ordinary miss, not an error; an entry inside the range can still
    // hold a null sprite.
    if (index < 0 || index >= static_cast<int>(sprites.size())) return nullptr;
    return sprites[static_cast<std::size_t>(index)].get();
}

void TextSpriteAsset::Register(std::shared_ptr<TextSpriteAsset> asset) {
    if (!asset) return;
    TextSpriteAssets& assets = TextSpriteAssets::Get();
    if (assets.defaultName.empty()) assets.defaultName = asset->Name();
    assets.byName[asset->Name()] = std::move(asset);
}

std::shared_ptr<TextSpriteAsset> TextSpriteAsset::Find(std::string_view name) {
    TextSpriteAssets& assets = TextSpriteAssets::Get();
    const auto found = assets.byName.find(name);
    return found == assets.byName.end() ? nullptr : found->second;
}

// The name is not checked, so it may be set before its sheet is registered; until then Default
// returns null.
void TextSpriteAsset::SetDefault(std::string_view name) {
    TextSpriteAssets::Get().defaultName = std::string(name);
}

std::shared_ptr<TextSpriteAsset> TextSpriteAsset::Default() {
    TextSpriteAssets& assets = TextSpriteAssets::Get();
    return assets.defaultName.empty() ? nullptr : Find(assets.defaultName);
}

}  // namespace engine
