#include "generator/syntaxobject.h"

#include "generator/codeexporter.h"
#include "generator/syntaxparser.h"

#include <array>
#include <new>

namespace panolcd {

namespace {

constexpr std::size_t kNodeGrain = 16;
constexpr std::size_t kNodeClasses = 16; // nodes up to 256 bytes are kept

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
    const std::size_t sizeClass = (size + kNodeGrain - 1) / kNodeGrain;
    return kReuseNodes && sizeClass <= kNodeClasses ? sizeClass : 0;
}

} // namespace

void* TSyntaxObject::operator new(std::size_t size) {
    const std::size_t sizeClass = NodeClass(size);
    if (sizeClass == 0)
        return ::operator new(size);
    FreeNode*& head = nodePool.free[sizeClass - 1];
    if (FreeNode* node = head) {
        head = node->next;
        return node;
    }
    return ::operator new(sizeClass* kNodeGrain);
}

void TSyntaxObject::operator delete(void* node, std::size_t size) {
    const std::size_t sizeClass = NodeClass(size);
    if (sizeClass == 0) {
        ::operator delete(node);
        return;
    }
    FreeNode*& head = nodePool.free[sizeClass - 1];
    head = new (node) FreeNode{head};
}

TSyntaxObject* TSyntaxObject::CurrentChild() const {
    if (!Children || ChildIndex < 0 || ChildIndex >= static_cast<std::int32_t>(Children->size()))
        return nullptr;
    return (*Children)[static_cast<std::size_t>(ChildIndex)].get();
}

void TSyntaxObject::SetLayout(int indentBefore, bool endsLine, int indentAfter) {
    IndentBefore = indentBefore;
    EndsLine = endsLine;
    IndentAfter = indentAfter;
}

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
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    if (!parser_.Exporter)
        return;
    TCodeExporter& out = *parser_.Exporter;
    if (IndentBefore != 0)
        out.Indent(IndentBefore);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The exporter cuts what does not fit the line and reports it.
        const std::string_view line = lines[i];
        if (i + 1 < lines.size() || EndsLine)
            out.ExportLine(line);
        else
            out.ExportText(line);
    }
    if (IndentAfter != 0)
        out.Indent(IndentAfter);
}

void TSyntaxComposite::Start(int phase) {
    if (phase == kBuildPhase)
        state_ = deferred_ ? 0 : 1;
    else if (phase == kEmitPhase)
        state_ = deferred_ ? 1 : sorted_ ? 4 : 3;
    else
        state_ = 0;
}

StepStatus TSyntaxComposite::NextChild() {
    ++ChildIndex;
    if (Children && ChildIndex < static_cast<std::int32_t>(Children->size()))
        return StepDown;
    state_ = 0;
    return StepUp;
}

StepStatus TSyntaxComposite::Step() {
    // Build states: 1 create, (2 sort,) then iterate; emit states: arm, then iterate.
    const std::uint8_t iterateBuild = sorted_ ? 3 : 2;
    const std::uint8_t armEmit = sorted_ ? 4 : 3;
    const std::uint8_t iterateEmit = sorted_ ? 5 : 4;
    if (state_ == 1) {
        Children = std::make_unique<ChildList>();
        // Most nodes have a handful of children: one allocation instead of several regrowths.
        Children->reserve(8);
        keys_.clear();
        if (!CreateChildren()) {
            state_ = 0;
            return StepUp;
        }
        ChildIndex = -1;
        state_ = sorted_ ? 2 : iterateBuild;
        return StepAgain;
    }
    if (sorted_ && state_ == 2) {
        SortChildren();
        ChildIndex = -1;
        state_ = iterateBuild;
        return StepAgain;
    }
    if (state_ == iterateBuild) {
        if (NextChild() == StepDown)
            return StepDown;
        if (!deferred_)
            return StepUp;
        state_ = armEmit;
        return StepAgain;
    }
    if (state_ == armEmit) {
        if (Children)
            for (auto& child : *Children)
                child->Start(kEmitPhase);
        BeforeEmit();
        ChildIndex = -1;
        state_ = iterateEmit;
        return StepAgain;
    }
    if (state_ == iterateEmit) {
        const StepStatus status = NextChild();
        if (status == StepUp) {
            AfterEmit();
            if (deferred_)
                Children.reset();
        }
        return status;
    }
    state_ = 0;
    return StepUp;
}

void TSyntaxComposite::SortChildren() {
    if (!Children || keys_.size() != Children->size())
        return;
    std::vector<std::pair<std::int32_t, std::unique_ptr<TSyntaxObject>>> keyed;
    keyed.reserve(Children->size());
    for (std::size_t i = 0; i < Children->size(); ++i)
        keyed.emplace_back(keys_[i], std::move((*Children)[i]));
    ListQuickSort(keyed, [](const auto& item) { return item.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        keys_[i] = keyed[i].first;
        (*Children)[i] = std::move(keyed[i].second);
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
    state_ = 0;
    return StepUp;
}

TSyntaxElement::TSyntaxElement(TSyntaxParser& parser, TSyntaxObject* parent, std::string_view text)
    : TSyntaxLeaf(parser, parent) {
    text_ = CutText(text, kElementCap);
}

std::string CutText(std::string_view text, std::size_t capacity) {
    return std::string(text.substr(0, capacity));
}

std::string Enclosed(std::string_view open, std::string_view body, std::string_view close,
                     std::size_t capacity) {
    const std::size_t frame = open.size() + close.size();
    const std::size_t room = capacity > frame ? capacity - frame : 0;
    body = body.substr(0, room);
    std::string text;
    text.reserve(open.size() + body.size() + close.size());
    text.append(open).append(body).append(close);
    return text;
}

std::string Num(long long value) {
    return std::to_string(value);
}

} // namespace panolcd
