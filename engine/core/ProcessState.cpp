/*
 * Keeps one program-wide list of pieces and walks it in registration order to report, reset or
 * name them. The kind of a piece decides which walk calls its callbacks, and a callback left empty
 * is passed over, since calling an empty std::function throws.
 */
#include "engine/core/ProcessState.h"

#include <utility>

namespace engine {
namespace {

// Built on first use, because pieces register from static initialisers in other files and the
// order between files is not fixed.
std::vector<ProcessState::Piece>& Pieces() {
    static std::vector<ProcessState::Piece> pieces;
    return pieces;
}

}  // namespace

bool ProcessState::Register(Piece piece) {
    Pieces().push_back(std::move(piece));
    return true;
}

std::vector<std::string> ProcessState::Differences() {
    std::vector<std::string> lines;
    for (const Piece& piece : Pieces()) {
        if (piece.kind != Kind::State || !piece.difference) continue;
        std::string line = piece.difference();
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

void ProcessState::ResetAll() {
    for (const Piece& piece : Pieces()) {
        if (piece.kind != Kind::Counter && piece.reset) piece.reset();
    }
}

std::vector<std::string> ProcessState::Counters() {
    std::vector<std::string> lines;
    for (const Piece& piece : Pieces()) {
        if (piece.kind == Kind::Counter && piece.difference)
            lines.push_back(piece.name + ": " + piece.difference());
    }
    return lines;
}

std::vector<std::string> ProcessState::Names() {
    std::vector<std::string> names;
    for (const Piece& piece : Pieces()) names.push_back(piece.name);
    return names;
}

}  // namespace engine
