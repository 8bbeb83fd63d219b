// The generator engine: indentation, line cut, multi-line texts, the walk and the list sort.

#include "generator/syntaxobject.h"

#include "generator/syntaxparser.h"
#include "support/test_context.h"

#include <functional>
#include <string>
#include <vector>

namespace panolcd::testing {
namespace {

// Checks the generator's output engine by writing leaves and composites through a parser's output
// object into a temporary file and comparing the bytes that come back. Written opens the output,
// runs the given writing code, closes the output and reads the file back. Node builds a one-off
// leaf with its layout and steps it through the emit phase, so each test can build a line of
// output node by node. The tests cover clamped indentation, indentation at line start, the
// 255-character cut, line splitting, the list sort order, nodes built during the emit pass, tokens
// leaves, and enclosed texts.
class EngineTest : public ContextTest {
protected:
    // Writes through the parser's output object and returns the file's bytes.
    std::string Written(const std::function<void(TSyntaxParser&)>& write) {
        TSyntaxParser parser;
        const std::string path = (TempDir() / "OUT.PRI").string();
        parser.OpenOutput(path);
        // The tests expect the first text to start a line and so take the current indentation.
        parser.Exporter->AtLineStart = true;
        write(parser);
        // Closing must report no error text and leave no output name, so every call ends with the
        // output closed before the file is read.
        EXPECT_EQ(parser.CloseOutput(), "");
        EXPECT_EQ(parser.OutputName, "");
        return ReadFile(path);
    }
    // before and after are indentation changes made around the text, endsLine closes the line
    // after it, and lines picks EmitLines, which splits the text at its line breaks.
    static void Node(TSyntaxParser& parser, std::string_view text, int before, bool endsLine,
                     int after, bool lines = false) {
        struct Leaf final : TSyntaxLeaf {
            Leaf(TSyntaxParser& p, std::string_view t, bool l) : TSyntaxLeaf(p, nullptr) {
                text_ = t;
                lines_ = l;
            }
            void Write() override { lines_ ? EmitLines(text_) : Emit(text_); }
            bool lines_;
        } leaf(parser, text, lines);
        leaf.SetLayout(before, endsLine, after);
        leaf.Start(kEmitPhase);
        // Only after the emit phase is started does a step write the text.
        EXPECT_EQ(leaf.Step(), StepUp);
        EXPECT_EQ(leaf.Step(), StepUp); // done: state 0
    }
};

TEST_F(EngineTest, IndentationIsClampedTo0Through128) {
    TCodeExporter out;
    struct Case {
        int delta;
        std::size_t length;
    };
    // The changes add up: 4 gives 4, -2 gives 2, -10 stops at 0, +200 stops at 128, +1 stays at
    // 128, and -127 leaves 1.
    for (const Case c : {Case{4, 4}, {-2, 2}, {-10, 0}, {200, 128}, {1, 128}, {-127, 1}}) {
        out.Indent(c.delta);
        EXPECT_EQ(out.IndentStr, std::string(c.length, ' ')) << c.delta;
    }
}

TEST_F(EngineTest, LayoutAppliesIndentationBeforeTheFirstTextOfALine) {
    const std::string text = Written([](TSyntaxParser& p) {
        // The after change of 4 raises the indentation for the lines that follow.
        Node(p, "begin", 0, true, 4);
        Node(p, "x", -2, true, 0); // 2 blanks further left than the indentation
        // 4 - 2 = 2 still holds, so "a" starts its line two blanks in.
        Node(p, "a", 0, false, 0);
        Node(p, "b", 6, true, 0); // mid-line: affects only the next line
        // 2 + 6 - 8 = 0, so "c" starts at the margin.
        Node(p, "c", -8, true, 0);
    });
    EXPECT_EQ(text, "begin\r\n  x\r\n  ab\r\nc\r\n");
}

TEST_F(EngineTest, IndentedLinesAreCutTo255Characters) {
    const std::string text = Written([](TSyntaxParser& p) {
        // 10 blanks of indentation leave 245 characters of text in a 255-character line.
        p.Exporter->Indent(10);
        Node(p, std::string(300, 'x'), 0, true, 0);
        // A text that does not end its line is cut as well; the empty node that follows only ends
        // the line.
        Node(p, std::string(300, 'y'), 0, false, 0);
        Node(p, "", 0, true, 0);
    });
    EXPECT_EQ(text, std::string(10, ' ') + std::string(245, 'x') + "\r\n" + std::string(10, ' ') +
                        std::string(245, 'y') + "\r\n");
}

TEST_F(EngineTest, EmitLinesSplitsAtEveryLineBreak) {
    struct Case {
        const char* text;
        bool endsLine;
        const char* expected; // followed by the next node's "|"
    };
    // A bare LF and a bare CR each split as CRLF does, a final break adds no extra line, a blank
    // middle line still gets its indentation, and an empty text that ends a line while at line
    // start writes no break.
    for (const Case c : {Case{"a\r\nb", false, "  a\r\n  b|"},
                         {"a\nb\rc", true, "  a\r\n  b\r\n  c\r\n  |"},
                         {"a\r\n", false, "  a|"},
                         {"a\r\n\r\n", true, "  a\r\n  \r\n  |"},
                         {"", true, "  |"}}) {
        const std::string text = Written([&c](TSyntaxParser& p) {
            Node(p, c.text, 2, c.endsLine, 0, true);
            // The after change of -2 takes back the 2 blanks the node under test added.
            Node(p, "|", 0, false, -2);
        });
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST_F(EngineTest, ListQuickSortGivesTheOrderOfItsPartitioning) {
    struct Case {
        std::vector<std::pair<int, char>> items;
        const char* order;
    };
    const auto key = [](const std::pair<int, char>& item) { return item.first; };
    // Equal keys do not keep their input order: three equal keys come out reversed, and
    // {2a,1b,2c,1d} gives "dbac". An empty list stays empty.
    for (const Case& c : std::vector<Case>{{{{1, 'a'}, {1, 'b'}, {1, 'c'}}, "cba"},
                                           {{{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}}, "dbac"},
                                           {{{5, 'a'}, {-3, 'b'}, {0, 'c'}}, "bca"},
                                           {{}, ""}}) {
        auto items = c.items;
        ListQuickSort(items, key);
        std::string order;
        for (const auto& item : items)
            order += item.second;
        EXPECT_EQ(order, c.order);
    }
}

// A node built when the emit pass reaches it writes what it would have written in place, and
// holds its children only while it is written.
TEST_F(EngineTest, NodesBuiltWhenEmittedWriteInPlaceAndFreeTheirChildren) {
    // The root names itself, adds children x and y, and ends the line with "end"; each child only
    // names itself.
    struct Part final : TSyntaxComposite {
        Part(TSyntaxParser& p, TSyntaxObject* parent, std::string& log, char name, bool deferred)
            : TSyntaxComposite(p, parent), log_(log), name_(name), deferred_(deferred) {
            // Only children can defer, so the root is always built during the build pass.
            if (parent != nullptr && deferred)
                BuildWhenEmitted();
        }
        bool CreateChildren() override {
            // The log records "b" and the name when a part builds and "w" and the name when it is
            // written, which shows the order of the two passes.
            log_ += std::string("b") + name_;
            AddText(std::string(1, name_) + " ");
            if (Parent() == nullptr) {
                for (const char name : {'x', 'y'})
                    parts.push_back(&Add<Part>(log_, name, deferred_));
                AddText("end", 0, true, 0);
            }
            return true;
        }
        void BeforeEmit() override { log_ += std::string("w") + name_; }
        std::string& log_;
        char name_;
        bool deferred_;
        std::vector<Part*> parts;
    };
    for (const bool deferred : {false, true}) {
        std::string log;
        const std::string text = Written([&](TSyntaxParser& p) {
            Part root(p, nullptr, log, 'r', deferred);
            // Both passes start at the root and are run from it as the current node.
            for (const int phase : {kBuildPhase, kEmitPhase}) {
                root.Start(phase);
                p.CurrentNode = &root;
                p.Run();
            }
            // A capacity of zero shows that a deferred child's child storage was released after
            // writing, not only emptied.
            for (const Part* part : root.parts)
                EXPECT_EQ(part->Children.capacity() == 0, deferred);
        });
        EXPECT_EQ(text, "r x y end\r\n");
        // Without deferral all building comes first; with it, each child is built just before it
        // is written.
        EXPECT_EQ(log, deferred ? "brwrbxwxbywy" : "brbxbywrwxwy");
    }
}

// A tokens leaf joins neighbouring texts into one write; the file and the cut report must not
// tell: the same bytes as a node per text, at any indentation.
TEST_F(EngineTest, ATokensLeafWritesWhatANodePerTextWrites) {
    struct Piece {
        std::string text;
        bool endsLine;
    };
    struct Tokens final : TSyntaxTokens {
        Tokens(TSyntaxParser& p, const std::vector<Piece>& pieces)
            : TSyntaxTokens(p, nullptr), pieces_(pieces) {}
        void Build() override {
            for (const Piece& piece : pieces_)
                Token(piece.text, piece.endsLine);
        }
        const std::vector<Piece>& pieces_;
    };
    const std::string a100(100, 'a'), b100(100, 'b'), c200(200, 'c'), d300(300, 'd');
    // The long cases push a line past 255 characters at some indentation, so cuts happen inside
    // joined texts and at their joins.
    const std::vector<std::vector<Piece>> cases = {
        {{"position ", false}, {"12", false}, {",", false}, {"34", false}, {";", false}},
        {{"rect ", false}, {"1", false}, {";", false}, {"{ x }", true}},
        {{"", false}, {"", true}, {"", false}},
        {{a100, false}, {b100, false}, {";", true}},
        {{"", false}, {c200, false}, {";", true}},
        {{"print ", false}, {d300, false}, {";", true}, {"", false}},
        {{c200, true}, {a100, false}, {b100, false}, {"x", false}},
    };
    // The indentations move where the 255-character cut falls, up to the 128 limit.
    for (const int indent : {0, 2, 60, 128}) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            std::vector<TCodeExporter::CutLine> cutByNodes, cutByTokens;
            const auto run = [&](bool tokens, std::vector<TCodeExporter::CutLine>& cut) {
                return Written([&](TSyntaxParser& p) {
                    p.Exporter->Indent(indent);
                    // The "first" line comes before the case, so its line numbers in the cut
                    // report are not the file's first line.
                    Node(p, "first", 0, true, 0);
                    if (tokens) {
                        Tokens leaf(p, cases[i]);
                        // The leaf is built and then written, one step in each phase.
                        leaf.Start(kBuildPhase);
                        leaf.Step();
                        leaf.Start(kEmitPhase);
                        leaf.Step();
                    } else {
                        for (const Piece& piece : cases[i])
                            Node(p, piece.text, 0, piece.endsLine, 0);
                    }
                    Node(p, "last", 0, true, 0);
                    // The cut report is copied while the output is still open.
                    cut = p.Exporter->CutLines;
                });
            };
            const std::string byNodes = run(false, cutByNodes);
            EXPECT_EQ(run(true, cutByTokens), byNodes) << "case " << i << ", indent " << indent;
            ASSERT_EQ(cutByTokens.size(), cutByNodes.size()) << i;
            for (std::size_t c = 0; c < cutByNodes.size(); ++c) {
                // The cut report must match in line numbers and cut texts as well as in the file's
                // bytes.
                EXPECT_EQ(cutByTokens[c].number, cutByNodes[c].number) << i;
                EXPECT_EQ(cutByTokens[c].text, cutByNodes[c].text) << i;
            }
        }
    }
}

TEST_F(EngineTest, EnclosedTextsKeepTheirClosingDelimiter) {
    EXPECT_EQ(Enclosed("{ ", "abc", " }", 254), "{ abc }");
    // With a limit of 7 the two delimiters take 4 characters and leave 3 for the text.
    EXPECT_EQ(Enclosed("{ ", "abcdef", " }", 7), "{ abc }");
    // Even a limit smaller than the two delimiters keeps both of them and drops the text.
    EXPECT_EQ(Enclosed("\"", "abc", "\"", 1), "\"\"");
}

} // namespace
} // namespace panolcd::testing
