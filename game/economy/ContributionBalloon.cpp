#include "game/economy/ContributionBalloon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/SmoothScaler.h"

namespace {

// The level label of a level beyond the configured colours.
constexpr engine::Color kFallbackGradeColor{248.0f / 255.0f, 96.0f / 255.0f, 96.0f / 255.0f, 1.0f};

bool IsOpenCondition(GradeUpTarget target) {
    return target == GradeUpTarget::OpenCondition1 || target == GradeUpTarget::OpenCondition2 ||
           target == GradeUpTarget::OpenCondition3;
}

void SetShown(engine::Component* element, bool shown) {
    if (element) element->GetGameObject()->SetActive(shown);
}

void HideAll(const std::vector<engine::Image*>& images) {
    for (engine::Image* image : images) SetShown(image, false);
}

// A facility's icon for the level a step reaches: the icons go by level from 1, and a level
// beyond them shows the last one. A balloon without the icons shows none.
void ShowByLevel(const std::vector<engine::Image*>& icons, int level) {
    if (icons.empty()) return;
    const std::size_t index = std::min(static_cast<std::size_t>(std::max(level, 1)), icons.size()) - 1;
    SetShown(icons[index], true);
}

}  // namespace

void ContributionBalloon::Show(GradeUpTarget target, int grade, const ItemCountList& remains) {
    // An unlock that asks for a player grade shows its icon even when nothing is left to pay.
    if (remains.empty() && !IsOpenCondition(target)) {
        Hide();
        return;
    }

    GetGameObject()->SetActive(true);
    SetShown(iconPlayerGrade2, false);
    SetShown(iconPlayerGrade3, false);
    HideAll(iconsMillByGrade);
    HideAll(iconsDonutsFactoryByGrade);
    HideAll(iconDonuts);
    SetShown(gradeText, false);
    HideAll(balloonsPlain);
    HideAll(balloonsForGradeUp);
    HideAll(balloonsForFacility);
    for (ItemCountRow* row : itemCountRows) row->Hide();
    HideAll(iconRequiredPlayerGrades);

    if (!remains.empty()) {
        const bool levelStep = target == GradeUpTarget::SelfGrade ||
                               target == GradeUpTarget::OpenCondition1 ||
                               target == GradeUpTarget::OpenCondition2;
        const std::vector<engine::Image*>& bodies =
            levelStep ? (grade == 1 ? balloonsPlain : balloonsForGradeUp) : balloonsForFacility;
        bodies.at(remains.size() - 1)->GetGameObject()->SetActive(true);
    }

    // Once shown, the balloon stays full size whether or not the player stands in the area.
    if (std::abs(_shrinkRatio - 1.0f) > 1e-5f) _shrinkRatio = 1.0f;

    switch (target) {
        case GradeUpTarget::None:
            break;
        case GradeUpTarget::SelfGrade:
            if (grade > 1 && gradeText) {
                gradeText->GetGameObject()->SetActive(true);
                gradeText->SetText("LEVEL<size=140%>" + std::to_string(grade) + "</size>");
                gradeText->color = static_cast<std::size_t>(grade) < colorsByGrade.size()
                                       ? colorsByGrade[static_cast<std::size_t>(grade)]
                                       : kFallbackGradeColor;
            }
            break;
        case GradeUpTarget::OpenCondition1:
            iconRequiredPlayerGrades.at(0)->GetGameObject()->SetActive(true);
            break;
        case GradeUpTarget::OpenCondition2:
            iconRequiredPlayerGrades.at(1)->GetGameObject()->SetActive(true);
            break;
        case GradeUpTarget::OpenCondition3:
            iconRequiredPlayerGrades.at(2)->GetGameObject()->SetActive(true);
            break;
        case GradeUpTarget::BuildMill:
        case GradeUpTarget::MillMaxGrade:
            ShowByLevel(iconsMillByGrade, grade);
            break;
        case GradeUpTarget::BuildDonutsFactory:
            ShowByLevel(iconsDonutsFactoryByGrade, grade);
            break;
        case GradeUpTarget::DonutsFactoryMaxGrade:
            // A larger doughnut factory makes more: the doughnut goes beside it.
            ShowByLevel(iconsDonutsFactoryByGrade, grade);
            ShowByLevel(iconDonuts, grade);
            break;
        default:
            throw engine::ArgumentOutOfRangeException(
                "target",
                "no contribution balloon for grade-up target " + std::to_string(static_cast<int>(target)));
    }

    UpdateRequiredCounts(remains);
}

void ContributionBalloon::UpdateRequiredCounts(const ItemCountList& remains) {
    for (std::size_t i = 0; i < remains.size(); ++i) {
        itemCountRows.at(i)->Show(remains[i].first, remains[i].second);
    }
}

void ContributionBalloon::Hide() {
    GetGameObject()->SetActive(false);
}
