/*
 * Builds the project declaration file. A root composite adds a bitmap bank section and a font bank
 * section, each only when its table exists, and a program bank section when the root record
 * exists, with empty lines only between sections present. Bank sections count their items as the
 * build pass creates them and write the header with that count in BeforeEmit. This works only
 * because the whole build pass ends before emit starts. Item leaves compute their line in Build
 * and write it in Write. The program bank line is named after the output being written, with a
 * .bin extension.
 */
#include "generator/t10grammar.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "generator/prigrammar.h"
#include "generator/syntaxparser.h"
#include "project/dbtypes.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"

namespace panolcd {
namespace {

// Every bank line is cut to this many characters with CutText.
constexpr std::size_t kItemCap = 127;

// A bank section: header and count, then one item per bank record.
class TBankSection : public TSyntaxComposite {
public:
    TBankSection(TSyntaxParser& parser, TSyntaxObject* parent, TDataBase* banks)
        : TSyntaxComposite(parser, parent), banks_(banks) {}

    // Raised by each item's Build and read by WriteHeader in the emit pass.
    std::int32_t count = 0;

protected:
    void WriteHeader(const char* header, const char* countKey) {
        Emit(header);
        Emit(countKey + Num(count));
    }

    TDataBase* banks_;
};

class Tbmp_bank_item final : public TSyntaxLeaf {
public:
    Tbmp_bank_item(TSyntaxParser& parser, TSyntaxObject* parent, TBankSection& section,
                   TDBRecordObj* record)
        : TSyntaxLeaf(parser, parent), section_(section), record_(record) {}

protected:
    void Build() override {
        const BitmapBankRecordView bank(record_->RecData);
        // A bitmap bank without a number leaves text_ empty and the count unchanged, and Write
        // then emits nothing, so the count matches the lines written.
        if (bank.BmpNum() == kNoBankNum)
            return;
        text_ = CutText("BMP_Bank" + Num(bank.BmpNum()) + "=" + bank.BmpFileName(), kItemCap);
        ++section_.count;
    }
    void Write() override {
        if (!text_.empty())
            Emit(text_);
    }

private:
    TBankSection& section_;
    TDBRecordObj* record_;
};

class Tfnt_bank_item final : public TSyntaxLeaf {
public:
    Tfnt_bank_item(TSyntaxParser& parser, TSyntaxObject* parent, TBankSection& section,
                   TDBRecordObj* record)
        : TSyntaxLeaf(parser, parent), section_(section), record_(record) {}

protected:
    void Build() override {
        const FontBankRecordView bank(record_->RecData);
        // Unlike bitmap items, every font record gives a line and raises the count.
        text_ = CutText("Fnt_Bank" + Num(bank.FontNum()) + "=" + bank.FontFileName(), kItemCap);
        ++section_.count;
    }

private:
    TBankSection& section_;
    TDBRecordObj* record_;
};

class Tbmp_banks_section final : public TBankSection {
public:
    using TBankSection::TBankSection;

protected:
    bool CreateChildren() override {
        // Reset when the children are created, so a rebuilt section does not carry an old total.
        count = 0;
        for (TDBRecordObj* record : RecordsOf(banks_))
            Add<Tbmp_bank_item>(0, true, 0, *this, record);
        return true;
    }
    void BeforeEmit() override { WriteHeader("[BMP_BANKS]", "BMP_Count="); }
};

class Tfnt_banks_section final : public TBankSection {
public:
    using TBankSection::TBankSection;

protected:
    bool CreateChildren() override {
        count = 0;
        for (TDBRecordObj* record : RecordsOf(banks_))
            Add<Tfnt_bank_item>(0, true, 0, *this, record);
        return true;
    }
    void BeforeEmit() override { WriteHeader("[FNT_BANKS]", "Fnt_Count="); }
};

class Tprg_banks_section final : public TSyntaxLeaf {
public:
    Tprg_banks_section(TSyntaxParser& parser, TSyntaxObject* parent, TDBRecordObj* root)
        : TSyntaxLeaf(parser, parent), root_(root) {}

protected:
    void Build() override {
        // Takes the name of the file now being written, so X.T10 gives X.bin beside it.
        const std::string imageFile = ChangeFileExt(Parser().OutputName, ".bin");
        bool lossy = false;
        const std::string image = FileNameText(imageFile, &lossy);
        // FileNameText turns characters Windows-1250 lacks into ?, so the loader may not find that
        // name.
        if (lossy)
            Parser().Warn(
                "Prg_Bank path holds characters Windows-1250 cannot hold, written as ?: " +
                imageFile);
        const std::string full =
            "Prg_Bank" + Num(RootRecordView(root_->RecData).PrgBankNum()) + "=" + image;
        text_ = CutText(full, kItemCap);
        // The loader would look for another file: say so rather than cut in silence.
        if (text_.size() < full.size())
            Parser().Warn("Prg_Bank path cut to " + std::to_string(kItemCap) +
                          " characters: " + full);
    }
    // The count is fixed at 1 because this section writes the single line from the root record.
    void Write() override {
        Emit("[PRG_BANKS]");
        Emit("Prg_Count=1");
        Emit(text_);
    }

private:
    TDBRecordObj* root_;
};

} // namespace

bool Tpanocon_project::CreateChildren() {
    TDataBase* rootDB = FindFirstProjectDB(kDBRoot);
    if (rootDB == nullptr)
        return false;
    // A missing root record leaves out only the program bank section; the file is still generated.
    TDBRecordObj* root = RootRecord(rootDB);
    TDataBase* fonts = FindFirstProjectDB(kDBFontBanks);
    TDataBase* bitmaps = FindFirstProjectDB(kDBBitmapBanks);
    // A separating empty line goes before a section only when an earlier section was added.
    if (bitmaps)
        Add<Tbmp_banks_section>(0, true, 0, bitmaps);
    if (fonts) {
        if (bitmaps)
            AddText("", 0, true, 0);
        Add<Tfnt_banks_section>(0, true, 0, fonts);
    }
    if (root) {
        if (bitmaps || fonts)
            AddText("", 0, true, 0);
        Add<Tprg_banks_section>(0, true, 0, root);
    }
    return true;
}

} // namespace panolcd
