/*
 * Maps terminal types to LCD sizes and loads the bitmaps of the bitmap banks. A BMP is kept only
 * when it matches the project's current LCD size and has 1 bit per pixel. Each refusal is recorded
 * through NoticeFile and also shown in a message box. The cache can reload every entry of a file
 * that was written again.
 */
#include "project/lcdbitmap.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "framework/environment/msgbox.h"
#include "project/projectcontext.h"

namespace panolcd {
namespace {

constexpr std::string_view kImportHint =
    "\nPřeveďte obrázek tlačítkem „Import obrázku…“ v okně Bank bitmapy.";

} // namespace

LcdSize LcdSizeOfTerminal(int terminalType, LcdSize current) {
    // Only types 10 and 3 change the size; any other type leaves the project's size as it was.
    if (terminalType == 10)
        return {240, 128};
    if (terminalType == 3)
        return {128, 64};
    return current;
}

void ApplyTerminalType(int terminalType) {
    LcdSize& size = ProjectCtx().lcdSize;
    size = LcdSizeOfTerminal(terminalType, size);
}

// ---- TLCDBitmapObject

TLCDBitmapObject::TLCDBitmapObject(std::uint8_t bankNumber, std::string_view fileName)
    : BankEntry(bankNumber) {
    // A failed load replaces the requested bank number with kNoBank.
    if (!Load(fileName))
        bankNumber_ = kNoBank;
}

bool TLCDBitmapObject::Load(std::string_view fileName) {
    Unload();
    fileName_ = std::string(fileName); // kept also when the load fails
    if (!FileExistsAnyCase(fileName))
        return false;
    BmpReadResult read = ReadBmpFile(fileName);
    const LcdSize lcd = ProjectCtx().lcdSize;
    const char* refusal = nullptr;
    // The first failing check chooses the message. A 128 × 64 colour file on a 240 × 128 LCD
    // reports its dimensions, not its pixel format.
    if (!read.headerRead)
        refusal = "Soubor BMP je poškozený";
    else if (read.image.width != lcd.width || read.image.height != lcd.height)
        refusal = "Nedovolené rozměry BMP";
    else if (read.image.bitsPerPixel != 1)
        refusal = "BMP musí být černobílá (monochrome)";
    else if (!read.ok)
        refusal = "Soubor BMP je poškozený";
    if (refusal != nullptr) {
        NoticeFile(fileName_, refusal);
        // The import makes a fitting bitmap out of any such picture.
        MsgBox("", Utf8ToCp1250(std::string(refusal).append(kImportHint)),
               mb::kIconError | mb::kOk);
        return false;
    }
    bitmap_ = std::move(read.image);
    return true;
}

void TLCDBitmapObject::Unload() {
    bitmap_.reset();
    fileName_.clear();
}

// ---- TLCDBitmaps_Man

void TLCDBitmaps_Man::ReloadFile(std::string_view fileName) {
    // When the file no longer exists, nothing is reloaded and every entry keeps its current
    // picture.
    if (!FindExistingFile(fileName))
        return;
    ReloadWhere([fileName](const TLCDBitmapObject& entry) {
        // Names are compared as existing files, so entries that spell the path differently still
        // match.
        return SameExistingFile(entry.FileName(), fileName);
    });
}

} // namespace panolcd
