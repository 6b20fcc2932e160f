#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Sprite;

// The pictures that <sprite=N> puts into a label: entry N of a named sheet (the coin of
// "<sprite=0>+120", item icons in the balloons). Sheets are registered on the running engine by
// whoever loads the art, and stay for its whole run, across scene loads.
//
// Which sheet a label uses: its own Text::spriteSheet when that has entry N, else the sheet
// named by the nearest TextSpriteSheet at or above the label (on the label or its canvas), else
// the default sheet. With none of them holding entry N the drawing shows a disc in the text's
// colour where the icon would be, so the layout still reads right.
class TextSpriteAsset {
public:
    explicit TextSpriteAsset(std::string name, std::vector<std::shared_ptr<Sprite>> sprites = {});

    const std::string& Name() const { return _name; }
    std::vector<std::shared_ptr<Sprite>> sprites;

    // Entry `index`, or none.
    const Sprite* Get(int index) const;

    // Adds the sheet to the running engine's registry, replacing one of the same name. The first
    // sheet registered is the default until SetDefault names another.
    static void Register(std::shared_ptr<TextSpriteAsset> asset);
    // The registered sheet of that name, or none.
    static std::shared_ptr<TextSpriteAsset> Find(std::string_view name);
    static void SetDefault(std::string_view name);
    static std::shared_ptr<TextSpriteAsset> Default();

private:
    std::string _name;
};

}  // namespace engine
