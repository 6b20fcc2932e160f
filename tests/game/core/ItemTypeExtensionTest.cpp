/*
 * Checks a table of item types against two index lookups and the field-item test, where -1 marks a
 * type that is not in that list.
 */
#include "game/core/ItemTypeExtension.h"

#include <gtest/gtest.h>

namespace {

TEST(ItemTypeExtensionTest, PositionsInTheTwoLists) {
    struct Case {
        ItemType type;
        int itemIndex;
        int fieldItemIndex;
    };
    // The cast value 105 belongs to neither list, so it must yield -1 twice.
    for (const Case& c :
         {Case{ItemType::None, -1, -1}, Case{ItemType::Money, 0, -1}, Case{ItemType::FieldItem1, -1, 0},
          Case{ItemType::FieldItem2, -1, 1}, Case{ItemType::FieldItem3, -1, 2},
          Case{ItemType::FieldItem4, -1, 3}, Case{static_cast<ItemType>(105), -1, -1}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(ItemTypeExtension::GetItemIndex(c.type), c.itemIndex);
        EXPECT_EQ(ItemTypeExtension::GetFieldItemIndex(c.type), c.fieldItemIndex);
        EXPECT_EQ(ItemTypeExtension::IsFieldItem(c.type), c.fieldItemIndex >= 0);
    }
}

}  // namespace
