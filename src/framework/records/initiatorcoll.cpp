/*
 * Builds new records and carries them to and from database text and CSV through a record type's
 * initiators. Import takes two steps: ImportHeaderListOK maps each column name of the header list
 * to an initiator through DefineHeaderEl, and ImportHeaderValuesOK then reads each record's values
 * in those columns, skipping the values of unmapped ones. CSV import instead walks the initiators
 * in item order. Record bytes are laid out by running offsets in Iniciators() order, the same for
 * AssignRecValues, GetIniciatorRecSize and ExportRecordValue. IniciatorCopies keeps collection
 * copies, found by the address of the collection they copy, for reuse.
 */
#include "framework/records/initiatorcoll.h"

#include "common/text.h"
#include "framework/exchange/lexreader.h"
#include "framework/exchange/lexwriter.h"

#include <algorithm>

namespace panolcd {

TRecElIniciatorObj* TRecIniciatorColl::Iniciator(int index) const {
    return iniciators_.At(*this, index);
}

const std::vector<TRecElIniciatorObj*>& TRecIniciatorColl::Iniciators() const {
    return iniciators_.Present(*this);
}

std::vector<TRecElIniciatorObj*>& TRecIniciatorColl::HeaderElColl() {
    if (!headerElColl_)
        headerElColl_ = std::make_unique<std::vector<TRecElIniciatorObj*>>();
    return *headerElColl_;
}

// The header list holds plain pointers to items, so it is dropped before any item goes; otherwise
// it could point at a freed initiator.
TrbCollection::Item TRecIniciatorColl::AtDelete(int index) {
    headerElColl_.reset();
    return TrbCollection::AtDelete(index);
}

std::vector<TrbCollection::Item> TRecIniciatorColl::DeleteAll() {
    headerElColl_.reset();
    return TrbCollection::DeleteAll();
}

// Offsets follow Iniciators(), which leaves out non-initiators: a byte, a word and an integer
// initiator write at 0, 1 and 3. The buffer needs room for GetIniciatorRecSize() bytes.
void TRecIniciatorColl::AssignRecValues(std::uint8_t* buffer) const {
    std::size_t offset = 0;
    for (const TRecElIniciatorObj* iniciator : Iniciators()) {
        iniciator->AssignValue(buffer + offset);
        offset += iniciator->GetElSize();
    }
}

std::uint16_t TRecIniciatorColl::GetIniciatorRecSize() const {
    std::uint16_t size = 0;
    for (const TRecElIniciatorObj* iniciator : Iniciators())
        size = static_cast<std::uint16_t>(size + iniciator->GetElSize());
    return size;
}

int TRecIniciatorColl::DefineHeaderEl(std::string_view name) {
    // IniName is kept cut to kNameMax (16), so a longer header name must be cut the same way to
    // match.
    name = name.substr(0, TRecElIniciatorObj::kNameMax);
    TRecElIniciatorObj* found = nullptr;
    for (int i = 0; i < Count() && found == nullptr; ++i) {
        auto* iniciator = Iniciator(i);
        if (iniciator != nullptr && SameTextAscii(iniciator->IniName(), name))
            found = iniciator;
    }
    auto& columns = HeaderElColl();
    // An unmatched name still takes a column, as nil, so the column indexes stay aligned with the
    // values read later.
    columns.push_back(found);
    return static_cast<int>(columns.size()) - 1;
}

bool TRecIniciatorColl::ImportHeaderListOK(TLexicalElemReader& reader) {
    // The mapping is cleared first; a list that fails partway leaves the columns read up to the
    // error.
    HeaderElColl().clear();
    if (reader.NextChar() != '[') {
        reader.Expected('[');
        return false;
    }
    while (!reader.IsError()) {
        const std::string name = reader.ReadString();
        if (reader.IsError())
            break;
        const char c = reader.NextChar();
        if (c == ';' || c == ']') {
            DefineHeaderEl(name);
            if (c == ']')
                break;
        } else if (c == '<') {
            reader.Expected(']');
        } else {
            reader.Expected(';');
        }
    }
    return !reader.IsError();
}

bool TRecIniciatorColl::HeaderNamesEveryColumn() {
    const std::vector<TRecElIniciatorObj*>& columns = HeaderElColl();
    // Membership is by pointer, so a header that names a column twice still counts it. A
    // collection with no initiators gives true.
    return std::ranges::all_of(Iniciators(), [&](const TRecElIniciatorObj* iniciator) {
        return std::ranges::find(columns, iniciator) != columns.end();
    });
}

void TRecIniciatorColl::CopyHeaderList(TRecIniciatorColl& other) {
    std::vector<TRecElIniciatorObj*>& columns = HeaderElColl();
    columns.clear();
    for (const TRecElIniciatorObj* column : other.HeaderElColl()) {
        TRecElIniciatorObj* mine = nullptr;
        // Columns are matched by item index: other's initiator found at index i maps to this
        // collection's item at i. A nil column, or an i holding no initiator here, gives nil.
        for (int i = 0; column != nullptr && i < other.Count() && mine == nullptr; ++i) {
            if (other.Iniciator(i) == column)
                mine = Iniciator(i);
        }
        columns.push_back(mine);
    }
}

bool TRecIniciatorColl::ImportColumn(TLexicalElemReader& reader, TRecElIniciatorObj* iniciator,
                                     bool& nested, char separator) {
    // nested is only ever set to true here, so each caller clears it before the first column. The
    // value must end with ';' or `separator`: in header values ')' closes the last column.
    char c = 0;
    if (iniciator != nullptr) {
        if (iniciator->ImportValue(reader))
            nested = true;
        if (reader.IsError())
            return false;
        c = reader.NextChar();
    } else {
        c = reader.SkipValue();
    }
    if (reader.IsError())
        return false;
    if (c != ';' && c != separator) {
        reader.Expected(';');
        return false;
    }
    return true;
}

bool TRecIniciatorColl::ImportHeaderValuesOK(TLexicalElemReader& reader, bool& nested) {
    nested = false;
    // The '(' may already be the current character; only when it is not is the next one read.
    if (reader.CurrentChar() != '(' && reader.NextChar() != '(') {
        reader.Expected('(');
        return false;
    }
    for (TRecElIniciatorObj* iniciator : HeaderElColl()) {
        if (!ImportColumn(reader, iniciator, nested, ')'))
            break;
    }
    return !reader.IsError();
}

bool TRecIniciatorColl::ImportRecordCSVValuesOK(TLexicalElemReader& reader, bool& nested,
                                                char csvSeparator) {
    nested = false;
    for (int i = 0; i < Count(); ++i) {
        auto* iniciator = Iniciator(i);
        // Nil items are passed over without consuming a value, unlike a nil header column, whose
        // value is skipped.
        if (iniciator != nullptr && !ImportColumn(reader, iniciator, nested, csvSeparator))
            break;
    }
    return !reader.IsError();
}

// A quoted name goes to the writer as one piece, so that a line break never falls inside the
// quotes (the reader would take it into the name).
void TRecIniciatorColl::ExportHeaderList(TLexicalElemWriter& writer) const {
    writer.AppendChar('[');
    bool first = true;
    for (int i = 0; i < Count(); ++i) {
        const auto* iniciator = Iniciator(i);
        if (iniciator == nullptr)
            continue;
        if (!first)
            writer.AppendChar(';');
        first = false;
        writer.Append("'" + iniciator->IniName() + "'");
    }
    writer.AppendChar(']');
}

void TRecIniciatorColl::ExportRecordValue(const std::uint8_t* data, TLexicalElemWriter& writer) {
    writer.AppendChar('(');
    std::size_t offset = 0;
    bool first = true;
    for (TRecElIniciatorObj* iniciator : Iniciators()) {
        if (!first)
            writer.AppendChar(';');
        first = false;
        iniciator->ExportValue(data + offset, writer);
        offset += iniciator->GetElSize();
    }
    writer.AppendChar(')');
}

// Pairs are tried in order of the earlier index: names A, b, B report index 1 and "b".
bool TRecIniciatorColl::TestUniqueHeaderNames(int& index, std::string& name,
                                              std::size_t capacity) const {
    for (int i = 0; i < Count(); ++i) {
        const auto* earlier = Iniciator(i);
        if (earlier == nullptr)
            continue;
        for (int j = i + 1; j < Count(); ++j) {
            const auto* later = Iniciator(j);
            if (later != nullptr && SameTextAscii(earlier->IniName(), later->IniName())) {
                index = i;
                name = earlier->IniName().substr(0, capacity);
                return false;
            }
        }
    }
    index = -1;
    name.clear();
    return true;
}

void TRecIniciatorColl::GetInicCollCSVHeaderStr(std::string& text) const {
    for (int i = 0; i < Count(); ++i) {
        // Appends to `text` without clearing it, each name quoted and followed by ';':
        // "Name";"Size";.
        if (const auto* iniciator = Iniciator(i))
            text += "\"" + iniciator->IniName() + "\";";
    }
}

std::unique_ptr<TRecIniciatorColl> IniciatorCopies::Take(const TRecIniciatorColl& source,
                                                         bool* reused) {
    // The entry is erased when taken, so a kept copy is never handed out twice. Copies of the same
    // source may be kept several times; the first one kept is the first one taken.
    const auto kept = std::ranges::find(kept_, &source, [](const auto& k) { return k.first; });
    if (reused != nullptr)
        *reused = kept != kept_.end();
    if (kept == kept_.end())
        return CloneAs(source);
    std::unique_ptr<TRecIniciatorColl> copy = std::move(kept->second);
    kept_.erase(kept);
    return copy;
}

void IniciatorCopies::Keep(const TRecIniciatorColl* source,
                           std::unique_ptr<TRecIniciatorColl> copy) {
    if (source != nullptr && copy)
        kept_.emplace_back(source, std::move(copy));
}

} // namespace panolcd
