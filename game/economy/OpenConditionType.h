#pragma once

// Which saved list holds the state of an unlock controller.
enum class OpenConditionType : int {
    Area = 1,
    Bed = 2,
    Assistant = 3,
};
