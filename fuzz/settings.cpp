// The settings file (INI) and the keyword language of its entries: any file reads; every value
// parses as each kind of entry or stops at an error, and what an entry writes back parses to the
// same entry; a key written changes no other key.

#include "support.h"

#include "app/appnameobject.h"
#include "common/text.h"
#include "editor/editorsettings.h"
#include "framework/environment/conversions.h"
#include "framework/environment/inifile.h"

using namespace panolcd;
using namespace panolcd::fuzz;

namespace {

// The section names of the file: "[name]" lines, as the reader finds them, and a few it asks
// for whether or not the file has them.
std::vector<std::string> SectionNames(std::string_view text) {
    std::vector<std::string> names{"SECTIONS", "PanoLCD", ""};
    std::size_t at = 0;
    while (at < text.size() && names.size() < 16) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        const std::size_t open = line.find('[');
        const std::size_t close = line.find(']');
        if (open != std::string_view::npos && close != std::string_view::npos && open < close)
            names.emplace_back(line.substr(open + 1, close - open - 1));
        at = end + 1;
    }
    return names;
}

// Parses the value as an entry of type T and checks that the text the entry builds parses to
// an entry that builds the same text.
template <class T> void RoundTrip(std::string_view value) {
    T first("");
    if (first.ParseParams(value))
        return;
    const std::string built = first.BuildParamText();
    T second("");
    if (second.ParseParams(built))
        Fail(std::string(first.ClassName()) + " writes what it cannot read: " + built);
    if (second.BuildParamText() != built)
        Fail(std::string(first.ClassName()) + " reads back another entry: " + built);
}

void Numbers(const std::string& value) {
    ParseIntText(value);
    ParseDWordText(value);
    ParseRealText(value);
    std::string text = value;
    std::int32_t i = 0;
    StrToIntLim(text, 40, i, 0, 1000, -1000);
    text = value;
    StrToLongIntLim(text, 40, i, kLimExcludeMin, 0x7FFFFFFF, -0x7FFFFFFF - 1);
    text = value;
    std::uint32_t u = 0;
    StrToDWordLim(text, 40, u, kLimExcludeMax, 0xFFFFFFFF, 0);
    text = value;
    double d = 0;
    StrToRealLim(text, 40, d, 0, 1e300, -1e300);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FreshContext();
    const std::string_view text = AsText(data, size);
    IniFile ini(ScratchFile("INPUT.INI", text));
    struct Entry {
        std::string section;
        std::string key;
        std::string value;
    };
    std::vector<Entry> entries;
    for (const std::string& section : SectionNames(text)) {
        for (const std::string& key : ini.Keys(section)) {
            const std::optional<std::string> value = ini.Find(section, key);
            if (!value)
                Fail("a listed key is not found: [" + section + "] " + key);
            if (entries.size() < 64)
                entries.push_back({section, key, *value});
        }
    }
    for (const Entry& entry : entries) {
        RoundTrip<TNameObject>(entry.value);
        RoundTrip<TAppNameObject>(entry.value);
        RoundTrip<TPanoEditNameObject>(entry.value);
        RoundTrip<TLexElPropNameObj>(entry.value);
        Numbers(entry.value);
    }
    if (entries.empty())
        return 0;
    // A write touches its own key only.
    const Entry& changed = entries.front();
    const std::string written = "W=1 {x} 'y\"\r\nz";
    if (ini.Write(changed.section, changed.key, written))
        return 0; // a name the file cannot hold
    if (ini.Read(changed.section, changed.key) != "W=1 {x} 'y\"  z")
        Fail("a written key reads back otherwise: " + changed.key);
    for (const Entry& entry : entries) {
        // Names match without regard to case, and a section may be listed under two spellings.
        if (SameTextAscii(entry.key, changed.key))
            continue;
        if (ini.Read(entry.section, entry.key) != entry.value)
            Fail("a write changed another key: [" + entry.section + "] " + entry.key);
    }
    return 0;
}
