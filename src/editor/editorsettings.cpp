/*
 * Reads and writes the editor settings entries. TPanoEditNameObject parses one entry's keys into
 * its fields, and on the MAP key it builds a TLexElementMapColl that reads its own entry and then
 * one TLexElPropNameObj entry per element. GetSettings lays those fields and element colours over
 * the Vorn-Basic defaults to give the record the editor uses. PutSettings takes a record back,
 * rebuilds the element map under the kind's own name and writes it all at once. A map read under
 * the shared name of older profiles is only read: PutSettings and WriteParamToINI compare the
 * map's name with MAP before they replace or write it.
 */
#include "editor/editorsettings.h"

#include <algorithm>

#include "common/format.h"
#include "common/shortstring.h"
#include "common/text.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/paramtrace.h"
#include "framework/environment/settings.h"
#include "framework/environment/trace.h"

namespace panolcd {

bool TLexElPropNameObj::ParseParam(const std::string& keyword) {
    // MatchKeyword gives the 1-based position of the keyword in the list, with 0 for a keyword not
    // in it, which the base class then handles.
    const int item = MatchKeyword(keyword, "FGD|BGD|STY|");
    if (item == 0)
        return TNameObject::ParseParam(keyword);
    // With no integer the method returns true and Map keeps its value; once a value is taken it
    // returns false.
    const std::optional<std::int32_t> value = ReadInteger();
    if (!value)
        return true;
    switch (item) {
    case 1:
        Map.Foreground = static_cast<std::uint32_t>(*value);
        break;
    case 2:
        Map.Background = static_cast<std::uint32_t>(*value);
        break;
    default:
        // Only STY reaches the default branch, and the value is cut to its low eight bits.
        Map.Style = static_cast<std::uint8_t>(*value);
        break;
    }
    return false;
}

std::string TLexElPropNameObj::BuildParamText() const {
    // Colours are written as eight hex digits after a dollar sign, so a Foreground of 0x800000
    // becomes "FGD=$00800000", while the style is written in decimal.
    return TNameObject::BuildParamText() +
           Format(" FGD=$%.8X BGD=$%.8X STY=%d", {Map.Foreground, Map.Background, Map.Style});
}

std::string TLexElementMapColl::ElementEntryName(const std::string& prefix, int index) {
    // Two upper-case hex digits: prefix "@ED_PRG" with index 10 gives "@ED_PRG0A".
    return prefix + Format("%.2X", {index});
}

bool TLexElementMapColl::ReadWithElements() {
    const bool trace = TraceEnabled(1);
    const std::string className(ClassName());
    if (trace)
        TraceLine(0, className + ".Create(" + Name() + ") Entry");
    // The own entry is read first because it supplies PFX and MAX, which the loop below needs; the
    // elements read before are dropped.
    const bool error = ReadParamFromINI(trace);
    FreeAll();
    // The cap of 256 matches the two hex digits of the entry names. With MAX 5 it reads the
    // entries PFX+"00" to PFX+"05", and with a negative MAX it reads none.
    for (int i = 0; i <= MAX && i < 256; ++i)
        Insert(MakeTracedParamObject<TLexElPropNameObj>(ElementEntryName(PFX, i)));
    if (trace) {
        TraceWrite(0, Name() + ":" + className + "/TLexElementMapColl.Create Exit");
        TraceLine(0, error ? "ERROR" : "OK");
        TraceLine(0, BuildParamText());
        TraceLine(0, "*** " + className + "(" + Name() + ") **** Count=" + std::to_string(Count()));
        for (std::size_t i = 0; i < Count(); ++i)
            TraceLine(0, At(i)->BuildParamText());
    }
    return error;
}

const TLexElPropNameObj* TLexElementMapColl::Element(std::size_t index) const {
    // The cast holds because ReadWithElements and PutSettings insert only TLexElPropNameObj
    // entries; an index past the end gives nullptr.
    return index < Count() ? static_cast<const TLexElPropNameObj*>(At(index)) : nullptr;
}

bool TPanoEditNameObject::ParseParam(const std::string& keyword) {
    const int item = MatchKeyword(keyword, "OPT|TAB|BLI|UND|GUW|LNU|RMA|FNT|FSI|KEY|SEX|MAP|");
    if (item == 0)
        return TNameObject::ParseParam(keyword);
    switch (item) {
    // FNT, SEX and MAP take a word instead of an integer, so they return before ReadInteger is
    // called.
    case 8:
        FontName = CutShortString(ReadWord(), kShortStringMax);
        return false;
    case 11:
        SyntaxExtensions = CutShortString(ReadWord(), kShortStringMax);
        return false;
    case 12: {
        // An old profile names the shared map here; it is renamed to the kind's own map, so
        // PutSettings later stores under the own name.
        MAP = CutShortString(ReadWord(), kMapNameMax);
        // The shared map of an old profile: the kind's own from now on, seeded from the shared
        // one until the own one is stored.
        if (SameTextAscii(MAP, kSharedMapName))
            MAP = OwnMapName();
        // Seeded means the own map has nothing stored in the settings yet, so its colours are read
        // from the shared map's entries instead.
        const bool seeded =
            MAP == OwnMapName() && ReadIniString(EnvCtx().settings.readSection, MAP).empty();
        ElementMap = std::make_unique<TLexElementMapColl>(seeded ? kSharedMapName : MAP);
        ElementMap->ReadWithElements();
        return false;
    }
    default:
        break;
    }
    const std::optional<std::int32_t> value = ReadInteger();
    if (!value)
        return true; // the field keeps its value
    switch (item) {
    case 1:
        Options = static_cast<std::uint32_t>(*value);
        break;
    case 2:
        TabSize = *value;
        break;
    case 3:
        BlockIndent = *value;
        break;
    case 4:
        UndoLimit = *value;
        break;
    case 5:
        GutterWidth = *value;
        break;
    case 6:
        // LNU and KEY values outside their ranges (0..2 and 0..1) are read but dropped, leaving
        // the field as it was.
        if (*value >= 0 && *value <= 2)
            ShowLineNumbers = static_cast<std::uint8_t>(*value);
        break;
    case 7:
        RightMargin = *value;
        break;
    case 9:
        FontSize = *value;
        break;
    default:
        if (*value >= 0 && *value <= 1)
            KeyMapping = static_cast<std::uint8_t>(*value);
        break;
    }
    return false;
}

std::string TPanoEditNameObject::BuildParamText() const {
    return TNameObject::BuildParamText() +
           Format(" OPT=$%.8X TAB=%d BLI=%d UND=%d GUW=%d LNU=%d RMA=%d FNT=",
                  {Options, TabSize, BlockIndent, UndoLimit, GutterWidth, ShowLineNumbers,
                   RightMargin}) +
           QuotedWord(FontName) + Format(" FSI=%d KEY=%d SEX=", {FontSize, KeyMapping}) +
           QuotedWord(SyntaxExtensions) + " MAP=" + QuotedWord(MAP);
}

TSmartEditorSettings TPanoEditNameObject::GetSettings() const {
    // The defaults supply everything the entry lacks, including all element colours when
    // ElementMap was never made.
    TSmartEditorSettings settings = VornBasicSyntax().DefaultSettings();
    settings.Options = Options;
    settings.TabSize = TabSize;
    settings.BlockIndent = BlockIndent;
    settings.UndoLimit = UndoLimit;
    settings.GutterWidth = GutterWidth;
    settings.LineNumbers =
        static_cast<panolcd::ShowLineNumbers>(std::min<std::uint8_t>(ShowLineNumbers, 2));
    settings.RightMargin = RightMargin;
    settings.FontName = FontName;
    settings.FontSize = FontSize;
    settings.KeyMapping = KeyMapping;
    settings.SyntaxExtensions = SyntaxExtensions;
    if (ElementMap) {
        // Only as many elements as both the map and the default record have are copied, so a
        // shorter stored map leaves the defaults' later elements in place.
        const std::size_t count = std::min(ElementMap->Count(), settings.ElementMap.size());
        for (std::size_t i = 0; i < count; ++i)
            settings.ElementMap[i] = ElementMap->Element(i)->Map;
    }
    return settings;
}

void TPanoEditNameObject::PutSettings(const TSmartEditorSettings& settings) {
    Options = settings.Options;
    TabSize = settings.TabSize;
    BlockIndent = settings.BlockIndent;
    UndoLimit = settings.UndoLimit;
    GutterWidth = settings.GutterWidth;
    ShowLineNumbers = static_cast<std::uint8_t>(settings.LineNumbers);
    RightMargin = settings.RightMargin;
    FontName = CutShortString(settings.FontName, kShortStringMax);
    FontSize = settings.FontSize;
    KeyMapping = settings.KeyMapping;
    SyntaxExtensions = CutShortString(settings.SyntaxExtensions, kShortStringMax);
    // A map read from elsewhere (the shared one) is not written over: the kind gets its own.
    if (!ElementMap || ElementMap->Name() != MAP) {
        // A map that was seeded from the shared name is replaced here by a fresh one under MAP
        // with the kind's own prefix, so the shared entries are not overwritten.
        ElementMap = std::make_unique<TLexElementMapColl>(MAP);
        ElementMap->PFX = OwnElementPrefix();
    }
    ElementMap->FreeAll();
    for (std::size_t i = 0; i < settings.ElementMap.size(); ++i) {
        auto element = std::make_unique<TLexElPropNameObj>(
            TLexElementMapColl::ElementEntryName(ElementMap->PFX, static_cast<int>(i)));
        element->Map = settings.ElementMap[i];
        // Each new element entry is marked with UPD 2, the same value the entry and the map get
        // below when theirs is 0.
        element->UPD = 2;
        ElementMap->Insert(std::move(element));
    }
    // MAX is set so that a later ReadWithElements reads back exactly this many entries: six
    // elements give MAX 5.
    ElementMap->MAX = static_cast<std::int32_t>(settings.ElementMap.size()) - 1;
    // Written now; an entry that asks for updating keeps asking.
    if (UPD == 0)
        UPD = 2;
    if (ElementMap->UPD == 0)
        ElementMap->UPD = 2;
    WriteParamToINI();
}

void TPanoEditNameObject::WriteParamToINI() {
    TNameObject::WriteParamToINI();
    if (ElementMap && ElementMap->Name() == MAP)
        ElementMap->WriteParamToINI();
}

std::string TPanoEditNameObject::OwnMapName() const {
    // For the entry "ED_PRG" this gives "@ED_PRGMAP", cut to 32 characters.
    return CutShortString("@" + Name() + "MAP", kMapNameMax);
}

std::string TPanoEditNameObject::OwnElementPrefix() const {
    // The prefix is cut two characters short of the limit, leaving room for the two hex digits
    // that ElementEntryName appends.
    return CutShortString("@" + Name(), kParamPrefixMax - 2);
}

} // namespace panolcd
