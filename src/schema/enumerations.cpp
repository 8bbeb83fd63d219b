// The enumeration types: the texts the enumeration fields and controls show for a value.

#include "common/cp1250.h"
#include "framework/persistence/streamable.h"
#include "framework/records/enumtypes.h"
#include "schema/schemaparts.h"

#include <initializer_list>
#include <string>

namespace panolcd::schema {
namespace {

// Twenty-eight case layers. CaseLayers gives them items 0..27 through its transfer table, and
// Layers lists the same number of items after its three fixed ones.
constexpr int kCaseLayerCount = 28;
// A transfer table entry for values that stand for no item.
constexpr std::uint8_t kNoItem = 255;

// Item positions follow the order of the list. Each text is converted from UTF-8 to Windows-1250
// as it is added, so the Czech texts below are stored in Windows-1250. An empty list gives a type
// with no items, which CaseLayers then fills itself.
std::unique_ptr<TEnumTypeDefinition> Enumeration(const char* name,
                                                 std::initializer_list<const char*> utf8Texts) {
    auto type = Create<TEnumTypeDefinition>();
    type->TypeName = name;
    for (const char* text : utf8Texts)
        type->Strings->Add(Utf8ToCp1250(text));
    return type;
}

// Takes a zero-based index and shows it one-based: index 0 gives "Case 1" and index 27 gives "Case
// 28".
std::string CaseLayerName(int index) {
    return "Case " + std::to_string(index + 1);
}

// Layer values 3..30 name case layers 1..28; every other value names none.
std::unique_ptr<TEnumTypeDefinition> CaseLayers() {
    auto type = Enumeration("EnCaseLayers", {});
    auto transfer = Create<TEnumTransferObj>();
    // Every table entry starts as kNoItem, so any layer value the loop below does not set shows no
    // item.
    transfer->Table.fill(kNoItem);
    for (int i = 0; i < kCaseLayerCount; ++i) {
        type->Strings->Add(CaseLayerName(i));
        // With the first case layer at 3, value 3 maps to item 0 ("Case 1") and value 30 maps to
        // item 27 ("Case 28").
        transfer->Table[kFirstCaseLayer + i] = static_cast<std::uint8_t>(i);
    }
    // The table is complete before it is handed to the string list, which then owns it.
    type->Strings->Transfer = std::move(transfer);
    return type;
}

std::unique_ptr<TEnumTypeDefinition> Layers() {
    // The positions here are BMP 0, TXT 1, GR 2, Case 1..28 at 3..30 and Sel at 31. That puts each
    // case layer at the same number as its layer value, with no transfer table.
    auto type = Enumeration("EnLayer", {"BMP", "TXT", "GR"});
    for (int i = 0; i < kCaseLayerCount; ++i)
        type->Strings->Add(CaseLayerName(i));
    type->Strings->Add("Sel");
    return type;
}

} // namespace

// The types are inserted in this order. Their texts are converted by Enumeration, so the
// diacritics reach the controls in Windows-1250.
std::unique_ptr<TEnumTypesColl> BuildEnumTypes() {
    auto types = Create<TEnumTypesColl>();
    types->Insert(CaseLayers());
    types->Insert(
        Enumeration("EnTypReg", {"Bit", "Byte", "Word", "Integer", "LongInt", "Real", "String"}));
    // The first item is an empty text, so the named kinds take positions 1 to 19.
    types->Insert(Enumeration("EnObjKind",
                              {"",           "MultiSelFrame", "Point",   "Line",      "Rectangle",
                               "FilledRect", "Circle",        "Text",    "PrintLine", "Edit",
                               "EditP",      "Enum",          "CmdCase", "CmdOnKey",  "CmdWait",
                               "EditEnter",  "Graph",         "GraphXY", "Bar",       "CaseBMP"}));
    types->Insert(Layers());
    types->Insert(Enumeration("EnGraphType", {"Bodový", "Čárový", "Sloupcový"}));
    types->Insert(Enumeration("EnBarDirection", {"Nahoru", "Dolů", "Vlevo", "Vpravo"}));
    types->Insert(Enumeration("EnHorzAlign", {"Beze změny", "Levé okraje", "Středy", "Pravé okraje",
                                              "Rovnoměrně", "Na střed LCD"}));
    types->Insert(Enumeration("EnVertAlign", {"Beze změny", "Horní okraje", "Středy",
                                              "Dolní okraje", "Rovnoměrně", "Na střed LCD"}));
    types->Insert(Enumeration("EnCentre", {"Beze změny", "Na střed LCD"}));
    types->Insert(Enumeration("EnSizeMode", {"Beze změny", "Nejmenší", "Největší", "Zadaný"}));
    return types;
}

} // namespace panolcd::schema
