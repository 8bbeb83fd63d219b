// The help's pages as shipped: a page for every topic the program asks for, every link and
// picture there, texts that Windows-1250 can hold; and the page text and search the viewer uses.

#include "framework/environment/help.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "support/test_context.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

namespace panolcd {
namespace {

namespace fs = std::filesystem;

// The page folder is fixed at build time by PANOLCD_HELP_DIR.
const fs::path kPages = PANOLCD_HELP_DIR;

std::string Read(const fs::path& file) {
    // Binary mode keeps the bytes as stored, so the Windows-1250 check sees the page unchanged.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> Pages() {
    std::vector<fs::path> pages;
    // Only the folder's own files with exactly ".html" count, because directory_iterator does not
    // enter subfolders.
    for (const auto& entry : fs::directory_iterator(kPages))
        if (entry.path().extension() == ".html")
            pages.push_back(entry.path());
    return pages;
}

// The anchors a page offers to links with a fragment.
std::set<std::string> Anchors(const std::string& html) {
    // Only double-quoted id and name values are collected, matched in any letter case.
    static const std::regex kId(R"re(\b(?:id|name)\s*=\s*"([^"]*)")re", std::regex::icase);
    std::set<std::string> ids;
    for (std::sregex_iterator at(html.begin(), html.end(), kId), end; at != end; ++at)
        ids.insert((*at)[1]);
    return ids;
}

TEST(HelpPages, EveryTopicTheProgramAsksForHasAPage) {
    EXPECT_TRUE(fs::is_regular_file(kPages / HelpPageName(help_topic::kContents)));
    EXPECT_TRUE(fs::is_regular_file(kPages / "keys.html"));
    // Each topic the program asks for must map through HelpPageName to an existing file.
    for (const int topic : kHelpTopics)
        EXPECT_TRUE(fs::is_regular_file(kPages / HelpPageName(topic))) << "topic " << topic;
}

TEST(HelpPages, EveryLinkAndPictureResolves) {
    static const std::regex kTarget(R"re(\b(href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
    const std::vector<fs::path> pages = Pages();
    // Requiring more pages than topics makes a wrong or empty folder fail here, rather than pass
    // with nothing checked.
    ASSERT_GT(pages.size(), kHelpTopics.size());
    for (const fs::path& page : pages) {
        const std::string html = Read(page);
        std::string cp1250;
        EXPECT_TRUE(TryUtf8ToCp1250(html, cp1250)) << page << ": not Windows-1250 text";
        EXPECT_FALSE(HtmlTitle(html).empty()) << page << ": no title";
        for (std::sregex_iterator at(html.begin(), html.end(), kTarget), end; at != end; ++at) {
            const std::string target = (*at)[2];
            // External links are not checked.
            if (target.starts_with("http://") || target.starts_with("https://") ||
                target.starts_with("mailto:"))
                continue;
            const std::size_t hash = target.find('#');
            const std::string file = target.substr(0, hash);
            // A target that is only "#anchor" points into the page itself.
            const fs::path linked = file.empty() ? page : kPages / file;
            // ASSERT ends the test at the first missing file, so the anchor check never reads a
            // page that is not there.
            ASSERT_TRUE(fs::is_regular_file(linked)) << page << ": " << target;
            if (hash != std::string::npos) {
                // The part after '#' must be an id or name on the linked page.
                EXPECT_TRUE(Anchors(Read(linked)).contains(target.substr(hash + 1)))
                    << page << ": " << target;
            }
        }
    }
}

class HelpSearch : public testing::ContextTest {};

// The page text drops tags, style sheets and entities; the words match in any case, all of them.
TEST_F(HelpSearch, FindsThePagesHoldingEveryWordAsAReaderSeesThem) {
    // Tags go and "&nbsp;" becomes a blank. "&lt;", "&gt;", "&amp;" and numeric references are
    // decoded, and the line break with the blank after it shrinks to one space. An over-long name
    // stays as written, and the unclosed "<x" vanishes together with the blank before it.
    EXPECT_EQ(HtmlPlainText("<p>a&nbsp;&lt;b&gt;\r\n &amp; &#268;&#x10D; &toolongforanentity; <x"),
              "a <b> & Čč &toolongforanentity;");
    // Tags inside the title are dropped but their text is kept; an unclosed title gives nothing.
    EXPECT_EQ(HtmlTitle("<TITLE>Okno <i>PRG</i></TITLE>"), "Okno PRG");
    EXPECT_EQ(HtmlTitle("<title>bez konce"), "");
    const fs::path dir = TempDir() / "help";
    fs::create_directories(dir);
    std::ofstream(dir / "a.html") << "<title>A</title><p>Řádek s chybou</p>";
    std::ofstream(dir / "b.html") << "<title>B</title><p>ŘÁDEK <b>obrazovky</b></p>";
    // c.html holds "chybou" only in a style sheet and d.txt is not a page, so neither is ever a
    // hit.
    std::ofstream(dir / "c.html") << "<style>chybou</style><p>nic</p>";
    std::ofstream(dir / "d.txt") << "řádek chybou";
    const struct {
        std::string_view words;
        std::vector<std::string> titles;
    } cases[] = {
        {"řádek", {"A", "B"}}, {"Řádek CHYBOU", {"A"}}, {" obrazovky\t", {"B"}},
        {"chybou", {"A"}},     {"řádek nikde", {}},     {"", {}},
    };
    // Words match regardless of case, accented capitals included, and blanks or tabs around them
    // are ignored. Every word must be on the page, and an empty query finds nothing.
    for (const auto& c : cases) {
        std::vector<std::string> titles;
        for (const HelpSearchHit& hit : SearchHelpPages(FromFsPath(dir), c.words))
            titles.push_back(hit.title);
        EXPECT_EQ(titles, c.titles) << c.words;
    }
    // A folder that does not exist gives no hits rather than an error.
    EXPECT_TRUE(SearchHelpPages(FromFsPath(TempDir() / "none"), "a").empty());
}

} // namespace
} // namespace panolcd
