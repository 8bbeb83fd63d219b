/*
 * Ranks Wait, EditEnter and OnKey objects by the statement they compete for, and words the warning
 * for those left out. StatementOf puts the kind in the high byte and, for OnKey only, the layer in
 * the low byte. All Wait objects of a list therefore share one key whatever their layer, while
 * each OnKey layer has its own key. StatementRanks counts per key in list order, and SameStatement
 * and LeftOutWarning use the same key and rank.
 */
#include "project/singlestatements.h"

#include "project/objectrecord.h"

#include <map>

namespace panolcd {
namespace {

// The statement an object competes for: its kind, and for OnKey its layer; none (-1) for objects
// the rule does not concern. OnKey objects outside the text and case layers are never written.
int StatementOf(const ObjectPlace& object) {
    switch (object.kind) {
    case kObjCmdWait:
    case kObjEditEnter:
        // The layer is left out, so every Wait or EditEnter competes with all others of its kind;
        // a kind of 5 gives the key 0x500.
        return object.kind << 8;
    case kObjCmdOnKey:
        if (object.layer == kTextLayer ||
            (object.layer >= kFirstCaseLayer && object.layer <= kLastCaseLayer))
            return (object.kind << 8) | object.layer;
        return -1;
    default:
        return -1;
    }
}

std::string Ordinal(int rank) {
    // Only 2 and 3 are spelled out. Other ranks get a numeric suffix, with 11 to 13 in each
    // hundred taking "th": 21 gives "21st" and 112 gives "112th".
    if (rank == 2)
        return "second";
    if (rank == 3)
        return "third";
    const int tens = rank % 100;
    const char* suffix = "th";
    if (tens < 11 || tens > 13) {
        switch (rank % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return std::to_string(rank) + suffix;
}

} // namespace

std::vector<int> StatementRanks(std::span<const ObjectPlace> objects) {
    std::vector<int> ranks;
    ranks.reserve(objects.size());
    std::map<int, int> seen;
    for (const ObjectPlace& object : objects) {
        const int statement = StatementOf(object);
        // The map starts each key at 0, so the first competitor gets 1. For example, Wait, OnKey
        // of the text layer, Wait gives 1, 1, 2.
        ranks.push_back(statement < 0 ? 0 : ++seen[statement]);
    }
    return ranks;
}

bool SameStatement(const ObjectPlace& object, const ObjectPlace& statement) {
    const int wanted = StatementOf(statement);
    // Checking `wanted` first keeps two unconcerned objects, both -1, from matching.
    return wanted >= 0 && StatementOf(object) == wanted;
}

std::string LeftOutWarning(int screen, const ObjectPlace& object, int rank) {
    const char* name = object.kind == kObjCmdWait     ? "Wait"
                       : object.kind == kObjEditEnter ? "EditEnter"
                                                      : "OnKey";
    std::string text =
        "screen " + std::to_string(screen) + ": " + Ordinal(rank) + " " + name + " object";
    // Every OnKey layer other than the text layer is named.
    if (object.kind == kObjCmdOnKey && object.layer != kTextLayer)
        text += " of layer " + std::to_string(object.layer);
    return text + " is not generated";
}

} // namespace panolcd
