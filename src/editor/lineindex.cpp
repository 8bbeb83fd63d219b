/*
 * Keeps the line-feed index in step with each edit of the text. Every edit first moves the gap to
 * its offset, so feeds stored before the gap lie below that offset and feeds after it lie at or
 * above it. An insertion adds its feeds at the gap's front and an erase drops the ones it covers,
 * with no other value rewritten.
 */
#include "editor/lineindex.h"

#include <algorithm>
#include <cstring>

namespace panolcd {

// The whole array starts as gap, so Count() is 0.
LineIndex::LineIndex(std::size_t capacity)
    : capacity_(capacity), feeds_(capacity), gapEnd_(capacity) {}

std::size_t LineIndex::FeedsBefore(std::size_t offset) const {
    // For an offset at or before the gap's, all earlier feeds lie in front of the gap, so a binary
    // search there is enough.
    if (offset <= gapOffset_)
        return static_cast<std::size_t>(
            std::lower_bound(feeds_.begin(),
                             feeds_.begin() + static_cast<std::ptrdiff_t>(gapStart_), offset) -
            feeds_.begin());
    // After the gap the distances from the end fall as the offsets rise.
    const std::size_t distance = length_ - std::min(offset, length_);
    const auto after = feeds_.begin() + static_cast<std::ptrdiff_t>(gapEnd_);
    const auto first =
        std::partition_point(after, feeds_.end(), [&](std::uint32_t d) { return d > distance; });
    // E.g. length 20, distances 15, 8, 2 after the gap (feeds at 5, 12, 18) and offset 13: the
    // distance is 7, two stored distances exceed it, so the result is gapStart_ + 2.
    return gapStart_ + static_cast<std::size_t>(first - after);
}

void LineIndex::MoveGap(std::size_t offset) {
    while (gapStart_ > 0 && feeds_[gapStart_ - 1] >= offset)
        feeds_[--gapEnd_] = static_cast<std::uint32_t>(length_ - feeds_[--gapStart_]);
    while (gapEnd_ < capacity_ && length_ - feeds_[gapEnd_] < offset)
        feeds_[gapStart_++] = static_cast<std::uint32_t>(length_ - feeds_[gapEnd_++]);
    gapOffset_ = offset;
}

void LineIndex::Inserted(std::size_t offset, std::string_view bytes) {
    offset = std::min(offset, length_);
    MoveGap(offset);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const void* found = std::memchr(bytes.data() + i, '\n', bytes.size() - i);
        if (found == nullptr)
            break;
        i = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
        if (gapStart_ == gapEnd_)
            break; // the caller checks the room; what is stored is never overwritten
        feeds_[gapStart_++] = static_cast<std::uint32_t>(offset + i);
    }
    length_ += bytes.size();
    gapOffset_ = offset + bytes.size();
}

void LineIndex::Erased(std::size_t offset, std::size_t count) {
    offset = std::min(offset, length_);
    count = std::min(count, length_ - offset);
    MoveGap(offset);
    // The feeds inside the erased range are the first ones after the gap. They are dropped, and
    // the distances of the rest stay right once length_ shrinks.
    while (gapEnd_ < capacity_ && length_ - feeds_[gapEnd_] < offset + count)
        ++gapEnd_;
    length_ -= count;
}

void LineIndex::Assign(std::string_view text) {
    Clear();
    Inserted(0, text);
}

void LineIndex::Clear() {
    gapStart_ = 0;
    gapEnd_ = capacity_;
    gapOffset_ = 0;
    length_ = 0;
}

} // namespace panolcd
