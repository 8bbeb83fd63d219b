/*
 * Holds one font for a drawing object through the project's shared font cache. SetFont acquires
 * the bank's file, or otherwise the default font by its file name. It records in held_ which kind
 * of reference it took, so that Drop releases exactly that one. Font returns a view of whatever is
 * held, or an empty view.
 */
#include "project/fontuse.h"

#include "common/paths.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/programfiles.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/dbtypes.h"
#include "project/projectcontext.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"

namespace panolcd {

std::string DefaultFontFile() {
    return ProgramFile(EnvCtx().settings, ".FNT");
}

FontUse::~FontUse() {
    Drop();
}

void FontUse::Drop() {
    TLCDFonts_Man& fonts = ProjectCtx().fonts;
    if (held_ == Held::Bank)
        fonts.ReleaseFont(number_);
    else if (held_ == Held::Fallback)
        fonts.ReleaseFontByName(fallbackName_);
    // Resetting held_ means a second Drop, such as the destructor's after a failed SetFont,
    // releases nothing twice.
    held_ = Held::None;
}

void FontUse::SetFont(std::uint8_t number) {
    // Asking again for the same number while something is held keeps the existing reference rather
    // than releasing and reacquiring it.
    if (number == number_ && Holds())
        return;
    // The old reference is released before anything new is acquired, which keeps the cache's
    // reference counts balanced.
    Drop();
    number_ = number;
    TLCDFonts_Man& fonts = ProjectCtx().fonts;
    const std::string bankFile = BankFile(kDBFontBanks, number);
    if (!bankFile.empty() && FileExistsAnyCase(bankFile)) {
        fonts.AcquireFont(number, bankFile);
        held_ = Held::Bank;
        return;
    }
    // Bank 0 is the default font's own place ("system" in a new project): no loss to report.
    const std::string bank = std::to_string(number);
    if (number != 0) {
        NoticeFile(bankFile,
                   bankFile.empty()
                       ? "no font bank " + bank + "; the default font is drawn"
                       : "font of bank " + bank + " not found; the default font is drawn");
    }
    // The default font by its own name: the cache entry of bank 0 keeps the project's file.
    fallbackName_ = DefaultFontFile();
    if (FileExistsAnyCase(fallbackName_)) {
        fonts.AcquireFontByName(fallbackName_);
        held_ = Held::Fallback;
        return;
    }
    // held_ is still None from Drop, so Font gives an empty view for this object.
    NoticeFile(fallbackName_, "no default font; the texts of font bank " + bank + " are not drawn");
}

FontView FontUse::Font() const {
    const TLCDFonts_Man& fonts = ProjectCtx().fonts;
    switch (held_) {
    case Held::Bank:
        return fonts.GetFontData(number_);
    case Held::Fallback:
        return fonts.GetFontDataByName(fallbackName_);
    case Held::None:
        break;
    }
    return {};
}

} // namespace panolcd
