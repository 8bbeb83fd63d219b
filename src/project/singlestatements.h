#pragma once
// Wait, EditEnter and OnKey objects each stand for a statement a screen holds once: the include
// file gets the first Wait and the first EditEnter object of a screen (any layer, screen proper
// or help screen alike) and the first OnKey object of the text layer and of each case layer.
// Any further one is left out. The generator chooses by this rule, and the designer marks and
// the generation warns of what it leaves out, so the three never disagree.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace panolcd {

struct ObjectPlace {
    std::uint8_t kind = 0;
    std::uint8_t layer = 0;
};

// For each object in list order: 0 when it is not one of those statements, else its place
// among the objects that compete for the same statement, 1 for the one written.
std::vector<int> StatementRanks(std::span<const ObjectPlace> objects);

// Whether the object competes for the same statement as `statement` does; never for objects the
// rule does not concern.
bool SameStatement(const ObjectPlace& object, const ObjectPlace& statement);

inline bool LeftOutOfInclude(int rank) {
    return rank > 1;
}

// "screen N: second Wait object is not generated"; an OnKey object of a case layer names its
// layer. Ranks above three are written as numbers ("4th").
std::string LeftOutWarning(int screen, const ObjectPlace& object, int rank);

} // namespace panolcd
