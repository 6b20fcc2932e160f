#pragma once

// Where the player stands in a piece of progress (a stage), as the analytics events report it.
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
