/*
 * Record-element initiators: each kind holds a default value for one record field. It stores that
 * value with its name on an object stream, writes it into a record's raw little-endian bytes
 * through AssignValue, and reads or writes it as a lexical token through ImportValue and
 * ExportValue. Each derived SaveToStream and LoadFromStream handles the base's name first and then
 * its own fields, in one order on both sides. ImportValue keeps the previous Value when the reader
 * reports an error, and only the database-pointer kind can return true, meaning an instance was
 * named and must later be resolved with FindNestedDB. RegisterInitiatorClasses makes the classes
 * known to the class registry.
 */
#include "framework/records/initiator.h"

#include "framework/environment/trace.h"

#include "common/format.h"
#include "common/littleendian.h"
#include "common/shortstring.h"
#include "framework/environment/restext.h"
#include "framework/exchange/datetimetoken.h"
#include "framework/exchange/lexreader.h"
#include "framework/exchange/lexwriter.h"
#include "framework/persistence/classregistry.h"
#include "framework/persistence/objstream.h"
#include "framework/records/datetime.h"
#include "framework/records/fieldtext.h"
#include "framework/records/initiatorcoll.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace panolcd {
namespace {

constexpr int kTextOutOfLimits = 135;
// Longest real token RealToken returns; longer text is cut.
constexpr std::size_t kRealTokenMax = 40;
// Scales 1 to 3 mean a decimal fixed-point value; any other scale means a plain integer.
constexpr int kMaxScale = 3;

bool IsScaled(std::uint8_t scale) {
    return scale >= 1 && scale <= kMaxScale;
}

// Scale 0 gives 1, so an unscaled value is not changed.
double PowerOfTen(int scale) {
    double power = 1;
    for (int i = 0; i < scale; ++i)
        power *= 10;
    return power;
}

// The real token times 10^scale, rounded, beyond [min;max] taken as the nearer end. Nullopt when
// the reader failed.
template <class T> std::optional<T> ReadScaled(TLexicalElemReader& reader, int scale) {
    // For example, with scale 3 and an int16 target, 40.0 becomes 40000, which is not below 32767,
    // so 32767 is returned.
    const double real = reader.ReadReal();
    if (reader.IsError())
        return std::nullopt;
    const double scaled = PascalRound(real * PowerOfTen(scale));
    if (scaled >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (scaled <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    return static_cast<T>(scaled);
}

// A date-time text is written only when it reads back as the same value; the reader takes a
// plain hexadecimal number in its place.
std::string DWordToken(std::uint32_t value, std::uint8_t kind) {
    // Only the Dos and Zet kinds have a date-time form; any other kind is written as eight-digit
    // hexadecimal.
    std::string text;
    if (kind == TDWordElIniciatorObj::kKindDos)
        text = DosDateTimeText(value);
    else if (kind == TDWordElIniciatorObj::kKindZet)
        text = ZetTimeText(value);
    else
        return DollarHex(value, 8);
    const DateTimeToken back = ReadDateTimeToken(text, 0, kind, TokenSettings{});
    // The whole text must be consumed and must give back the same bits; otherwise hexadecimal is
    // used.
    if (back.end != text.size() || back.value != value)
        return DollarHex(value, 8);
    return text;
}

std::string ReplaceChar(std::string text, char from, char to) {
    // Skipping when both characters are equal avoids a pass that could change nothing.
    if (from != to)
        std::replace(text.begin(), text.end(), from, to);
    return text;
}

} // namespace

// For example, 1.5 prints as "1.50000000000000E+00"; the exponent is padded to four digits, giving
// "1.50000000000000E+0000". NaN and infinities get word tokens instead.
std::string RealToken(double value) {
    if (std::isnan(value))
        return "Nan";
    if (std::isinf(value))
        return value < 0 ? "-Inf" : "+Inf";
    std::string text = PrintfC("%.14E", value);
    // C gives at least two exponent digits; the token has four.
    const std::size_t e = text.find('E');
    std::string exponent = text.substr(e + 2);
    // An exponent already four digits or longer is not padded.
    exponent.insert(0, exponent.size() < 4 ? 4 - exponent.size() : 0, '0');
    text = text.substr(0, e + 2) + exponent;
    return text.substr(0, kRealTokenMax);
}

// For example, 1234 with scale 2 becomes 12.34 printed with two decimals, "12.34".
std::string ScaledToken(std::int64_t value, int scale) {
    return FixedText(static_cast<double>(value) / PowerOfTen(scale), scale);
}

// ---- TRecElIniciatorObj

void TRecElIniciatorObj::SetIniName(std::string_view name) {
    // The name ends at the first NUL and is then cut to kNameMax characters.
    name = name.substr(0, name.find('\0'));
    iniName_ = std::string(name.substr(0, kNameMax));
}

void TRecElIniciatorObj::SaveToStream(TrbObjStream& stream) const {
    stream.WriteStr(iniName_);
}

void TRecElIniciatorObj::LoadFromStream(TrbObjStream& stream) {
    SetIniName(stream.ReadStr());
}

// ---- TByteElIniciatorObj

void TByteElIniciatorObj::SaveToStream(TrbObjStream& stream) const {
    TRecElIniciatorObj::SaveToStream(stream);
    stream.WriteNum(Value);
}

void TByteElIniciatorObj::LoadFromStream(TrbObjStream& stream) {
    TRecElIniciatorObj::LoadFromStream(stream);
    Value = stream.ReadNum<std::uint8_t>();
}

// The caller's buffer must hold the field's width at the offset given; no size is checked.
void TByteElIniciatorObj::AssignValue(std::uint8_t* data) const {
    data[0] = Value;
}

bool TByteElIniciatorObj::ImportValue(TLexicalElemReader& reader) {
    // On a read error Value stays as it was; the error stays in the reader for the caller to see.
    const std::uint8_t value = reader.ReadByte();
    if (!reader.IsError())
        Value = value;
    return false;
}

void TByteElIniciatorObj::ExportValue(const std::uint8_t* data, TLexicalElemWriter& writer) {
    // Export reads the record's bytes, not Value, so it writes what the record holds.
    writer.Append(DollarHex(data[0], 2));
}

// ---- TWordElIniciatorObj

void TWordElIniciatorObj::SaveToStream(TrbObjStream& stream) const {
    TRecElIniciatorObj::SaveToStream(stream);
    stream.WriteNum(Value);
}

void TWordElIniciatorObj::LoadFromStream(TrbObjStream& stream) {
    TRecElIniciatorObj::LoadFromStream(stream);
    Value = stream.ReadNum<std::uint16_t>();
}

void TWordElIniciatorObj::AssignValue(std::uint8_t* data) const {
    WriteLE(data, Value);
}

bool TWordElIniciatorObj::ImportValue(TLexicalElemReader& reader) {
    const std::uint16_t value = reader.ReadWord();
    if (!reader.IsError())
        Value = value;
    return false;
}

void TWordElIniciatorObj::ExportValue(const std::uint8_t* data, TLexicalElemWriter& writer) {
    writer.Append(DollarHex(ReadLE<std::uint16_t>(data), 4));
}

// ---- TIntegerElIniciatorObj

void TIntegerElIniciatorObj::SaveToStream(TrbObjStream& stream) const {
    TRecElIniciatorObj::SaveToStream(stream);
    stream.WriteNum(Value);
}

void TIntegerElIniciatorObj::LoadFromStream(TrbObjStream& stream) {
    TRecElIniciatorObj::LoadFromStream(stream);
    Value = stream.ReadNum<std::int32_t>();
}

void TIntegerElIniciatorObj::AssignValue(std::uint8_t* data) const {
    WriteLE(data, Value);
}

// The long-integer token refuses $80000000 (its range is symmetric); the unsigned 32-bit token
// takes every pattern this initiator writes.
bool TIntegerElIniciatorObj::ImportValue(TLexicalElemReader& reader) {
    // Kind 0 reads a plain unsigned 32-bit token, whose bits are taken as signed, so $FFFFFFFF
    // becomes -1.
    const std::uint32_t bits = reader.ReadDateTime(0);
    if (!reader.IsError())
        Value = static_cast<std::int32_t>(bits);
    return false;
}

void TIntegerElIniciatorObj::ExportValue(const std::uint8_t* data, TLexicalElemWriter& writer) {
    writer.Append(DollarHex(ReadLE<std::uint32_t>(data), 8));
}

// ---- TDWordElIniciatorObj

void TDWordElIniciatorObj::SaveToStream(TrbObjStream& stream) const {
    TRecElIniciatorObj::SaveToStream(stream);
    stream.WriteNum(Value);
    // Kind is written after Value; LoadFromStream reads them in the same order.
    stream.WriteNum(Kind);
}

void TDWordElIniciatorObj::LoadFromStream(TrbObjStream& stream) {
    TRecElIniciatorObj::LoadFromStream(stream);
    Value = stream.ReadNum<std::uint32_t>();
    Kind = stream.ReadNum<std::uint8_t>();
}

void TDWordElIniciatorObj::AssignValue(std::uint8_t* data) const {
    WriteLE(data, Value);
}

bool TDWordElIniciatorObj::ImportValue(TLexicalElemReader& reader) {
    // Kind selects which date-time forms the reader accepts alongside hexadecimal.
    const std::uint32_t value = reader.ReadDateTime(Kind);
    if (!reader.IsError())
        Value = value;
    return false;
}

void TDWordElIniciatorObj::ExportValue(const std::uint8_t* data, TLexicalElemWriter& writer) {
    writer.Append(DWordToken(ReadLE<std::uint32_t>(data), Kind));
}

// ---- TRealpElIniciatorObj

void TRealpElIniciatorObj::SaveToStream(TrbObjStream& stream) const {
    TRecElIniciatorObj::SaveToStream(stream);
    stream.WriteNum(Value);
}

void TRealpElIniciatorObj::LoadFromStream(TrbObjStream& stream) {
    TRecElIniciatorObj::LoadFromStream(stream);
    Value = stream.ReadNum<double>();
}

void TRealpElIniciatorObj::AssignValue(std::uint8_t* data) const {
    WriteLE(data, Value);
}

bool TRealpElIniciatorObj::ImportValue(TLexicalElemReader& reader) {
    const double value = reader.ReadReal();
    if (!reader.IsError())
        Value = value;
    return false;
}

void TRealpElIniciatorObj::ExportValue(const std::uint8_t* data, TLexicalElemWriter& writer) {
    writer.Append(RealToken(ReadLE<double>(data)));
}

// ---- TPStrElIniciatorObj

void TPStrElIniciatorObj::SaveToStream(TrbObjStream& stream) const {
    TRecElIniciatorObj::SaveToStream(stream);
    // Fields go StoredSize, Value, RecordChar, FileChar; LoadFromStream must read them in this
    // order.
    stream.WriteNum(StoredSize);
    stream.WritePChar(Value);
    stream.WriteNum(static_cast<std::uint8_t>(RecordChar));
    stream.WriteNum(static_cast<std::uint8_t>(FileChar));
}

void TPStrElIniciatorObj::LoadFromStream(TrbObjStream& stream) {
    TRecElIniciatorObj::LoadFromStream(stream);
    StoredSize = stream.ReadNum<std::uint8_t>();
    Value = stream.ReadPChar();
    RecordChar = static_cast<char>(stream.ReadNum<std::uint8_t>());
    FileChar = static_cast<char>(stream.ReadNum<std::uint8_t>());
}

void TPStrElIniciatorObj::AssignValue(std::uint8_t* data) const {
    // StoredSize minus one is the text capacity; sizes 0 and 1 leave none, so the record's bytes
    // are left untouched.
    if (StoredSize <= 1)
        return;
    StoreShortString(data, StoredSize - 1u, Value);
}

bool TPStrElIniciatorObj::ImportValue(TLexicalElemReader& reader) {
    const std::span<const TLexicalElemReader::QuotedPart> parts = reader.ReadStringParts();
    if (reader.IsError())
        return false;
    // Value keeps its room from the record before.
    Value.clear();
    for (const TLexicalElemReader::QuotedPart& part : parts) {
        const std::size_t from = Value.size();
        Value += part.text;
        // Only apostrophe parts map FileChar back to RecordChar; double-quoted parts are kept as
        // written. For example, with RecordChar "|" and FileChar "~", the part 'a~b' becomes
        // "a|b".
        if (part.quote == '\'' && FileChar != RecordChar)
            std::replace(Value.begin() + static_cast<std::ptrdiff_t>(from), Value.end(), FileChar,
                         RecordChar);
    }
    return false;
}

void TPStrElIniciatorObj::ExportValue(const std::uint8_t* data, TLexicalElemWriter& writer) {
    // A field of size 0 exports as an empty text.
    const std::string_view text =
        StoredSize == 0 ? std::string_view() : ShortStringView(data, StoredSize - 1u);
    // Most texts need neither a replaced character nor a second kind of quote.
    const char special[] = {'\'', RecordChar, FileChar};
    if (text.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
        // token_ is a reused buffer, so the common case builds its token without a new allocation.
        token_.assign(1, '\'').append(text).append(1, '\'');
        writer.Append(token_);
        return;
    }
    writer.Append(TextToken(std::string(text)));
}

// The result must read back through ImportValue as the same text.
std::string TPStrElIniciatorObj::TextToken(const std::string& text) const {
    const bool replacing = RecordChar != FileChar;
    const std::string replaced =
        replacing ? ReplaceChar(text, RecordChar, FileChar) : std::string();
    const std::string& plain = replacing ? replaced : text;
    // A single apostrophe token works only when the replaced text has no apostrophe and, when
    // replacing, the text holds no FileChar of its own, which would otherwise read back as
    // RecordChar.
    const bool readsBack = plain.find('\'') == std::string::npos &&
                           (!replacing || text.find(FileChar) == std::string::npos);
    if (readsBack) {
        std::string token;
        token.reserve(plain.size() + 2);
        token.append(1, '\'').append(plain).append(1, '\'');
        return token;
    }
    // Double-quoted parts are taken as they stand; a double quote goes into an apostrophe part.
    // The reader joins adjacent parts.
    std::string token;
    char open = 0;
    // For example, ab"c becomes "ab"'"'"c": each double quote sits in its own apostrophe part and
    // the other characters sit in double-quoted parts, which import takes without translation.
    for (const char c : text) {
        const char quote = c == '"' ? '\'' : '"';
        if (quote != open) {
            if (open != 0)
                token += open;
            token += quote;
            open = quote;
        }
        // An apostrophe part is translated on import, so RecordChar written there is turned into
        // FileChar here.
        token += quote == '\'' && replacing && c == RecordChar ? FileChar : c;
    }
    // The text is not empty on this path, so a part is always open and is closed here.
    token += open;
    return token;
}

// ---- TDBPtrElIniciatorObj

void TDBPtrElIniciatorObj::SaveToStream(TrbObjStream& stream) const {
    TRecElIniciatorObj::SaveToStream(stream);
    stream.WriteNum(Value);
}

void TDBPtrElIniciatorObj::LoadFromStream(TrbObjStream& stream) {
    TRecElIniciatorObj::LoadFromStream(stream);
    Value = stream.ReadNum<std::int16_t>();
}

void TDBPtrElIniciatorObj::AssignValue(std::uint8_t* data) const {
    WriteLE(data, Value);
}

bool TDBPtrElIniciatorObj::ImportValue(TLexicalElemReader& reader) {
    const auto instance = static_cast<std::int16_t>(reader.ReadWord());
    if (reader.IsError())
        return false;
    Value = instance;
    // True tells the caller that an instance was named and must be resolved through FindNestedDB.
    return Value != kNoInstance;
}

void TDBPtrElIniciatorObj::ExportValue(const std::uint8_t* data, TLexicalElemWriter& writer) {
    // Export also overwrites Value with the record's instance.
    Value = ReadLE<std::int16_t>(data);
    writer.Append(DollarHex(static_cast<std::uint16_t>(Value), 4));
}

void TDBPtrElIniciatorObj::SetNestedDB(std::unique_ptr<TrbStreamable> database,
                                       std::int16_t instance) {
    // Keeps the database read with the record until HandNestedDB passes it on.
    nestedDB_ = std::move(database);
    Value = instance;
}

void TDBPtrElIniciatorObj::HandNestedDB(NestedDatabaseHost& record) {
    // The move empties nestedDB_, so the database is handed over at most once.
    if (nestedDB_)
        record.AdoptNestedDB(std::move(nestedDB_));
}

// The stored instance is used up: Value is reset before the lookup, so a second call returns
// nullptr, and so does a null collection.
TrbStreamable* TDBPtrElIniciatorObj::FindNestedDB(const NestedDatabaseHost* collection) {
    if (Value == kNoInstance)
        return nullptr;
    const std::int16_t instance = Value;
    Value = kNoInstance;
    return collection == nullptr ? nullptr : collection->FindByInstance(instance);
}

// ---- TSpecSmallIntElIniciatorObj

void TSpecSmallIntElIniciatorObj::SaveToStream(TrbObjStream& stream) const {
    TRecElIniciatorObj::SaveToStream(stream);
    stream.WriteNum(Value);
    stream.WriteNum(Scale);
}

void TSpecSmallIntElIniciatorObj::LoadFromStream(TrbObjStream& stream) {
    TRecElIniciatorObj::LoadFromStream(stream);
    Value = stream.ReadNum<std::int16_t>();
    Scale = stream.ReadNum<std::uint8_t>();
}

void TSpecSmallIntElIniciatorObj::AssignValue(std::uint8_t* data) const {
    WriteLE(data, Value);
}

// The long-integer token reads $FFFB as 65531; as this field is 16 bits wide, 32768..65535 is
// taken as its bit pattern. (The token's form is not known here, so a decimal 65531 is too.)
bool TSpecSmallIntElIniciatorObj::ImportValue(TLexicalElemReader& reader) {
    if (IsScaled(Scale)) {
        // Scaled fields read a real token and keep the rounded, clamped fixed-point value.
        if (const auto value = ReadScaled<std::int16_t>(reader, Scale))
            Value = *value;
        return false;
    }
    const std::int32_t value = reader.ReadLongInt();
    if (reader.IsError())
        return false;
    // For example, 65531 is accepted and stored as the bit pattern 0xFFFB, which is -5; 65536 or
    // -32769 raise a semantic error.
    if (value < -32768 || value > 65535) {
        reader.Error(kErrSemantic, ResText(kTextOutOfLimits) + "  <-32768;32767> ");
        return false;
    }
    Value = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    return false;
}

void TSpecSmallIntElIniciatorObj::ExportValue(const std::uint8_t* data,
                                              TLexicalElemWriter& writer) {
    const auto value = ReadLE<std::int16_t>(data);
    // Scaled values export as decimal text with Scale decimals; others export as four-digit
    // hexadecimal of the raw bits.
    writer.Append(IsScaled(Scale) ? ScaledToken(value, Scale)
                                  : DollarHex(static_cast<std::uint16_t>(value), 4));
}

// ---- TSpecLIntElIniciatorObj

void TSpecLIntElIniciatorObj::SaveToStream(TrbObjStream& stream) const {
    TRecElIniciatorObj::SaveToStream(stream);
    stream.WriteNum(Value);
    stream.WriteNum(Scale);
}

void TSpecLIntElIniciatorObj::LoadFromStream(TrbObjStream& stream) {
    TRecElIniciatorObj::LoadFromStream(stream);
    Value = stream.ReadNum<std::int32_t>();
    Scale = stream.ReadNum<std::uint8_t>();
}

void TSpecLIntElIniciatorObj::AssignValue(std::uint8_t* data) const {
    WriteLE(data, Value);
}

bool TSpecLIntElIniciatorObj::ImportValue(TLexicalElemReader& reader) {
    if (IsScaled(Scale)) {
        if (const auto value = ReadScaled<std::int32_t>(reader, Scale))
            Value = *value;
        return false;
    }
    // Unscaled values read the same unsigned 32-bit token as TIntegerElIniciatorObj, so every
    // written pattern reads back.
    const std::uint32_t bits = reader.ReadDateTime(0);
    if (!reader.IsError())
        Value = static_cast<std::int32_t>(bits);
    return false;
}

void TSpecLIntElIniciatorObj::ExportValue(const std::uint8_t* data, TLexicalElemWriter& writer) {
    const auto value = ReadLE<std::int32_t>(data);
    writer.Append(IsScaled(Scale) ? ScaledToken(value, Scale)
                                  : DollarHex(static_cast<std::uint32_t>(value), 8));
}

// Reached only by kinds without their own import: it reports an internal error naming the element
// and leaves the reader untouched.
bool TRecElIniciatorObj::ImportValue(TLexicalElemReader& /*reader*/) {
    ReportInternalError("# TRecElIniciatorObj.ImportValue " + iniName_);
    return false;
}

// Each class the object stream may need to create by name is registered here.
void RegisterInitiatorClasses() {
    RegisterClass<TRecElIniciatorObj>();
    RegisterClass<TByteElIniciatorObj>();
    RegisterClass<TWordElIniciatorObj>();
    RegisterClass<TIntegerElIniciatorObj>();
    RegisterClass<TDWordElIniciatorObj>();
    RegisterClass<TRealpElIniciatorObj>();
    RegisterClass<TPStrElIniciatorObj>();
    RegisterClass<TDBPtrElIniciatorObj>();
    RegisterClass<TSpecSmallIntElIniciatorObj>();
    RegisterClass<TSpecLIntElIniciatorObj>();
    RegisterClass<TRecIniciatorColl>();
}

} // namespace panolcd
