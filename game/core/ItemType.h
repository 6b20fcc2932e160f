#pragma once

// What the character carries and what a sales goal counts. Money is only ever a count; the four
// field items are objects on the stack that clean beds.
enum class ItemType : int {
    None = 0,
    Money = 1,
    FieldItem1 = 101,
    FieldItem2 = 102,
    FieldItem3 = 103,
    FieldItem4 = 104,
};

// The kind of one grade-up step of anything the player pays into.
enum class GradeUpTarget : int {
    None = 0,
    SelfGrade = 1,
    BuildMill = 2,
    MillMaxGrade = 3,
    BuildDonutsFactory = 4,
    DonutsFactoryMaxGrade = 5,
    PlayerGrade2 = 6,
    PlayerGrade3 = 7,
    OpenCondition1 = 8,
    OpenCondition2 = 9,
    OpenCondition3 = 10,
};
