/*
 * Checks TTxWrFile, a text writer that ends lines with CR LF and saves through a safety copy. The
 * target keeps its old content until Close, after which the previous version sits under the copy
 * name. Errors are kept as text, made of the file name, a hyphen and a message, and read through
 * ErrorText. A file in error ignores later writes. The last test sets a DOS date that Close stamps
 * on the file.
 */
#include "framework/exchange/txwrfile.h"

#include "framework/records/datetime.h"
#include "support/test_context.h"

#include <filesystem>

namespace panolcd {
namespace {

using testing::ContextTest;
using testing::Cz;

class TxWrFile : public ContextTest {
protected:
    std::string Path(const char* name) const { return (TempDir() / name).string(); }
    bool Exists(const char* name) const { return std::filesystem::exists(TempDir() / name); }
};

// Write adds no line end, WriteZ stops at the first NUL (12 bytes given, "zero" written), and
// WriteLnZ keeps all 300 characters, while WriteLn cuts to 255.
TEST_F(TxWrFile, WritesLinesWithCrLf) {
    {
        TTxWrFile file(Path("P.PRI"));
        file.Write("a");
        file.Write("b");
        file.WriteLn(Cz("ř"));
        file.WriteLn("");
        file.WriteZ(std::string_view("zero\0ignored", 12));
        file.WriteLnZ(std::string(300, 'z'));
        file.WriteLn(std::string(300, 's')); // a ShortString: 255 characters
        EXPECT_EQ(file.ErrorText(), "");
    }
    EXPECT_EQ(ReadFile(Path("P.PRI")), "ab" + Cz("ř") + "\r\n\r\nzero" + std::string(300, 'z') +
                                           "\r\n" + std::string(255, 's') + "\r\n");
}

TEST_F(TxWrFile, ThePreviousVersionBecomesTheSafetyCopy) {
    WriteFile("PROG.PRG", "old");
    WriteFile("PROG.~RG", "older");
    {
        TTxWrFile file(Path("PROG.PRG"));
        file.WriteLn("new");
        EXPECT_EQ(ReadFile(Path("PROG.PRG")), "old"); // until it is closed
        file.Close();
        EXPECT_EQ(ReadFile(Path("PROG.PRG")), "new\r\n");
    }
    EXPECT_EQ(ReadFile(Path("PROG.~RG")), "old");
}

// Opening and closing with no write removes the target: the old file becomes P.~10, no new one is
// made, and one entry remains.
TEST_F(TxWrFile, NothingWrittenLeavesNoFileButTheSafetyCopy) {
    WriteFile("P.T10", "old");
    { TTxWrFile file(Path("P.T10")); }
    EXPECT_FALSE(Exists("P.T10"));
    EXPECT_EQ(ReadFile(Path("P.~10")), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(TempDir()),
                            std::filesystem::directory_iterator()),
              1);
}

// A write of zero bytes still makes the file exist, unlike no write at all.
TEST_F(TxWrFile, AnEmptyWriteStillCounts) {
    {
        TTxWrFile file(Path("P.T10"));
        file.Write("");
    }
    EXPECT_TRUE(Exists("P.T10"));
    EXPECT_EQ(ReadFile(Path("P.T10")), "");
}

TEST_F(TxWrFile, ReservedNamesAreRefusedWithoutTouchingAnything) {
    // Device names, in either case, and the empty name are refused in the constructor, and the
    // error text stays the same after a later write.
    for (const char* name : {"CON", "nul", "LPT1", "CLOCK$", ""}) {
        TTxWrFile file(name);
        EXPECT_EQ(file.ErrorText(), name + std::string("-") + Cz("Neplatné jméno souboru"));
        file.WriteLn("x");
        EXPECT_EQ(file.ErrorText(), name + std::string("-") + Cz("Neplatné jméno souboru"));
    }
    EXPECT_FALSE(std::filesystem::exists("CON"));

    // A name the system cannot take is refused, never cut to another file's name; a long one it
    // takes is written whole.
    const std::string longName = Path((std::string(260, 'p') + ".PRI").c_str());
    // The first 254 characters of the long path name an existing file, which the refused writer
    // must leave as "other".
    const std::string cut = longName.substr(0, 254);
    WriteFile(cut.substr(TempDir().string().size() + 1), "other");
    TTxWrFile refused(longName);
    EXPECT_EQ(refused.ErrorText(),
              Cz("Jméno souboru je delší, než systém dovoluje, soubor nelze použít: ") + longName);
    refused.WriteLn("x");
    refused.Close();
    EXPECT_EQ(ReadFile(cut), "other");
    // Each component stays at 200 characters, so the path of over 400 characters is accepted and
    // written whole.
    const std::string deep = std::string(200, 'd') + "/" + std::string(200, 'p') + ".PRI";
    std::filesystem::create_directory(TempDir() / std::string(200, 'd'));
    TTxWrFile written(Path(deep.c_str()));
    written.WriteLn("x");
    written.Close();
    EXPECT_EQ(written.ErrorText(), "");
    EXPECT_EQ(ReadFile(Path(deep.c_str())), "x\r\n");
}

TEST_F(TxWrFile, AFileThatCannotBeCreatedGivesItsNameAndTheIoText) {
    const std::string name = Path("missing/P.PRI");
    TTxWrFile file(name);
    EXPECT_EQ(file.ErrorText(), name + "-" + Cz("Soubor nenalezen"));
    file.WriteLn("x"); // behaves as closed
    EXPECT_EQ(file.ErrorText(), name + "-" + Cz("Soubor nenalezen"));
}

TEST_F(TxWrFile, WritingAfterCloseIsAnError) {
    const std::string name = Path("P.PRI");
    TTxWrFile file(name);
    file.WriteLn("x");
    file.Close();
    EXPECT_EQ(file.ErrorText(), "");
    file.WriteLn("y");
    EXPECT_EQ(file.ErrorText(), name + "-" + Cz("Soubor není otevřen"));
    EXPECT_EQ(ReadFile(name), "x\r\n");
}

TEST_F(TxWrFile, AFileThatCannotBePutInPlaceIsReportedAndThePreviousVersionKept) {
    // A directory in the way of the safety copy: the old file cannot step aside.
    WriteFile("P.~RI/keep", "x");
    WriteFile("P.PRI", "old");
    const std::string name = Path("P.PRI");
    {
        TTxWrFile file(name);
        file.WriteLn("new");
        file.Close();
        EXPECT_EQ(file.ErrorText(), name + "-" + Cz("Přístup k souboru odmítnut"));
    }
    EXPECT_EQ(ReadFile(name), "old");
    // Two entries remain: P.PRI and the directory P.~RI.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(TempDir()),
                            std::filesystem::directory_iterator()),
              2); // no temporary file left behind
}

TEST_F(TxWrFile, StampsTheFileDateAtClose) {
    // PackDosDateTime gives the packed 32-bit DOS date. FileAge and FileAgeOf read it back after
    // Close, FileAgeOf gives -1 for a missing file, and SetFileAgeOf refuses 0.
    const std::uint32_t date = *PackDosDateTime({2001, 3, 7, 14, 5, 8});
    const std::string name = Path("P.PRI");
    {
        TTxWrFile file(name);
        file.SetFileDate(date);
        file.WriteLn("x");
        file.Close();
        EXPECT_EQ(file.FileAge(), static_cast<std::int32_t>(date));
    }
    EXPECT_EQ(FileAgeOf(name), static_cast<std::int32_t>(date));
    EXPECT_EQ(FileAgeOf(Path("NONE")), -1);
    EXPECT_FALSE(SetFileAgeOf(name, 0)); // no valid date
}

} // namespace
} // namespace panolcd
