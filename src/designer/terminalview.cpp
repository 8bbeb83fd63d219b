/*
 * Builds what the terminal shows. It reads the case constructs and their variants from the
 * screen's records, turns them into layer masks, resolves command-line case choices and renders
 * the LCD bitmap, zoomed, as an image or into the preview window. The constructs from
 * CaseConstructs feed SwitchedCaseLayers and TerminalLayers. A choice parsed by ParseCaseChoice is
 * resolved by FindConstruct first, then by FindVariant on the construct it returned.
 */
#include "designer/terminalview.h"

#include "common/cp1250.h"
#include "designer/commandobjects.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/dbtypes.h"
#include "project/objectrecord.h"
#include "project/projectrecords.h"

#include <charconv>

namespace panolcd {
namespace {

constexpr std::uint32_t kBaseLayers = 0x7; // bitmap, texts, graphics

bool IsCaseLayer(int layer) {
    return layer >= kFirstCaseLayer && layer <= kLastCaseLayer;
}

// Only a whole decimal int counts: "", "12a" and out-of-range text give none, while "-3" gives −3.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::vector<CaseConstruct> CaseConstructs(const ScreenScene& scene) {
    return CaseConstructs(scene.Objects(), scene.HelpMode());
}

// Skips objects that are not case boxes, entries without a record and boxes on the other screen. A
// construct whose variants all lie outside the case layers is still kept, with an empty list.
std::vector<CaseConstruct> CaseConstructs(const std::vector<SceneObject>& objects, bool help) {
    std::vector<CaseConstruct> constructs;
    for (const SceneObject& entry : objects) {
        const auto* box = dynamic_cast<const TLCDCaseObj*>(entry.object.get());
        if (box == nullptr || entry.record == nullptr || box->OnHelpScreen() != help)
            continue;
        CaseConstruct construct{box->ControlVariable, {}};
        if (TDataBase* variants = entry.record->GetDBTidDataBase(kDBCaseVariants)) {
            for (int i = 0; i < variants->Count(); ++i) {
                TDBRecordObj* record = variants->Record(i);
                if (record == nullptr)
                    continue;
                const CaseVariantRecordView view(record->RecData);
                if (IsCaseLayer(view.CaseLayer()))
                    construct.variants.push_back({view.CaseConstSym(), view.CaseLayer()});
            }
        }
        constructs.push_back(std::move(construct));
    }
    return constructs;
}

// Variants on layers 3 and 5 give 0x28.
std::uint32_t SwitchedCaseLayers(const std::vector<CaseConstruct>& constructs) {
    std::uint32_t layers = 0;
    for (const CaseConstruct& construct : constructs)
        for (const CaseVariant& variant : construct.variants)
            layers |= std::uint32_t{1} << variant.layer;
    return layers;
}

// With variants on layers 4, 6 and 9, chosen holding 9 and shown holding 6, the result is 9; with
// neither, it is 4. Within one mask list order wins, and a construct without variants adds
// nothing.
std::uint32_t TerminalLayers(const std::vector<CaseConstruct>& constructs, std::uint32_t chosen,
                             std::uint32_t shown) {
    std::uint32_t layers = kBaseLayers;
    for (const CaseConstruct& construct : constructs) {
        if (construct.variants.empty())
            continue;
        const CaseVariant* pick = nullptr;
        for (const std::uint32_t wanted : {chosen, shown}) {
            for (const CaseVariant& variant : construct.variants) {
                if (pick == nullptr && (wanted & (std::uint32_t{1} << variant.layer)) != 0)
                    pick = &variant;
            }
        }
        layers |= std::uint32_t{1} << (pick != nullptr ? pick : &construct.variants.front())->layer;
    }
    return layers;
}

// Fails on a missing '=' or an empty side, so "5=" and "=x" fail, and "a=b=c" gives variant "b=c".
// A numeric layer outside the case layers fails after choice is filled; a variable name passes
// unchecked.
std::optional<std::string> ParseCaseChoice(std::string_view text, CaseChoice& choice) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == text.size())
        return "--case takes LAYER=VARIANT (a case layer 3..30 or a case variable, then a "
               "variant's constant or number): " +
               std::string(text);
    choice.construct = std::string(text.substr(0, equals));
    choice.variant = std::string(text.substr(equals + 1));
    if (const auto layer = Number(choice.construct); layer && !IsCaseLayer(*layer))
        return "--case " + std::string(text) + ": layer " + choice.construct +
               " is not a case layer (3..30)";
    return std::nullopt;
}

// A number matches any construct with a variant on that layer and never a variable's name; other
// text matches the variable, ignoring letter case. The first construct in list order wins.
int FindConstruct(const std::vector<CaseConstruct>& constructs, const CaseChoice& choice) {
    const auto layer = Number(choice.construct);
    for (std::size_t i = 0; i < constructs.size(); ++i) {
        if (!layer && SameTextCp1250(constructs[i].variable, choice.construct))
            return static_cast<int>(i);
        for (const CaseVariant& variant : constructs[i].variants) {
            if (layer && variant.layer == *layer)
                return static_cast<int>(i);
        }
    }
    return -1;
}

// A constant equal to the text wins over a position, so "2" means index 1 unless some constant is
// "2".
int FindVariant(const CaseConstruct& construct, const CaseChoice& choice) {
    const auto& variants = construct.variants;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        if (SameTextCp1250(variants[i].constant, choice.variant))
            return static_cast<int>(i);
    }
    const auto position = Number(choice.variant);
    if (position && *position >= 1 && static_cast<std::size_t>(*position) <= variants.size())
        return *position - 1;
    return -1;
}

// Each zoomed pixel reads the LCD pixel at x / zoom, so at zoom 3, columns 0 to 2 all read column
// 0. Ink is stored as one 0 or 1 byte per pixel, row by row.
BmpImage ZoomedImage(const BmpImage& lcd, int zoom) {
    BmpImage zoomed;
    zoomed.width = lcd.width * zoom;
    zoomed.height = lcd.height * zoom;
    zoomed.bitsPerPixel = 1;
    zoomed.ink.resize(static_cast<std::size_t>(zoomed.width) * zoomed.height);
    for (int y = 0; y < zoomed.height; ++y)
        for (int x = 0; x < zoomed.width; ++x)
            zoomed.ink[static_cast<std::size_t>(y) * zoomed.width + x] =
                lcd.Ink(x / zoom, y / zoom) ? 1 : 0;
    return zoomed;
}

void PaintTerminal(Raster& raster, const BmpImage& lcd, int zoom, Scroll scroll) {
    for (int y = 0; y < raster.Height(); ++y) {
        // Window pixels from the scroll position; the scroll is a multiple of the zoom, so the
        // blocks stay whole.
        const std::int64_t py = std::int64_t{y} + scroll.v;
        for (int x = 0; x < raster.Width(); ++x) {
            const std::int64_t px = std::int64_t{x} + scroll.h;
            // 64-bit arithmetic keeps large scrolls or LCD sizes from overflowing. A negative
            // position, such as the first 20 columns at horizontal scroll −20, shows the surface.
            const bool inside = px >= 0 && py >= 0 && px < std::int64_t{lcd.width} * zoom &&
                                py < std::int64_t{lcd.height} * zoom;
            raster.Set(x, y,
                       !inside ? kTerminalSurface
                       : lcd.Ink(static_cast<int>(px / zoom), static_cast<int>(py / zoom))
                           ? kTerminalInk
                           : kTerminalPaper);
        }
    }
}

} // namespace panolcd
