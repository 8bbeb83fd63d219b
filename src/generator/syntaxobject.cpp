/*
 * Steps the code generator's syntax tree and writes its texts through the parser's exporter. In
 * Step, a composite creates its children, optionally sorts them by key, steps its leaves in place
 * and hands composite children back to the driver with StepDown; it then does the same again in
 * the emit phase. A deferred composite builds and writes in one pass during the emit phase and
 * then frees its children. Leaves build in one phase and write in the other. Nodes come from a
 * per-thread pool of freed blocks grouped by size, and the helpers at the end cut texts to their
 * caps.
 */
#include "generator/syntaxobject.h"

#include "generator/codeexporter.h"
#include "generator/syntaxparser.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <utility>

namespace panolcd {

namespace {

// Kept nodes fall into 16-byte size classes; class n holds blocks of n * 16 bytes.
constexpr std::size_t kNodeGrain = 16;
constexpr std::size_t kNodeClasses = 16; // nodes up to 256 bytes are kept

// A freed block is reused as the link of its class's list; every kept block has at least 16 bytes,
// room enough for the pointer.
struct FreeNode {
    FreeNode* next;
};

struct NodePool {
    std::array<FreeNode*, kNodeClasses> free{};

    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool() {
        for (std::size_t i = 0; i < free.size(); ++i)
            while (FreeNode* node = free[i]) {
                free[i] = node->next;
                ::operator delete(node);
            }
    }
};

// One pool per thread, so taking and returning a block needs no lock; blocks still in the pool go
// back to the heap when the thread ends.
thread_local NodePool nodePool;

// Under AddressSanitizer every node goes back to the heap, so that a use after free is seen.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuseNodes = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kReuseNodes = false;
#else
constexpr bool kReuseNodes = true;
#endif
#else
constexpr bool kReuseNodes = true;
#endif

// 0 for a node the pool does not keep.
std::size_t NodeClass(std::size_t size) {
    // Example: 40 bytes gives class 3 (a 48-byte block on list 2). 257 bytes gives 17, beyond the
    // 16 classes, so 0 and the plain heap; so does 0 bytes, and so does every size when
    // kReuseNodes is false.
    const std::size_t sizeClass = (size + kNodeGrain - 1) / kNodeGrain;
    return kReuseNodes && sizeClass <= kNodeClasses ? sizeClass : 0;
}

} // namespace

void* PoolAllocate(std::size_t size) {
    const std::size_t sizeClass = NodeClass(size);
    if (sizeClass == 0)
        return ::operator new(size);
    // The last freed block of the class is reused if there is one; otherwise the full class size
    // is allocated, so that the block can later serve any node of that class.
    FreeNode*& head = nodePool.free[sizeClass - 1];
    if (FreeNode* node = head) {
        head = node->next;
        return node;
    }
    return ::operator new(sizeClass* kNodeGrain);
}

// size must be the one given to PoolAllocate, because it picks the list the block joins.
void PoolFree(void* block, std::size_t size) {
    if (block == nullptr)
        return;
    const std::size_t sizeClass = NodeClass(size);
    if (sizeClass == 0) {
        ::operator delete(block);
        return;
    }
    FreeNode*& head = nodePool.free[sizeClass - 1];
    // The block becomes the new head, and its first bytes hold the old head.
    head = new (block) FreeNode{head};
}

TSyntaxObject* TSyntaxObject::CurrentChild() const {
    // Null before the first child (ChildIndex -1) and past the last one.
    if (ChildIndex < 0 || ChildIndex >= static_cast<std::int32_t>(Children.size()))
        return nullptr;
    return Children[static_cast<std::size_t>(ChildIndex)].get();
}

void TSyntaxObject::SetLayout(int indentBefore, bool endsLine, int indentAfter) {
    IndentBefore = indentBefore;
    EndsLine = endsLine;
    IndentAfter = indentAfter;
}

// IndentBefore changes the indentation before the text is exported, but the exporter puts it in
// front of a text only at a line start; IndentAfter changes it for the lines that follow.
void TSyntaxObject::Emit(std::string_view text) {
    if (!parser_.Exporter)
        return;
    TCodeExporter& out = *parser_.Exporter;
    if (IndentBefore != 0)
        out.Indent(IndentBefore);
    if (EndsLine)
        out.ExportLine(text);
    else
        out.ExportText(text);
    if (IndentAfter != 0)
        out.Indent(IndentAfter);
}

void TSyntaxObject::EmitLines(std::string_view text) {
    if (!parser_.Exporter)
        return;
    TCodeExporter& out = *parser_.Exporter;
    if (IndentBefore != 0)
        out.Indent(IndentBefore);
    // Splits at CR LF, a lone CR or a lone LF. Every line but the last is ended, the last one only
    // with EndsLine. Example: "a\r\nb" gives the line "a" and then "b", left open without
    // EndsLine. A break at the very end adds no empty line, and an empty text exports nothing but
    // still changes the indentation.
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        std::size_t next = text.size();
        if (end == std::string_view::npos)
            end = next;
        else
            next =
                end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        // The exporter cuts what does not fit the line and reports it.
        const std::string_view line = text.substr(pos, end - pos);
        if (next < text.size() || EndsLine)
            out.ExportLine(line);
        else
            out.ExportText(line);
        pos = next;
    }
    if (IndentAfter != 0)
        out.Indent(IndentAfter);
}

