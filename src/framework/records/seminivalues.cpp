/*
 * Semantics that tie a record field to a value in an INI file, one kind for a 32-bit number
 * (Value) and one for a text (StrValue). Evaluate acts only in the field phase: a load event
 * copies the field into the value, a store event writes the value into the field and flags a
 * change, and a write-out event copies the field into the value and writes it to the INI file.
 * After a semantics is read from a stream, its value is replaced by the INI's value when one can
 * be read. The file used is the work INI file, or another file that a redirect section of it
 * names.
 */
#include "framework/records/seminivalues.h"

#include "common/format.h"
#include "common/paths.h"
#include "common/shortstring.h"
#include "framework/environment/conversions.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/inifile.h"
#include "framework/environment/restext.h"
#include "framework/environment/trace.h"
#include "framework/persistence/classregistry.h"
#include "framework/persistence/objstream.h"
#include "framework/records/semfielddata.h"

#include <cstdint>
#include <optional>

namespace panolcd {
namespace {

constexpr std::size_t kIniNumberMax = 31;

// The file to read from, or nullopt when reading is skipped.
std::optional<std::string> IniFileToRead(std::string_view redirectSection, std::string_view section,
                                         bool onlyWithRedirect) {
    // With onlyWithRedirect set, a semantics without a redirect section never reads.
    if (onlyWithRedirect && redirectSection.empty())
        return std::nullopt;
    const std::string& work = EnvCtx().app.WorkIniFile;
    if (section.empty() || work.empty() || !IniFile(work).Exists())
        return std::nullopt;
    // allowMissing is false, so a redirect to a file that does not exist falls back to the work
    // file.
    return ResolveIniFile(work, redirectSection, false);
}

void WriteIni(std::string_view redirectSection, std::string_view section, std::string_view key,
              std::string_view value) {
    if (section.empty())
        return;
    // allowMissing is true here, so the write may go to a redirect target that does not exist yet.
    const std::string file = ResolveIniFile(EnvCtx().app.WorkIniFile, redirectSection, true);
    if (IniFile(file).Write(section, key, value))
        ReportInternalError(file);
}

} // namespace

// The redirect target is the INIfileFN key under redirectSection; a name without an extension is
// ignored, and a bare name such as "local.ini" is placed in WorkDir.
std::string ResolveIniFile(const std::string& file, std::string_view redirectSection,
                           bool allowMissing) {
    if (redirectSection.empty())
        return file;
    std::string name = IniFile(file).Read(redirectSection, "INIfileFN");
    if (name.empty() || ExtractFileExt(name).empty())
        return file;
    if (!HasDirectoryPart(name))
        name = AppendSeparator(EnvCtx().app.WorkDir) + name;
    if (allowMissing || IniFile(name).Exists())
        return name;
    return file;
}

void TDWAppINISetSem::SaveToStream(TrbObjStream& stream) const {
    TSemantics::SaveToStream(stream);
    stream.WriteNum<std::int32_t>(Value);
    stream.WritePChar(RedirectSection);
    stream.WritePChar(IniSection);
    stream.WritePChar(IniKey);
}

void TDWAppINISetSem::LoadFromStream(TrbObjStream& stream) {
    TSemantics::LoadFromStream(stream);
    Value = stream.ReadNum<std::int32_t>();
    RedirectSection = stream.ReadPChar();
    IniSection = stream.ReadPChar();
    IniKey = stream.ReadPChar();
    // This runs after the stored fields are read, so a number found in the INI overrides the
    // streamed Value.
    ReadValueFromINI(false);
}

void TDWAppINISetSem::ReadValueFromINI(bool onlyWithRedirect) {
    const auto file = IniFileToRead(RedirectSection, IniSection, onlyWithRedirect);
    if (!file)
        return;
    const std::string text = IniFile(*file).Read(IniSection, IniKey).substr(0, kIniNumberMax);
    // Empty or unparsable text keeps the current Value.
    if (const auto value = ParseIntText(text))
        Value = *value;
}

void TDWAppINISetSem::WriteValueToINI() {
    // The value is written as "$" and eight hex digits, e.g. -1 gives "$FFFFFFFF" and 255 gives
    // "$000000FF".
    WriteIni(RedirectSection, IniSection, IniKey,
             "$" + Format("%.8X", {static_cast<std::uint32_t>(Value)}));
}

void TDWAppINISetSem::Evaluate(int phase, int event, SemData data) {
    const std::size_t width = FieldWidth();
    if (phase != kSemPhaseField || data.size() < width)
        return;
    // The field zero-extended, and Value cut to the field's width.
    std::uint32_t field = 0;
    // The bytes are read low byte first, e.g. a 2-byte field 34 12 gives 0x1234 and a mask of
    // 0xFFFF; widths of 4 and more take the full mask so the shift never reaches 32.
    for (std::size_t i = 0; i < width; ++i)
        field |= std::uint32_t{data[i]} << (8 * i);
    const std::uint32_t mask = width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
    switch (event) {
    case kSemEventLoad:
        // There is no sign extension, so a 1-byte field holding 0xFF loads as 255.
        Value = static_cast<std::int32_t>(field);
        Found = true;
        break;
    case kSemEventStore: {
        // Value is cut to the field's width, e.g. 0x12345 stored in 2 bytes gives 0x2345, and the
        // change flag is set only when the bytes differ.
        const std::uint32_t value = static_cast<std::uint32_t>(Value) & mask;
        if (field != value)
            SetModified();
        for (std::size_t i = 0; i < width; ++i)
            data[i] = static_cast<std::uint8_t>(value >> (8 * i));
        Found = true;
        break;
    }
    case kSemEventWriteOut:
        Value = static_cast<std::int32_t>(field);
        WriteValueToINI();
        Found = true;
        break;
    default:
        break;
    }
}

void TStrAppINISetSem::SaveToStream(TrbObjStream& stream) const {
    TSemantics::SaveToStream(stream);
    stream.WritePChar(RedirectSection);
    stream.WritePChar(IniSection);
    stream.WritePChar(IniKey);
    stream.WriteNum<std::uint8_t>(MaxLen);
    stream.WriteNum<std::uint8_t>(FormatKind);
    stream.WriteNum<std::int32_t>(TextId);
    stream.WriteStr(StrValue);
}

void TStrAppINISetSem::LoadFromStream(TrbObjStream& stream) {
    TSemantics::LoadFromStream(stream);
    RedirectSection = stream.ReadPChar();
    IniSection = stream.ReadPChar();
    IniKey = stream.ReadPChar();
    MaxLen = stream.ReadNum<std::uint8_t>();
    FormatKind = stream.ReadNum<std::uint8_t>();
    TextId = stream.ReadNum<std::int32_t>();
    StrValue = stream.ReadStr();
    ReadValueFromINI(false);
}

std::string TStrAppINISetSem::CutToMaxLen(std::string_view text) const {
    // MaxLen 0 keeps nothing; otherwise at most MaxLen - 1 characters are kept, e.g. MaxLen 21
    // keeps 20.
    return CutShortString(text, MaxLen == 0 ? 0 : MaxLen - 1u);
}

std::string TStrAppINISetSem::DisplayText() const {
    return ResTextOr(TextId, StrValue);
}

void TStrAppINISetSem::ReadValueFromINI(bool onlyWithRedirect) {
    const auto file = IniFileToRead(RedirectSection, IniSection, onlyWithRedirect);
    if (!file)
        return;
    std::string text = CutToMaxLen(IniFile(*file).Read(IniSection, IniKey));
    // An empty INI entry keeps the current StrValue.
    if (!text.empty())
        StrValue = std::move(text);
}

void TStrAppINISetSem::WriteValueToINI() {
    // The quotes keep leading and trailing blanks when the value is read back.
    WriteIni(RedirectSection, IniSection, IniKey, "'" + DisplayText() + "'");
}

void TStrAppINISetSem::Evaluate(int phase, int event, SemData data) {
    const auto field = semfield::GetText(data);
    // Data that semfield::GetText cannot read as text is left alone.
    if (phase != kSemPhaseField || !field)
        return;
    switch (event) {
    case kSemEventLoad:
        StrValue = CutToMaxLen(*field);
        Found = true;
        break;
    case kSemEventStore: {
        std::string text = DisplayText();
        if (ScanObj != nullptr) {
            // FormatKind chooses which key of ScanObj fills the display text as a format: 1 its
            // low byte, 2 WordKey as signed 16-bit, 3 WordKey, 4 LongKey, 5 LongKey as unsigned
            // 32-bit; any other kind leaves the text as it is.
            switch (FormatKind) {
            case 1:
                text = Format(text, {ScanObj->WordKey & 0xFF});
                break;
            case 2:
                text = Format(text, {static_cast<std::int16_t>(ScanObj->WordKey)});
                break;
            case 3:
                text = Format(text, {ScanObj->WordKey});
                break;
            case 4:
                text = Format(text, {ScanObj->LongKey});
                break;
            case 5:
                text = Format(text, {static_cast<std::uint32_t>(ScanObj->LongKey)});
                break;
            default:
                break;
            }
        }
        // The text is fitted to the field before the comparison, so the change flag follows only a
        // real difference in the stored text.
        const std::string stored = semfield::FitText(data, CutToMaxLen(text));
        if (*field != stored)
            SetModified();
        semfield::PutText(data, stored);
        Found = true;
        break;
    }
    case kSemEventWriteOut:
        StrValue = CutToMaxLen(*field);
        WriteValueToINI();
        Found = true;
        break;
    default:
        break;
    }
}

void RegisterIniSemantics() {
    RegisterClass<TDWAppINISetSem>();
    RegisterClass<TWoAppINISetSem>();
    RegisterClass<TByAppINISetSem>();
    RegisterClass<TStrAppINISetSem>();
}

} // namespace panolcd
