#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The state that lives as long as the program rather than an engine or a scene: the screen,
// the application's folders and fatal error, the log's sinks, the random generator, the
// key-value store, the game's tables and saved records, and the like. Each piece registers
// itself here, from the file that owns it, with how to put it back as a fresh program has it
// and how to say in words where it differs from that. The game's own pieces register the same
// way, so one call resets everything whatever layer it belongs to.
//
// Tests are what resets it (the game itself never does): a test that changes the screen size
// or loads tables puts them back with ResetAll, and the test programs check after every test
// that nothing was left changed.
class ProcessState {
public:
    enum class Kind {
        // Reset by ResetAll; a difference from fresh is reported.
        State,
        // Reset by ResetAll, never reported: a piece whose every use changes it (the random
        // generator's position), so a difference says nothing about a forgotten clean-up.
        Quiet,
        // Never reset, only reported by Counters: a counter that hands out ids or stamps. Ids
        // outlive engines (a cache may still hold an old one), so counting again from the
        // start could give a new thing an old thing's id; and no test depends on the values.
        Counter,
    };

    struct Piece {
        std::string name;  // "Screen", "MasterData", "Collider creation index"
        Kind kind = Kind::State;
        // State: how it differs from fresh, in words ("Screen size left at 800x600"), or empty
        // when it is as fresh. Counter: its value in words ("next 12"). Quiet: may be empty.
        std::function<std::string()> difference;
        // Back to fresh (State and Quiet).
        std::function<void()> reset;
    };

    // Adds a piece, from a file's static initialisation or later. Always true, so a file can
    // register with `const bool registered = ProcessState::Register(...)`.
    static bool Register(Piece piece);

    // One line per State piece that differs from fresh, in the order they registered.
    static std::vector<std::string> Differences();
    // Every State and Quiet piece back to fresh; counters go on counting.
    static void ResetAll();
    // "<name>: <value>" for every counter.
    static std::vector<std::string> Counters();
    // The names of every registered piece.
    static std::vector<std::string> Names();
};

}  // namespace engine