// In the build phase a deferred composite waits (state 0) and a plain one starts creating. In the
// emit phase a deferred one only now starts creating, and a plain one goes straight to arming the
// children it already built.
void TSyntaxComposite::Start(int phase) {
    if (phase == kBuildPhase)
        state_ = deferred_ ? 0 : 1;
    else if (phase == kEmitPhase)
        state_ = deferred_ ? 1 : sorted_ ? 4 : 3;
    else
        state_ = 0;
}

// Resumes after the child it last stopped at, so once the driver has run a composite child, the
// next call goes on with the following sibling.
StepStatus TSyntaxComposite::NextChild() {
    // Leaves are stepped here: going down to each and back up would cost the driver two turns.
    for (++ChildIndex; ChildIndex < static_cast<std::int32_t>(Children.size()); ++ChildIndex) {
        TSyntaxObject& child = *Children[static_cast<std::size_t>(ChildIndex)];
        if (!child.IsLeaf())
            return StepDown;
        child.Step();
    }
    // All children are done, so the composite has finished this phase.
    state_ = 0;
    return StepUp;
}

StepStatus TSyntaxComposite::Step() {
    // Build states: 1 create, (2 sort,) then iterate; emit states: arm, then iterate. A state
    // that leads straight to the next runs on here: the driver would only call back.
    const std::uint8_t iterateBuild = sorted_ ? 3 : 2;
    // With sorting the states are 1 create, 2 sort, 3 iterate build, 4 arm emit and 5 iterate
    // emit; without it the sort state is left out and the states after it move down by one.
    const std::uint8_t armEmit = sorted_ ? 4 : 3;
    const std::uint8_t iterateEmit = sorted_ ? 5 : 4;
    for (;;) {
        if (state_ == 1) {
            Children.clear();
            // Most nodes have a handful of children: one allocation instead of several regrowths.
            Children.reserve(8);
            keys_.clear();
            // A node that declines to create children ends here with none, so it has no children
            // to write.
            if (!CreateChildren()) {
                state_ = 0;
                return StepUp;
            }
            ChildIndex = -1;
            state_ = sorted_ ? 2 : iterateBuild;
            continue;
        }
        if (sorted_ && state_ == 2) {
            SortChildren();
            ChildIndex = -1;
            state_ = iterateBuild;
            continue;
        }
        if (state_ == iterateBuild) {
            if (NextChild() == StepDown)
                return StepDown;
            // A plain composite stops after building, and its writing runs when the driver starts
            // the emit phase; a deferred one is already in the emit phase and writes at once.
            if (!deferred_)
                return StepUp;
            state_ = armEmit;
            continue;
        }
        if (state_ == armEmit) {
            // Every child is armed before any is stepped, because NextChild steps leaves in place
            // as it passes them.
            for (auto& child : Children)
                child->Start(kEmitPhase);
            BeforeEmit();
            ChildIndex = -1;
            state_ = iterateEmit;
            continue;
        }
        if (state_ == iterateEmit) {
            const StepStatus status = NextChild();
            if (status == StepUp) {
                AfterEmit();
                // Once written, a deferred composite's children move into a temporary list and are
                // freed with it, so a deferred subtree holds its nodes only while it is written.
                if (deferred_)
                    ChildList().swap(Children);
            }
            return status;
        }
        state_ = 0;
        return StepUp;
    }
}

void TSyntaxComposite::SortChildren() {
    // When some children were added without a key, the keys and the children differ in count and
    // the children keep the order they were created in.
    if (keys_.size() != Children.size())
        return;
    // Sorted as (key, place) pairs; then each child moves to its new place along the cycles of
    // that permutation, without a second list.
    constexpr std::uint32_t kPlaced = UINT32_MAX;
    std::vector<std::pair<std::int32_t, std::uint32_t>> keyed;
    keyed.reserve(Children.size());
    for (std::size_t i = 0; i < Children.size(); ++i)
        keyed.emplace_back(keys_[i], static_cast<std::uint32_t>(i));
    ListQuickSort(keyed, [](const auto& item) { return item.first; });
    // Example: keys 30, 10, 20 sort to (10,1), (20,2), (30,0). From place 0 the cycle moves child
    // 1 to place 0, child 2 to place 1 and the saved child 0 to place 2, marking each place as
    // done, so places 1 and 2 are then skipped.
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        keys_[i] = keyed[i].first;
        if (keyed[i].second == kPlaced)
            continue;
        std::unique_ptr<TSyntaxObject> first = std::move(Children[i]);
        std::size_t at = i;
        for (;;) {
            const std::size_t from = std::exchange(keyed[at].second, kPlaced);
            if (from == i) {
                Children[at] = std::move(first);
                break;
            }
            Children[at] = std::move(Children[from]);
            at = from;
        }
    }
}

