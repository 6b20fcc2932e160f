#include "scene/StageBedCues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/guests/Bed.h"
#include "game/guests/BedCleanCue.h"
#include "game/guests/SleepCue.h"
#include "scene/StageLooks.h"

namespace scene {
namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A square picture drawn once from a coverage function of the point (-1..1 on both axes),
// white with that coverage as its alpha: tinted by whoever draws it.
template <typename Coverage>
std::shared_ptr<engine::Texture> CoverageTexture(const std::string& name, int size, Coverage coverage) {
    auto texture = std::make_shared<engine::Texture>(name, size, size);
    std::vector<Color32> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size * 2.0f - 1.0f;
            const float v = (y + 0.5f) / size * 2.0f - 1.0f;
            const float a = std::clamp(coverage(u, v, 2.0f / size), 0.0f, 1.0f);
            pixels[static_cast<std::size_t>(y) * size + x] =
                Color32(255, 255, 255, static_cast<std::uint8_t>(std::lround(255.0f * a)));
        }
    }
    texture->SetPixels(std::move(pixels));
    return texture;
}

// A four-pointed star, the points reaching the picture's edges, with a soft glow at its heart.
std::shared_ptr<engine::Texture> StarTexture() {
    static const std::shared_ptr<engine::Texture> star =
        CoverageTexture("Star", 64, [](float u, float v, float) {
            const float edge = std::sqrt(std::fabs(u)) + std::sqrt(std::fabs(v));
            const float body = (1.0f - edge) * 6.0f;
            const float glow = 0.6f * std::max(0.0f, 1.0f - std::sqrt(u * u + v * v) * 1.6f);
            return std::max(body, glow);
        });
    return star;
}

// A ring (or, with inner 0, a disc) across the whole picture, its edges smoothed over a pixel.
std::shared_ptr<engine::Sprite> RoundSprite(const std::string& name, float inner) {
    constexpr int kSize = 128;
    auto texture = CoverageTexture(name, kSize, [inner](float u, float v, float pixel) {
        const float d = std::sqrt(u * u + v * v);
        const float outside = (1.0f - pixel - d) / pixel;
        const float inside = inner > 0.0f ? (d - inner) / pixel : 1.0f;
        return std::min(outside, inside);
    });
    return std::make_shared<engine::Sprite>(
        name, texture, engine::Rect{0.0f, 0.0f, float(kSize), float(kSize)}, Vector2(0.5f));
}

engine::RectTransform* CueRect(GameObject& parent, const std::string& name, const Vector2& centre,
                               const Vector2& size) {
    GameObject* object = AddChild(parent, name);
    auto* rect = engine::RectTransform::Ensure(*object);
    rect->SetAnchors(Vector2(0.5f), Vector2(0.5f));
    rect->SetAnchoredPosition(centre);
    rect->SetSizeDelta(size);
    return rect;
}

engine::Image* CueImage(GameObject& parent, const std::string& name,
                        const std::shared_ptr<engine::Sprite>& sprite, const Color& color, float size) {
    auto* image =
        CueRect(parent, name, Vector2(0.0f), Vector2(size))->GetGameObject()->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

namespace cue_palette {
constexpr Color night{0.30f, 0.36f, 0.78f};
constexpr Color track{0.16f, 0.18f, 0.35f, 0.45f};
constexpr Color face{1.0f, 1.0f, 1.0f, 0.92f};
constexpr Color letter{0.26f, 0.32f, 0.80f};
constexpr Color letterRim{1.0f, 1.0f, 1.0f, 0.95f};
}  // namespace cue_palette

}  // namespace

