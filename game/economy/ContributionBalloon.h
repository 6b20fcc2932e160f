#pragma once

#include <vector>

#include "engine/render/Color.h"
#include "game/core/ItemType.h"
#include "game/economy/CountBalloon.h"
#include "game/economy/ItemCountRow.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The count balloon over a contribution area: what the next grade-up of its unlock still
// needs, with the player grade it asks for, its level, or the facility it builds. Once Show has shown it, it
// stays at full size: Shrink no longer makes it smaller.
class ContributionBalloon : public CountBalloon {
public:
    ContributionBalloon() : CountBalloon(1.0f) {}

    engine::Image* iconPlayerGrade2 = nullptr;
    engine::Image* iconPlayerGrade3 = nullptr;
    std::vector<engine::Image*> iconsMillByGrade;
    std::vector<engine::Image*> iconsDonutsFactoryByGrade;
    std::vector<engine::Image*> iconDonuts;
    engine::Text* gradeText = nullptr;
    // Bodies by row count (at rows - 1): a first-level grade-up, a higher level, anything else.
    std::vector<engine::Image*> balloonsPlain;
    std::vector<engine::Image*> balloonsForGradeUp;
    std::vector<engine::Image*> balloonsForFacility;
    std::vector<ItemCountRow*> itemCountRows;
    // The level label's colour, by level.
    std::vector<engine::Color> colorsByGrade;
    // Icons asking for player grade 1, 2 and 3.
    std::vector<engine::Image*> iconRequiredPlayerGrades;

    // `grade` is the level of the next grade-up target. A factory's step shows its facility's
    // icon for that level (the last icon beyond them). A target the balloon does not know (the
    // player grade steps among them) is an out-of-range error naming "target".
    void Show(GradeUpTarget target, int grade, const ItemCountList& remains);
    void UpdateRequiredCounts(const ItemCountList& remains);
    void Hide();
};
