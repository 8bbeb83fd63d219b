/*
 * Checks the numeric readers of TLexicalElemReader on single tokens. For each case, the text is
 * written to a file and a fresh reader opened on it. One value is read, then the result, the
 * column reached and the single error message, if any, are compared with the case. On error the
 * readers return a fixed value per type (255, 65535, -1, 4294967295, 0), and the message ends with
 * line:column. The last tests read a record of mixed tokens and show that a reader already in
 * error returns those values without reading.
 */
#include "framework/exchange/lexreader.h"

#include "support/test_context.h"

namespace panolcd {
namespace {

using testing::ContextTest;
using testing::Cz;

// Op::DWord reads through ReadDateTime(0), whose cases show a plain unsigned 32-bit number.
enum class Op { Byte, Word, LongInt, DWord, Real };

struct Case {
    Op op;
    const char* text;
    double value;
    const char* message; // UTF-8; "" when no error is expected
    std::size_t column;  // where the reader stands afterwards
};

class TokenNumbers : public ContextTest {
protected:
    // The reader is kept in reader_ so it outlives Run, and out lets Check ask it for the column
    // and error state; every result is widened to double so one Case type serves all readers.
    double Run(Op op, const char* text, TLexicalElemReader*& out) {
        const auto path = WriteFile("N.TXT", text);
        reader_ = std::make_unique<TLexicalElemReader>(path.string());
        out = reader_.get();
        switch (op) {
        case Op::Byte:
            return reader_->ReadByte();
        case Op::Word:
            return reader_->ReadWord();
        case Op::LongInt:
            return reader_->ReadLongInt();
        case Op::DWord:
            return reader_->ReadDateTime(0);
        case Op::Real:
            return reader_->ReadReal();
        }
        // Reached only for an Op value outside the enum.
        return -999;
    }
    void Check(const Case& c) {
        // Clears the previous case's messages, since one fixture runs every case of a test.
        User().shown.clear();
        TLexicalElemReader* reader = nullptr;
        EXPECT_EQ(Run(c.op, c.text, reader), c.value) << c.text;
        EXPECT_EQ(reader->Column(), c.column) << c.text;
        // An empty message means success: no dialog shown and no error flag set.
        if (*c.message == 0) {
            EXPECT_TRUE(User().shown.empty()) << c.text << ": " << User().shown[0].text;
            EXPECT_FALSE(reader->IsError()) << c.text;
            return;
        }
        // On failure exactly one message of kind Error must be shown, and the reader must stay
        // flagged.
        ASSERT_EQ(User().shown.size(), 1u) << c.text;
        EXPECT_EQ(User().shown[0].text, Cz(c.message)) << c.text;
        EXPECT_EQ(User().shown[0].kind, MsgKind::Error) << c.text;
        EXPECT_TRUE(reader->IsError()) << c.text;
    }

private:
    std::unique_ptr<TLexicalElemReader> reader_;
};

// A hexadecimal byte needs a leading '$', and a range or syntax error gives 255. The column is
// where reading stopped: "$1FF" is consumed to column 4 before its value is found above $FF, and "
// $fF;" stops at 5, before the ';'. An empty file reports 0:0, since no character was read.
TEST_F(TokenNumbers, Bytes) {
    const Case cases[] = {
        {Op::Byte, "$00", 0, "", 3},
        {Op::Byte, "  $fF;", 255, "", 5},
        {Op::Byte, "17)", 17, "", 2},
        {Op::Byte, "007", 7, "", 3},
        {Op::Byte, "$1FF", 255, "Hodnota mimo meze  <0;$FF>  1:4", 4},
        {Op::Byte, "256", 255, "Hodnota mimo meze  <0;$FF>  1:3", 3},
        {Op::Byte, "$", 255, "Syntaktická chyba v zápisu čísla integer <0;$FF>  1:1", 1},
        {Op::Byte, "$G", 255, "Syntaktická chyba v zápisu čísla integer <0;$FF>  1:1", 1},
        {Op::Byte, "-5", 255, "not (Ch in [''$'',''0''..''9'',''A''..''F'']) 1:1", 1},
        {Op::Byte, "x", 255, "not (Ch in [''$'',''0''..''9'',''A''..''F'']) 1:1", 1},
        {Op::Byte, "", 255, "not (Ch in [''$'',''0''..''9'',''A''..''F'']) 0:0", 0},
        // A hexadecimal letter without "$" makes one bad token, not a number from its digits on.
        {Op::Byte, "AB12;", 255, "Syntaktická chyba v zápisu čísla integer <0;$FF>  1:4", 4},
        {Op::Byte, "A;5", 255, "Syntaktická chyba v zápisu čísla integer <0;$FF>  1:1", 1},
        // A decimal token ends before a hexadecimal letter.
        {Op::Byte, "12AB", 12, "", 2},
    };
    for (const Case& c : cases)
        Check(c);
}

// Unlike a byte, a word token may start with '-', so "-1" is read whole and refused as out of
// range at column 2, while "1-2" is a syntax error at 3.
TEST_F(TokenNumbers, Words) {
    const Case cases[] = {
        {Op::Word, "$FFFF", 65535, "", 5},
        {Op::Word, "$0a00", 2560, "", 5},
        {Op::Word, "65535", 65535, "", 5},
        {Op::Word, "$10000", 65535, "Hodnota mimo meze  <0;$FFFF>  1:6", 6},
        {Op::Word, "-1", 65535, "Hodnota mimo meze  <0;$FFFF>  1:2", 2},
        {Op::Word, "1-2", 65535, "Syntaktická chyba v zápisu čísla integer <0;$FFFF>  1:3", 3},
        {Op::Word, "'1'", 65535, "not (Ch in [''$'',''-'',''0''..''9'',''A''..''F'']) 1:1", 1},
    };
    for (const Case& c : cases)
        Check(c);
}

// The range is -2147483647 to 2147483647. Hexadecimal is read as the 32-bit pattern, so $FFFFFFFF
// is -1 and $80000000, the pattern of -2147483648, is out of range. The decimal 2147483648 is a
// syntax error, while its negative is a range error.
TEST_F(TokenNumbers, LongInts) {
    const Case cases[] = {
        {Op::LongInt, "2147483647", 2147483647, "", 10},
        {Op::LongInt, "-2147483647", -2147483647, "", 11},
        {Op::LongInt, "$FFFFFFFF", -1, "", 9}, // how negative values are written
        {Op::LongInt, "$7FFFFFFF", 2147483647, "", 9},
        {Op::LongInt, "-2147483648", -1, "Hodnota mimo meze  <-Maxint;Maxint>  1:11", 11},
        {Op::LongInt, "$80000000", -1, "Hodnota mimo meze  <-Maxint;Maxint>  1:9", 9},
        {Op::LongInt, "2147483648", -1,
         "Syntaktická chyba v zápisu čísla longint <-Maxint;Maxint>  1:10", 10},
        {Op::LongInt, "--1", -1, "Syntaktická chyba v zápisu čísla longint <-Maxint;Maxint>  1:3",
         3},
        {Op::LongInt, ".5", -1, "not (Ch in [''$'',''-'',''0''..''9'',''A''..''F'']) 1:1", 1},
        // Around the lengths that numbers are read in place up to: nine decimal digits, eight
        // hexadecimal ones.
        {Op::LongInt, "123456789;", 123456789, "", 9},
        {Op::LongInt, "-999999999", -999999999, "", 10},
        {Op::LongInt, "1234567890", 1234567890, "", 10},
        {Op::LongInt, "$ffffffff", -1, "", 9},
        {Op::LongInt, "$0000000001", -1,
         "Syntaktická chyba v zápisu čísla longint <-Maxint;Maxint>  1:11", 11},
        {Op::LongInt, "12345678-9", -1,
         "Syntaktická chyba v zápisu čísla longint <-Maxint;Maxint>  1:10", 10},
        {Op::LongInt, "-", -1, "Syntaktická chyba v zápisu čísla longint <-Maxint;Maxint>  1:1", 1},
        {Op::LongInt, "-0", 0, "", 2},
    };
    for (const Case& c : cases)
        Check(c);
}

// The same 32 bits read as unsigned, so $FFFFFFFF is 4294967295, and the error value is 4294967295
// too. Ten hexadecimal digits are refused even with a leading zero and a value that fits.
TEST_F(TokenNumbers, PlainDateTimeNumbersAreUnsigned) {
    const Case cases[] = {
        {Op::DWord, "$FFFFFFFF", 4294967295.0, "", 9},
        {Op::DWord, "4294967295", 4294967295.0, "", 10},
        {Op::DWord, "0", 0, "", 1},
        {Op::DWord, "-1", 4294967295.0, "Hodnota mimo meze  <0;$FFFFFFFF>  1:2", 2},
        {Op::DWord, "4294967296", 4294967295.0,
         "Syntaktická chyba v zápisu čísla longint <0;$FFFFFFFF>  1:10", 10},
        {Op::DWord, "$123456789", 4294967295.0,
         "Syntaktická chyba v zápisu čísla longint <0;$FFFFFFFF>  1:10", 10},
        {Op::DWord, "x", 4294967295.0, "not (Ch in [''$'',''-'',''0''..''9'',''A''..''F'']) 1:1",
         1},
        {Op::DWord, "999999999", 999999999, "", 9},
        {Op::DWord, "$0", 0, "", 2},
        {Op::DWord, "$0FFFFFFFF", 4294967295.0,
         "Syntaktická chyba v zápisu čísla longint <0;$FFFFFFFF>  1:10", 10},
    };
    for (const Case& c : cases)
        Check(c);
}

// The range is plus or minus 1.0E+38, and 1E-999 becomes 0 without an error. A leading '+', a bare
// ".25" and a trailing "3." are accepted.
TEST_F(TokenNumbers, Reals) {
    const Case cases[] = {
        {Op::Real, "1.50000000000000E+0000", 1.5, "", 22},
        {Op::Real, "-2.5E-0003;", -0.0025, "", 10},
        {Op::Real, "+7", 7, "", 2},
        {Op::Real, ".25", 0.25, "", 3},
        {Op::Real, "3.", 3, "", 2},
        {Op::Real, "1e38", 1e38, "", 4},
        {Op::Real, "-1.0E+38", -1e38, "", 8},
        {Op::Real, "1E39", 0, "Hodnota mimo meze  <-1.0E+38;1.0E+38>  1:4", 4},
        {Op::Real, "-1E999", 0, "Hodnota mimo meze  <-1.0E+38;1.0E+38>  1:6", 6},
        {Op::Real, "1E-999", 0, "", 6},
        {Op::Real, "1..2", 0, "Syntaktická chyba v zápisu čísla real <-1.0E+38;1.0E+38>  1:4", 4},
        {Op::Real, "E", 0, "Syntaktická chyba v zápisu čísla real <-1.0E+38;1.0E+38>  1:1", 1},
        {Op::Real, "1,5", 1, "", 1}, // the comma ends the token
        {Op::Real, "$10", 0, "not (Ch in [''.'',''+'',''-'',''0''..''9'',''E'']) 1:1", 1},
    };
    for (const Case& c : cases)
        Check(c);
}

// Each read stops before its separator, so NextChar returns that separator. The comment {note} is
// skipped before the string, and after ')' only the line end is left, for which NextChar gives 0.
TEST_F(TokenNumbers, TokensFollowOneAnotherInARecord) {
    const auto path = WriteFile("R.TXT", "($0A;-3;{note}'x';1.5E+0000;$FFFF)\r\n");
    TLexicalElemReader reader(path.string());
    EXPECT_EQ(reader.NextChar(), '(');
    EXPECT_EQ(reader.ReadByte(), 10);
    EXPECT_EQ(reader.NextChar(), ';');
    EXPECT_EQ(reader.ReadLongInt(), -3);
    EXPECT_EQ(reader.NextChar(), ';');
    EXPECT_EQ(reader.ReadString(), "x");
    EXPECT_EQ(reader.NextChar(), ';');
    EXPECT_EQ(reader.ReadReal(), 1.5);
    EXPECT_EQ(reader.NextChar(), ';');
    EXPECT_EQ(reader.ReadWord(), 65535);
    EXPECT_EQ(reader.NextChar(), ')');
    EXPECT_EQ(reader.NextChar(), 0);
    EXPECT_FALSE(reader.IsError());
}

// Once Error is called, every reader returns its type's error value at once, the column stays 0
// and no second message is shown; the one shown is "stop" with 0:0 appended.
TEST_F(TokenNumbers, ANumberReadAfterAnErrorFailsAtOnce) {
    const auto path = WriteFile("R.TXT", "x 5 6 7 8");
    TLexicalElemReader reader(path.string());
    reader.Error(kErrImport, "stop");
    EXPECT_EQ(reader.ReadByte(), 255);
    EXPECT_EQ(reader.ReadWord(), 65535);
    EXPECT_EQ(reader.ReadLongInt(), -1);
    EXPECT_EQ(reader.ReadDateTime(1), 0xFFFFFFFFu);
    EXPECT_EQ(reader.ReadReal(), 0);
    EXPECT_EQ(reader.Column(), 0u);
    EXPECT_EQ(User().shown.size(), 1u);
    EXPECT_EQ(User().shown[0].text, "stop 0:0");
}

} // namespace
} // namespace panolcd
