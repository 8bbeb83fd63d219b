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

const fs::path kPages = PANOLCD_HELP_DIR;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<fs::path> Pages() {
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(kPages))
        if (entry.path().extension() == ".html")
            pages.push_back(entry.path());
    return pages;
}

// The anchors a page offers to links with a fragment.
std::set<std::string> Anchors(const std::string& html) {
    static const std::regex kId(R"re(\b(?:id|name)\s*=\s*"([^"]*)")re", std::regex::icase);
    std::set<std::string> ids;
    for (std::sregex_iterator at(html.begin(), html.end(), kId), end; at != end; ++at)
        ids.insert((*at)[1]);
    return ids;
}

TEST(HelpPages, EveryTopicTheProgramAsksForHasAPage) {
    EXPECT_TRUE(fs::is_regular_file(kPages / HelpPageName(help_topic::kContents)));
    EXPECT_TRUE(fs::is_regular_file(kPages / "keys.html"));
    for (const int topic : kHelpTopics)
        EXPECT_TRUE(fs::is_regular_file(kPages / HelpPageName(topic))) << "topic " << topic;
}

TEST(HelpPages, EveryLinkAndPictureResolves) {
    static const std::regex kTarget(R"re(\b(href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
    const std::vector<fs::path> pages = Pages();
    ASSERT_GT(pages.size(), kHelpTopics.size());
    for (const fs::path& page : pages) {
        const std::string html = Read(page);
        std::string cp1250;
        EXPECT_TRUE(TryUtf8ToCp1250(html, cp1250)) << page << ": not Windows-1250 text";
        EXPECT_FALSE(HtmlTitle(html).empty()) << page << ": no title";
        for (std::sregex_iterator at(html.begin(), html.end(), kTarget), end; at != end; ++at) {
            const std::string target = (*at)[2];
            if (target.starts_with("http://") || target.starts_with("https://") ||
                target.starts_with("mailto:"))
                continue;
            const std::size_t hash = target.find('#');
            const std::string file = target.substr(0, hash);
            const fs::path linked = file.empty() ? page : kPages / file;
            ASSERT_TRUE(fs::is_regular_file(linked)) << page << ": " << target;
            if (hash != std::string::npos) {
                EXPECT_TRUE(Anchors(Read(linked)).contains(target.substr(hash + 1)))
                    << page << ": " << target;
            }
        }
    }
}

TEST(HelpPages, PlainTextIsWhatAReaderSees) {
    const struct {
        std::string_view html;
        std::string_view text;
    } cases[] = {
        {"<p>Okno <b>obrazovky</b></p>", "Okno obrazovky"},
        {"a&nbsp;&lt;b&gt; &amp; &#268;&#x10D;", "a <b> & Čč"},
        {"<style>p { color: red }</style><STYLE>x</STYLE>text", "text"},
        {"  řádky\r\n\t a  mezery ", "řádky a mezery"},
        {"a & b &unknownlongentityname; <unclosed", "a & b &unknownlongentityname;"},
        {"<title>Hledání</title>", "Hledání"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlPlainText(c.html), c.text) << c.html;
    EXPECT_EQ(HtmlTitle("<html><TITLE>Okno <i>PRG</i></TITLE>"), "Okno PRG");
    EXPECT_EQ(HtmlTitle("<title>bez konce"), "");
}

class HelpSearch : public testing::ContextTest {};

TEST_F(HelpSearch, FindsThePagesHoldingEveryWordRegardlessOfCase) {
    const fs::path dir = TempDir() / "help";
    fs::create_directories(dir);
    const auto write = [&](const char* name, const char* html) {
        std::ofstream(dir / name, std::ios::binary) << html;
    };
    write("a.html", "<title>Editor</title><p>Řádek s chybou, klávesa F8</p>");
    write("b.html", "<title>Okno</title><p>ŘÁDEK <b>obrazovky</b></p>");
    write("c.html", "<title>Styl</title><style>chybou</style><p>nic</p>");
    write("d.txt", "řádek chybou");
    const std::string where = FromFsPath(dir);
    const struct {
        std::string_view words;
        std::vector<std::string> titles;
    } cases[] = {
        {"řádek", {"Editor", "Okno"}}, {"Řádek CHYBOU", {"Editor"}},
        {"  obrazovky\t", {"Okno"}},   {"chybou", {"Editor"}}, // not in a style sheet
        {"řádek nikde", {}},           {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> titles;
        for (const HelpSearchHit& hit : SearchHelpPages(where, c.words))
            titles.push_back(hit.title);
        EXPECT_EQ(titles, c.titles) << c.words;
    }
    EXPECT_EQ(SearchHelpPages(where, "b").front().file, FromFsPath(dir / "a.html"));
    EXPECT_TRUE(SearchHelpPages(FromFsPath(TempDir() / "none"), "řádek").empty());
}

} // namespace
} // namespace panolcd