void TSyntaxComposite::AddText(std::string_view text, int indentBefore, bool endsLine,
                               int indentAfter) {
    Add<TSyntaxElement>(indentBefore, endsLine, indentAfter, text);
}

void TSyntaxLeaf::Start(int phase) {
    state_ = phase == kBuildPhase ? 1 : phase == kEmitPhase ? 2 : 0;
}

StepStatus TSyntaxLeaf::Step() {
    if (state_ == 1)
        Build();
    else if (state_ == 2)
        Write();
    // A leaf runs once per Start: a later Step without a new Start does nothing.
    state_ = 0;
    return StepUp;
}

// Texts are stored back to back in tokens_. ends_ keeps where each text ends, and bit i of
// lineEnds_ marks a text that ends its line. Adding a text beyond kMaxTokens throws and keeps
// nothing of it.
void TSyntaxTokens::Token(std::string_view text, bool endsLine) {
    if (count_ == kMaxTokens)
        throw std::logic_error("a line of more texts than a token leaf holds");
    if (endsLine)
        lineEnds_ = static_cast<std::uint16_t>(lineEnds_ | (1u << count_));
    tokens_.append(text);
    ends_[count_++] = static_cast<std::uint16_t>(tokens_.size());
}

// open and the cut body are appended without a token of their own, so open, body and close count
// as one text that ends where close ends.
void TSyntaxTokens::Token(std::string_view open, std::string_view body, std::string_view close,
                          std::size_t capacity, bool endsLine) {
    body = EnclosedBody(open, body, close, capacity);
    tokens_.append(open).append(body);
    Token(close, endsLine);
}

void TSyntaxTokens::Token(std::int64_t number, bool endsLine) {
    // 24 characters hold any 64-bit number, sign included.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    Token(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())), endsLine);
}

void TSyntaxTokens::Write() {
    if (!Parser().Exporter)
        return;
    TCodeExporter& out = *Parser().Exporter;
    if (IndentBefore != 0)
        out.Indent(IndentBefore);
    // Neighbouring texts go out as one while the cut cannot tell them apart: their sum and the
    // deepest indentation stay within a line.
    constexpr std::size_t kJoinable = kMaxLineLength - kMaxIndent;
    const std::string_view all(tokens_.data(), tokens_.size());
    std::size_t runBegin = 0;
    std::size_t begin = 0;
    bool runOpen = false; // even an empty text writes the indentation at a line's start
    // Example: with texts of 100 and 50 characters, the run at the second text would be 150 > 127,
    // so the first text goes out alone and the run restarts at the second. A text that ends its
    // line goes out together with its run through ExportLine.
    for (std::size_t i = 0; i < count_; ++i) {
        const std::size_t end = ends_[i];
        if (runOpen && end - runBegin > kJoinable) {
            out.ExportText(all.substr(runBegin, begin - runBegin));
            runBegin = begin;
        }
        runOpen = true;
        if ((lineEnds_ >> i) & 1u) {
            out.ExportLine(all.substr(runBegin, end - runBegin));
            runBegin = end;
            runOpen = false;
        }
        begin = end;
    }
    if (runOpen)
        out.ExportText(all.substr(runBegin, begin - runBegin));
    if (IndentAfter != 0)
        out.Indent(IndentAfter);
}

// A text longer than kElementCap is cut here.
TSyntaxElement::TSyntaxElement(TSyntaxParser& parser, TSyntaxObject* parent, std::string_view text)
    : TSyntaxLeaf(parser, parent) {
    text_.assign(text.substr(0, kElementCap));
}

std::string CutText(std::string_view text, std::size_t capacity) {
    return std::string(text.substr(0, capacity));
}

// The frame is never cut. With open " { " and close " }" (5 characters together) and a capacity of
// 68, the body keeps at most 63 characters; a capacity of 5 or less keeps no body at all.
std::string_view EnclosedBody(std::string_view open, std::string_view body, std::string_view close,
                              std::size_t capacity) {
    const std::size_t frame = open.size() + close.size();
    const std::size_t room = capacity > frame ? capacity - frame : 0;
    return body.substr(0, room);
}

std::string Enclosed(std::string_view open, std::string_view body, std::string_view close,
                     std::size_t capacity) {
    body = EnclosedBody(open, body, close, capacity);
    std::string text;
    text.reserve(open.size() + body.size() + close.size());
    text.append(open).append(body).append(close);
    return text;
}

std::string Num(long long value) {
    return std::to_string(value);
}

} // namespace panolcd
