#include "project/bitmapuse.h"

#include "common/paths.h"
#include "common/text.h"
#include "project/dbtypes.h"
#include "project/projectcontext.h"
#include "project/projectmodel.h"

namespace panolcd {

BitmapUse::~BitmapUse() {
    Drop();
}

void BitmapUse::Drop() {
    if (held_ == nullptr)
        return;
    ProjectCtx().bitmaps.ReleaseHeld(held_);
    held_ = nullptr;
}

void BitmapUse::SetBitmap(std::uint8_t number) {
    if (number == number_ && Holds())
        return;
    Drop();
    number_ = number;
    const std::string fileName = BankFile(kDBBitmapBanks, number);
    // Bank 0 "none" of a new project stands for no picture, as font bank 0 "system" stands for
    // the default font: nothing to load and nothing missing.
    if (number == 0 && SameTextAscii(ExtractFileName(fileName), "none"))
        return;
    if (!fileName.empty() && FileExistsAnyCase(fileName)) {
        held_ = ProjectCtx().bitmaps.AcquireBitmap(number, fileName);
        return;
    }
    if (number != TLCDBitmapObject::kNoBank) {
        const std::string bank = std::to_string(number);
        NoticeFile(fileName, fileName.empty() ? "no bitmap bank " + bank
                                              : "bitmap of bank " + bank + " not found");
    }
    if (whenMissing_ == WhenMissing::NoBank)
        number_ = TLCDBitmapObject::kNoBank;
}

const BmpImage* BitmapUse::Bitmap() const {
    return held_ == nullptr ? nullptr : ProjectCtx().bitmaps.BitmapOfHeld(held_);
}

} // namespace panolcd
