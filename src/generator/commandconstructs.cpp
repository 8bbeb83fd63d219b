/*
 * Builds the syntax nodes that write a screen's command constructs (case, onkey, wait, EditEnter
 * and enumeration statements) into the include file. Each composite's CreateChildren lays out a
 * statement as fixed texts from AddText and child nodes from Add. Each of them carries indentation
 * before, a line end flag and indentation after, and the pluses and minuses within one construct
 * cancel out. A leaf either takes a text its parent computes from the records when it creates the
 * leaf, or reads its record in Build and writes in Write. Every text is cut to one of the caps
 * below.
 */
#include "generator/commandconstructs.h"

#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "generator/syntaxparser.h"
#include "project/dbtypes.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"

namespace panolcd {
namespace {

// Caps on written texts, in characters. A constant's cap includes the separator VariantConstant
// adds, and an enclosed comment's cap includes its braces.
constexpr std::size_t kSymbolCap = 16;
constexpr std::size_t kConstantCap = 64;
constexpr std::size_t kConstCommentCap = 68;
constexpr std::size_t kEnumConstantCap = 18;
constexpr std::size_t kTimeoutCap = 15;
constexpr std::size_t kLongTextCap = 254;

// A leaf whose text its parent computes from the records while it builds its children.
class TComputedLeaf : public TSyntaxLeaf {
public:
    // multiLine makes Write split the text at its line breaks through EmitLines, so each line gets
    // the indentation and the line cut on its own.
    TComputedLeaf(TSyntaxParser& parser, TSyntaxObject* parent, std::string text,
                  bool multiLine = false)
        : TSyntaxLeaf(parser, parent), value_(std::move(text)), multiLine_(multiLine) {}

protected:
    void Build() override { text_ = value_; }
    void Write() override {
        if (multiLine_)
            EmitLines(text_);
        else
            Emit(text_);
    }

private:
    // Fixed when the parent creates the leaf; Build only copies it into the written text.
    std::string value_;
    bool multiLine_;
};

// The control variable of a case or an enumeration.
class Tcase_ctrlreg final : public TComputedLeaf {
public:
    Tcase_ctrlreg(TSyntaxParser& p, TSyntaxObject* parent, TDBRecordObj* record)
        : TComputedLeaf(p, parent,
                        CutText(ObjView(record).Sym(ObjectRecordView::kSymDx), kSymbolCap)) {}
};
using Tenum_variable = Tcase_ctrlreg;

class Tcase_constant final : public TComputedLeaf {
public:
    // The symbol and its separator are cut as a whole: with the default cap of 64, a 63-character
    // symbol plus ": " makes 65 and keeps only the colon.
    Tcase_constant(TSyntaxParser& p, TSyntaxObject* parent, std::string symbol,
                   std::size_t capacity = kConstantCap)
        : TComputedLeaf(p, parent, CutText(VariantConstant(symbol), capacity)) {}
};
using Tonkey_constant = Tcase_constant;
using Tenum_constant = Tcase_constant;

class Tcase_const_comment final : public TSyntaxLeaf {
public:
    Tcase_const_comment(TSyntaxParser& p, TSyntaxObject* parent, TDBRecordObj* variant)
        : TSyntaxLeaf(p, parent), variant_(variant) {}

protected:
    // An empty comment leaves the text empty, but Tcase_variant still lays the node out as a line
    // end, so the constant's line is closed either way.
    void Build() override {
        const std::string comment = CaseVariantRecordView(variant_->RecData).CaseConstComment();
        if (!comment.empty())
            text_ = Enclosed(" { ", comment, " }", kConstCommentCap);
    }

private:
    TDBRecordObj* variant_;
};

class Tcasebitmap_description final : public TSyntaxLeaf {
public:
    Tcasebitmap_description(TSyntaxParser& p, TSyntaxObject* parent, TDBRecordObj* record)
        : TSyntaxLeaf(p, parent), record_(record) {}

protected:
    void Build() override {
        const ObjectRecordView o = ObjView(record_);
        if (o.ParamByte() == kNoBankNum)
            return; // the line is still written, holding only the indentation
        // The statement and the comment are kept apart so that Write can enclose the comment again
        // within a smaller room; text_ holds the version cut to kLongTextCap (254).
        statement_ = "bitmap " + Num(o.ParamByte()) + ";";
        comment_ = o.ObjText();
        text_ = comment_.empty() ? statement_
                                 : Enclosed(statement_ + " { ", comment_, " }", kLongTextCap);
    }
    // Deep in a case layer the indentation leaves less room: the comment is cut, not its end.
    void Write() override {
        // LineRoom is what is left after the indentation at a line start. Example: with 12 spaces
        // the room is 243; "bitmap 5; { " and " }" take 14 of it, so the comment keeps at most 229
        // characters. Without an exporter the text from Build stands.
        const std::size_t room = Parser().Exporter ? Parser().Exporter->LineRoom() : kLongTextCap;
        // Only a text with a comment is cut again; a bare statement is written whole.
        if (!comment_.empty() && text_.size() > room)
            text_ = Enclosed(statement_ + " { ", comment_, " }", room);
        Emit(text_);
    }

private:
    TDBRecordObj* record_;
    std::string statement_, comment_;
};

// The objects of a case layer.
class Tcase_variant_description final : public TSyntaxComposite {
public:
    Tcase_variant_description(TSyntaxParser& p, TSyntaxObject* parent, ObjectScope scope,
                              std::uint8_t layer)
        : TSyntaxComposite(p, parent), scope_(scope), layer_(layer) {}

protected:
    bool CreateChildren() override {
        // Layers outside the case range give no children, so the variant writes only its constant,
        // its comment line and its closing ";".
        if (layer_ < kFirstCaseLayer || layer_ > kLastCaseLayer)
            return true;
        // "begin " ends its line and indents the layer's statements by 2; "end" takes the 2 back
        // and leaves its line open for the variant's ";".
        AddText("begin ", 0, true, 2);
        // Only the case bitmap objects of this layer and screen kind are taken here; texts and
        // graphics follow through their own sorted lists.
        for (TDBRecordObj* record : scope_.objects->OnLayer(scope_.help, layer_)) {
            if (ObjView(record).Kind() == kObjCaseBmp)
                Add<Tcasebitmap_description>(0, true, 0, record);
        }
        Add<Ttext_descriptions>(scope_, layer_);
        Add<Tgraphic_descriptions>(scope_, layer_);
        // The OnKey statement is written for the screen proper only, and only the record
        // WrittenStatement picks for this layer.
        if (!scope_.help) {
            if (TDBRecordObj* onkey = scope_.objects->WrittenStatement(kObjCmdOnKey, layer_))
                Add<Tonkey_description>(onkey);
        }
        AddText("end", -2, false, 0);
        return true;
    }
    // A case layer starts and ends without a font selected, even an empty one.
    void BeforeEmit() override { Parser().CurrentFont = kNoFont; }
    void AfterEmit() override { Parser().CurrentFont = kNoFont; }

private:
    ObjectScope scope_;
    std::uint8_t layer_;
};

class Tcase_variant final : public TSyntaxComposite {
public:
    Tcase_variant(TSyntaxParser& p, TSyntaxObject* parent, ObjectScope scope, TDBRecordObj* variant)
        : TSyntaxComposite(p, parent), scope_(scope), variant_(variant) {}

protected:
    // The comment ends the constant's line and indents by 2, then the layer follows, and ";"
    // closes the layer's "end" and takes the 2 back. Example at indentation 2: "    begin ", the
    // objects at 6, "    end;", and afterwards the indentation is 2 again.
    bool CreateChildren() override {
        const CaseVariantRecordView v(variant_->RecData);
        Add<Tcase_constant>(v.CaseConstSym());
        Add<Tcase_const_comment>(0, true, 2, variant_);
        Add<Tcase_variant_description>(scope_, v.CaseLayer());
        AddText(";", 0, true, -2);
        return true;
    }

private:
    ObjectScope scope_;
    TDBRecordObj* variant_;
};

class Tcase_variants final : public TSyntaxComposite {
public:
    Tcase_variants(TSyntaxParser& p, TSyntaxObject* parent, ObjectScope scope, TDBRecordObj* record)
        : TSyntaxComposite(p, parent), scope_(scope), record_(record) {}

protected:
    bool CreateChildren() override {
        // One variant per record of the case-variant sub-database, in its record order.
        for (TDBRecordObj* variant : RecordsOf(SubDataBase(record_, kDBCaseVariants)))
            Add<Tcase_variant>(scope_, variant);
        return true;
    }

private:
    ObjectScope scope_;
    TDBRecordObj* record_;
};

class Tcase_description final : public TSyntaxComposite {
public:
    Tcase_description(TSyntaxParser& p, TSyntaxObject* parent, ObjectScope scope,
                      TDBRecordObj* record)
        : TSyntaxComposite(p, parent), scope_(scope), record_(record) {}

protected:
    bool CreateChildren() override {
        // "case X of" and the object's comment make one line and indent the variants by 2; "end;"
        // takes the 2 back before it is written, so it lines up with "case".
        AddText("case ");
        Add<Tcase_ctrlreg>(record_);
        AddText(" of ");
        Add<Tobjtext_comment>(0, true, 2, record_);
        Add<Tcase_variants>(scope_, record_);
        AddText("end;", -2, true, 0);
        return true;
    }

private:
    ObjectScope scope_;
    TDBRecordObj* record_;
};

class Tonkey_variant_description final : public TComputedLeaf {
public:
    // The code is cut to kLongTextCap before it is split into lines, so the cap covers all of its
    // lines together, line breaks included.
    Tonkey_variant_description(TSyntaxParser& p, TSyntaxObject* parent, std::string code)
        : TComputedLeaf(p, parent, CutText(code, kLongTextCap), true) {}
};
using Twait_statement_body = Tonkey_variant_description;

class Tonkey_variant final : public TSyntaxComposite {
public:
    Tonkey_variant(TSyntaxParser& p, TSyntaxObject* parent, TDBRecordObj* variant)
        : TSyntaxComposite(p, parent), variant_(variant) {}

protected:
    // The constant gets its own line and indents by 2 for "begin ", which indents the code lines
    // by 2 more. The code's -2 brings "end;" level with "begin ", and the -2 of "end;" returns to
    // the constant's level.
    bool CreateChildren() override {
        const OnKeyVariantRecordView v(variant_->RecData);
        Add<Tonkey_constant>(0, true, 2, v.OnKeyConstSym());
        AddText("begin ", 0, true, 2);
        Add<Tonkey_variant_description>(0, true, -2, v.OnKeyConstCode());
        AddText("end;", 0, true, -2);
        return true;
    }

private:
    TDBRecordObj* variant_;
};

class Tonkey_variants final : public TSyntaxComposite {
public:
    Tonkey_variants(TSyntaxParser& p, TSyntaxObject* parent, TDBRecordObj* record)
        : TSyntaxComposite(p, parent), record_(record) {}

protected:
    bool CreateChildren() override {
        for (TDBRecordObj* variant : RecordsOf(SubDataBase(record_, kDBOnKeyVariants)))
            Add<Tonkey_variant>(variant);
        return true;
    }

private:
    TDBRecordObj* record_;
};

class Twait_timeout final : public TComputedLeaf {
public:
    Twait_timeout(TSyntaxParser& p, TSyntaxObject* parent, TDBRecordObj* record)
        : TComputedLeaf(p, parent, CutText(Num(ObjView(record).WaitTimeout()), kTimeoutCap)) {}
};

class Tenum_item_text final : public TComputedLeaf {
public:
    Tenum_item_text(TSyntaxParser& p, TSyntaxObject* parent, std::string text)
        : TComputedLeaf(p, parent, CutText(text, kLongTextCap)) {}
};

class Tenum_variant_description final : public TSyntaxComposite {
public:
    Tenum_variant_description(TSyntaxParser& p, TSyntaxObject* parent, TDBRecordObj* variant)
        : TSyntaxComposite(p, parent), variant_(variant) {}

protected:
    bool CreateChildren() override {
        // The item text goes between quotes on the enum constant's line, as in K1: print "Text";.
        AddText("print \"");
        Add<Tenum_item_text>(EnumVariantRecordView(variant_->RecData).EnumConstStr());
        AddText("\"");
        AddText(";", 0, true, 0);
        return true;
    }

private:
    TDBRecordObj* variant_;
};

class Tenum_variant final : public TSyntaxComposite {
public:
    Tenum_variant(TSyntaxParser& p, TSyntaxObject* parent, TDBRecordObj* variant)
        : TSyntaxComposite(p, parent), variant_(variant) {}

protected:
    bool CreateChildren() override {
        Add<Tenum_constant>(EnumVariantRecordView(variant_->RecData).EnumConstSym(),
                            kEnumConstantCap);
        Add<Tenum_variant_description>(variant_);
        return true;
    }

private:
    TDBRecordObj* variant_;
};

class Tenum_variants final : public TSyntaxComposite {
public:
    Tenum_variants(TSyntaxParser& p, TSyntaxObject* parent, TDBRecordObj* record)
        : TSyntaxComposite(p, parent), record_(record) {}

protected:
    bool CreateChildren() override {
        for (TDBRecordObj* variant : RecordsOf(SubDataBase(record_, kDBEnumVariants)))
            Add<Tenum_variant>(variant);
        return true;
    }

private:
    TDBRecordObj* record_;
};

class Tenum_description final : public TSyntaxComposite {
public:
    Tenum_description(TSyntaxParser& p, TSyntaxObject* parent, TDBRecordObj* record)
        : TSyntaxComposite(p, parent), record_(record) {}

protected:
    bool CreateChildren() override {
        // The font line and the position come first, then an empty line that holds only the
        // indentation, then "case X of", which indents the items by 2, and "end;", which takes the
        // 2 back.
        Add<Tfont_description>(0, true, 0, record_);
        Add<Tposition_description>(record_);
        AddText("", 0, true, 0);
        AddText("case ");
        Add<Tenum_variable>(record_);
        AddText(" of", 0, true, 2);
        Add<Tenum_variants>(record_);
        AddText("end;", -2, true, 0);
        return true;
    }

private:
    TDBRecordObj* record_;
};

} // namespace

// A default variant symbol is followed by a space, any other by ": ", so "K1" gives "K1: ".
std::string VariantConstant(const std::string& symbol) {
    return symbol + (IsDefaultVariantSym(symbol) ? " " : ": ");
}

bool Tcase_descriptions::CreateChildren() {
    // Only case objects of this screen kind whose on-entry option matches onEntry_ are taken; each
    // is keyed by its Y1 for sorting.
    for (TDBRecordObj* record : scope_.objects->All()) {
        const ObjectRecordView o = ObjView(record);
        if (o.Kind() == kObjCmdCase && InScope(o, scope_.help) &&
            ((o.Options() & kOptOnEntryCase) != 0) == onEntry_)
            AddKeyed<Tcase_description>(o.Y1(), scope_, record);
    }
    return true;
}

bool Tonkey_description::CreateChildren() {
    AddText("onkey ");
    Add<Tobjtext_comment>(0, true, 2, record_);
    Add<Tonkey_variants>(record_);
    AddText("end;", -2, true, 0);
    return true;
}

// "wait T, " ends its line and indents the body lines by 2; the ";" after the body takes the 2
// back.
bool Twait_statement::CreateChildren() {
    AddText("wait ");
    Add<Twait_timeout>(record_);
    AddText(", ", 2, true, 0);
    Add<Twait_statement_body>(ObjView(record_).ObjText());
    AddText(";", 0, true, -2);
    return true;
}

bool Teditenter_statement::CreateChildren() {
    // "EditEnter " and "begin " each end a line and indent by 2, and every body line is ended.
    // "end;" drops 2 before, lining up with "begin ", and 2 after, back to the level of "EditEnter
    // ".
    AddText("EditEnter ", 0, true, 2);
    AddText("begin ", 0, true, 2);
    Add<Twait_statement_body>(0, true, 0, ObjView(record_).ObjText());
    AddText("end;", -2, true, -2);
    return true;
}

bool Tenum_descriptions::CreateChildren() {
    // Every enumeration object of this screen kind, in database order.
    for (TDBRecordObj* record : scope_.objects->All()) {
        const ObjectRecordView o = ObjView(record);
        if (o.Kind() == kObjEnum && InScope(o, scope_.help))
            Add<Tenum_description>(record);
    }
    return true;
}

} // namespace panolcd
