#pragma once
// Where the text's line feeds lie, so that a line's start is found without scanning the text.
// The offsets sit in a gap array of their own: those before the gap are kept as offsets from the
// text's start, those after it as distances from the text's end. A change at the gap therefore
// leaves every stored value as it is, and moving the gap converts only the values it passes,
// as the text's own gap buffer moves only the bytes it passes.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace panolcd {

class LineIndex {
public:
    // At most `capacity` line feeds; the caller checks before it adds more.
    explicit LineIndex(std::size_t capacity);

    std::size_t Count() const { return capacity_ - (gapEnd_ - gapStart_); }
    std::size_t Room() const { return gapEnd_ - gapStart_; }
    // The text's offset of line feed `k` (k < Count()).
    std::size_t Feed(std::size_t k) const {
        return k < gapStart_ ? feeds_[k] : length_ - feeds_[gapEnd_ + (k - gapStart_)];
    }
    // The number of line feeds before `offset`: the line the offset lies on.
    std::size_t FeedsBefore(std::size_t offset) const;

    // `bytes` inserted at `offset` of the text (the caller has checked Room()), and `count`
    // bytes erased from it.
    void Inserted(std::size_t offset, std::string_view bytes);
    void Erased(std::size_t offset, std::size_t count);
    // A whole new text (the caller has checked that its line feeds fit).
    void Assign(std::string_view text);
    void Clear();

private:
    // The gap before the first line feed at or after `offset`.
    void MoveGap(std::size_t offset);

    std::size_t capacity_;
    std::vector<std::uint32_t> feeds_;
    std::size_t gapStart_ = 0;
    std::size_t gapEnd_;
    // The text offset the gap stands at, and the text's length.
    std::size_t gapOffset_ = 0;
    std::size_t length_ = 0;
};

} // namespace panolcd
