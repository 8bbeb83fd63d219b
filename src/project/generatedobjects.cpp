/*
 * Decides, from kind ranges and a bitmask of switched case layers, whether the generator writes an
 * object on a layer. The two kind predicates depend on the kind constants being numbered in
 * contiguous runs.
 */
#include "project/generatedobjects.h"

#include "project/objectrecord.h"

namespace panolcd {

bool IsPrintedKind(std::uint8_t kind) {
    return kind >= kObjText && kind <= kObjEditP;
}

bool IsShapeKind(std::uint8_t kind) {
    return (kind >= kObjPoint && kind <= kObjCircle) || (kind >= kObjGraph && kind <= kObjBar);
}

bool WrittenOnLayer(std::uint8_t kind, std::uint8_t layer, std::uint32_t switched) {
    // A layer counts as a switched case layer only when it lies in the case-layer range and its
    // own bit in switched is set.
    const bool caseLayer = layer >= kFirstCaseLayer && layer <= kLastCaseLayer &&
                           (switched & (std::uint32_t{1} << layer)) != 0;
    switch (kind) {
    case kObjEnum:
    case kObjCmdCase:
    case kObjCmdWait:
    case kObjEditEnter:
        return true;
    case kObjCmdOnKey:
        return layer == kTextLayer || caseLayer;
    case kObjCaseBmp:
        return caseLayer;
    default:
        if (IsPrintedKind(kind))
            return layer == kTextLayer || caseLayer;
        if (IsShapeKind(kind))
            return layer == kGraphicLayer || caseLayer;
        return false;
    }
}

} // namespace panolcd