void AddBedCleanCue(GameObject& bedObject) {
    auto* bed = bedObject.GetComponent<Bed>();
    auto* cue = bedObject.AddComponent<BedCleanCue>();
    cue->bed = bed;
    // The bedding and the headboard punch; the frame's base (the assistants walk round it) and
    // the trigger volume stay as they are.
    if (bed) {
        for (GameObject* look : {bed->baseModel, bed->sheetsModel}) {
            if (look) cue->looks.push_back(look->GetTransform());
        }
        for (GameObject* look : bed->yogosiModels) {
            if (look) cue->looks.push_back(look->GetTransform());
        }
    }
    if (engine::Transform* frame = bedObject.GetTransform()->Find("Frame")) {
        if (engine::Transform* headboard = frame->Find("Headboard")) cue->looks.push_back(headboard);
    }

    // A handful of gold and white stars thrown up and out from the mattress, turning as they
    // fall: few particles, one draw.
    GameObject* object = AddChild(bedObject, "CleanSparkle", Vector3(0.0f, 0.7f, 0.1f));
    object->GetTransform()->SetLocalEulerAngles(Vector3(-90.0f, 0.0f, 0.0f));
    auto* stars = object->AddComponent<engine::ParticleSystem>();
    constexpr int kStars = 14;
    stars->duration = 0.5f;
    stars->looping = false;
    stars->playOnAwake = false;
    stars->useAutoRandomSeed = false;
    stars->startLifetime = engine::FloatRange(0.7f, 1.1f);
    stars->startSpeed = engine::FloatRange(3.0f, 5.0f);
    stars->startSize = engine::FloatRange(0.45f, 0.75f);
    stars->startRotation = engine::FloatRange(0.0f, 90.0f);
    stars->angularVelocity = engine::FloatRange(-240.0f, 240.0f);
    stars->startColor = engine::ColorRange(Color(1.0f, 0.82f, 0.25f), Color(1.0f, 0.98f, 0.8f));
    stars->gravityModifier = 0.7f;
    stars->rateOverTime = 0.0f;
    stars->bursts = {engine::ParticleSystem::Burst{0.0f, kStars, 1, 0.1f}};
    stars->shape = engine::ParticleShape::Cone;
    stars->radius = 0.6f;
    stars->angle = 45.0f;
    stars->maxParticles = kStars;
    stars->sizeOverLifetime = {{0.0f, 0.3f}, {0.15f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.0f}};
    stars->colorOverLifetime = {
        {0.0f, Color::White()}, {0.75f, Color::White()}, {1.0f, Color(1.0f, 1.0f, 1.0f, 0.0f)}};
    static const std::shared_ptr<engine::Material> material = [] {
        auto made = std::make_shared<engine::Material>("Particle", "CleanSparkle");
        made->SetMainTexture(StarTexture());
        made->SetTransparent(true);
        return made;
    }();
    stars->material = material;
    cue->sparkle = stars;
}

void AddSleepCue(GameObject& guest) {
    // A canvas pixel is a centimetre; the ring is 90 cm across (the wanted-item balloon, which
    // shows there once the bed is dirty, is 120), floating over the sleeper's bed.
    GameObject* root = AddChild(guest, "SleepCue", Vector3(0.0f, 2.3f, 0.0f));
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    engine::RectTransform::Ensure(*root)->SetSizeDelta(Vector2(200.0f, 120.0f));
    // Placed once it has its rectangle, which starts out at the parent's origin.
    root->GetTransform()->SetLocalPosition(Vector3(0.0f, 2.3f, 0.0f));
    root->GetTransform()->SetLocalScale(Vector3(0.01f));

    static const std::shared_ptr<engine::Sprite> disc = RoundSprite("SleepDisc", 0.0f);
    static const std::shared_ptr<engine::Sprite> ring = RoundSprite("SleepRing", 0.62f);
    CueImage(*root, "Face", disc, cue_palette::face, 90.0f);
    CueImage(*root, "Track", ring, cue_palette::track, 90.0f);
    engine::Image* timer = CueImage(*root, "Timer", ring, cue_palette::night, 90.0f);
    timer->type = engine::ImageType::Filled;
    timer->fillMethod = engine::FillMethod::Radial360;
    timer->fillOrigin = static_cast<int>(engine::Origin360::Top);
    timer->fillClockwise = true;

    auto* cue = guest.AddComponent<SleepCue>();
    cue->cue = root;
    cue->timer = timer;
    // Three letters rising from the ring's upper right, one after another.
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform* rect =
            CueRect(*root, "Z" + std::to_string(i + 1), Vector2(58.0f, 40.0f), Vector2(80.0f, 80.0f));
        auto* text = rect->GetGameObject()->AddComponent<engine::Text>();
        text->fontSize = 56.0f;
        text->fontStyle = engine::FontStyle::Bold;
        text->alignment = engine::TextAnchor::MiddleCenter;
        text->color = cue_palette::letter;
        text->raycastTarget = false;
        text->SetText("Z");
        auto* outline = rect->GetGameObject()->AddComponent<engine::Outline>();
        outline->effectColor = cue_palette::letterRim;
        outline->effectDistance = Vector2(3.0f, -3.0f);
        cue->letters.push_back(text);
    }
    root->SetActive(false);
}

}  // namespace scene
