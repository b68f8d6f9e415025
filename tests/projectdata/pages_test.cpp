// Node and pipe text pages: fill, back to lines, size warnings.
#include "platform/text.h"
#include "projectdata_fixture.h"

namespace qor::test {
namespace {

using Pages = ProjectDataFixture;

// n pipe lines of exactly len characters each (CR LF not counted).
std::vector<std::string> pipeLinesOf(int n, int len) {
    // A line is a node pair, size and rest, padded with spaces to len characters. A len shorter
    // than that text would cut the line.
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        std::string l = "   " + std::to_string(10 * i) + " " + std::to_string(10 * i + 10) + " 25 3.000 E";
        l.resize(std::size_t(len), ' ');
        // A non-space last character keeps trimming from shortening the line, so each line takes
        // exactly len plus the two characters of CR LF in a page.
        l.back() = 'x';
        out.push_back(l);
    }
    return out;
}

TEST_F(Pages, LinesOfExactly60000CharactersFillOnePage) {
    // The page fills to exactly 60000 characters with no overflow, so only the first tab shows.
    project(pipeLinesOf(600, 98)); // 600 * (98 + 2) = 60000
    PageFill p = fillTextPages(s, true);
    EXPECT_EQ(p.pages[0].size(), 60000u);
    EXPECT_EQ(p.tabShown, (std::array<bool, 4>{true, false, false, false}));

    // One more line takes page 1 past 60000. That line stays on page 1, giving 60100, and an empty
    // second page with its tab is added.
    project(pipeLinesOf(601, 98));
    p = fillTextPages(s, true);
    EXPECT_EQ(p.pages[0].size(), 60100u) << "the page that passes 60000 keeps the line that took it past";
    EXPECT_EQ(p.pages[1], "");
    EXPECT_EQ(p.tabShown, (std::array<bool, 4>{true, true, false, false}));
}

// The end line is the one the file's reader ends at, "END" alone: a lone
// "end" in small letters is a line of the user's, shown for the check to
// name, never dropped in silence.
TEST_F(Pages, DeletedPlaceholdersAndALoneEndAreNotShownAtOpening) {
    // "Z!Z!" marks a deleted line, which is dropped. The small "z!z!" line is kept, "   END  " is
    // taken as the end line and left out at opening, and the small "end" and the comment stay.
    project({"   10   20 25 3.000 E", "Z!Z!   20   30 25 1.0 N", "z!z! kept", "   END  ", "   end  ", "'comment"});
    PageFill p = fillTextPages(s, true);
    EXPECT_EQ(p.pages[0], "   10   20 25 3.000 E\r\nz!z! kept\r\n   end  \r\n'comment\r\n");
    // A rebuild shows the lone end inside the pipe range (and the closing line).
    p = fillTextPages(s, false);
    EXPECT_EQ(p.pages[0], "   10   20 25 3.000 E\r\nz!z! kept\r\n   END  \r\n   end  \r\n'comment\r\nEND\r\n");
}

TEST_F(Pages, AProjectWithoutPipesHasOneEmptyPage) {
    // With LastProjectLine at 0 no body line is read: every page is empty and still the first tab
    // shows.
    s.IntVars[iv::LastProjectLine] = 0;
    const PageFill p = fillTextPages(s, true);
    for (const auto& page : p.pages) EXPECT_EQ(page, "");
    EXPECT_EQ(p.tabShown, (std::array<bool, 4>{true, false, false, false}));
}

TEST_F(Pages, LinesBeyondFourPagesStayOnTheFourthPage) {
    // 3000 lines of 100 characters make 300000, five pages' worth. Filling stops opening pages at
    // the fourth, which takes the rest, and tooBig is set.
    const auto lines = pipeLinesOf(3000, 98); // five pages' worth
    project(lines);
    const PageFill p = fillTextPages(s, true);
    EXPECT_EQ(p.tabShown, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_TRUE(p.tooBig);
    EXPECT_GT(p.pages[3].size(), 60000u);
    std::vector<std::string> trimmed;
    // pageLines trims each line it returns. With the trailing 'x' only the leading spaces go, so
    // the expected lines are trimmed to match.
    for (const auto& l : lines) trimmed.push_back(Trim(l));
    EXPECT_EQ(pageLines(p.pages), trimmed) << "every line comes back from the pages";
}

TEST_F(Pages, PagesBackToLines) {
    struct Case {
        std::array<std::string, 4> pages;
        std::vector<std::string> lines;
    } cases[] = {
        {{"  a  \r\nb\r\n", "", "", ""}, {"a", "b"}},
        {{"a\r\nlast without break", "", "", ""}, {"a", "last without break"}},
        {{"a\r\n\r\nb\r\n", "", "", ""}, {"a", "", "b"}},
        {{"a\nb\rc\r\n", "", "", ""}, {"a", "b", "c"}},
        {{"a\r\n END \r\nb\r\n", "", "", ""}, {"a", "b"}},
        {{"a\r\n End \r\nend of main\r\nEND300\r\nb\r\n", "", "", ""}, {"a", "End", "end of main", "END300", "b"}},
        {{"a\r\n   ", "", "", ""}, {"a"}},
        {{"a", "b\r\n", "", "c"}, {"a", "b", "c"}},
    };
    // Lines end at CR LF, a lone LF or a lone CR, and a last line without a break is kept. An
    // empty line is kept as "", and a line that trims to exactly "END" is dropped while "End",
    // "end of main" and "END300" stay. A trailing run of spaces after the last break gives no
    // line. A page that ends without a break still ends its line, so "a" and "b" stay apart.
    for (const Case& c : cases) EXPECT_EQ(pageLines(c.pages), c.lines) << c.pages[0];
}

TEST_F(Pages, SizeWarnings) {
    // Each check clears the host's messages first and returns the first message's title, or ""
    // when nothing was shown.
    auto check = [&](PageTrigger t, std::array<int, 4> lengths) {
        ui.host.clear();
        pageSizeCheck(s, t, lengths);
        return ui.host.messages.empty() ? std::string() : ui.host.messages[0].title;
    };
    const std::string A = "You are getting near the limit of input data!";
    const std::string B = "You are getting near the limit for this text box!";
    const std::string C = "You are getting near the limit for this program!";

    ui.host.allowUnscripted = true;
    // Page 1 warns only past 63000 characters, and with 63001 a page 2 holding 4 characters keeps
    // it quiet where an empty one does not.
    EXPECT_EQ(check(PageTrigger::Page1, {63000, 0, 0, 0}), "");
    EXPECT_EQ(check(PageTrigger::Page1, {63001, 4, 0, 0}), "") << "a next page of exactly 4 characters";
    EXPECT_EQ(check(PageTrigger::Page1, {63001, 0, 0, 0}), A);
    EXPECT_EQ(ui.host.messages[0].text,
              "You now have typed in 63001 characters - please click on 'Apply changes now' to save this data and "
              "draw out your scheme at the next convenient moment. When you return to this option, there will be 2 "
              "TABS shown so you can continue to enter the rest of your nodes/pipes on the second page N/P2.");
    // Once a warning is given PageLimitWarned silences the next ones, which is why the test resets
    // it to 0 before each new trigger.
    EXPECT_EQ(check(PageTrigger::Page1, {63002, 0, 0, 0}), "") << "once per opening";

    s.IntVars[iv::PageLimitWarned] = 0;
    // The page 2 trigger warns for page 2 past 63000 with message B, even with 5 characters
    // already on page 3.
    EXPECT_EQ(check(PageTrigger::Page2, {10, 63001, 5, 0}), B);
    EXPECT_EQ(ui.host.messages[0].text,
              "Please click on 'Apply changes now' at the next convenient moment. When you return to this option, "
              "you can continue to enter the rest of your data in the text box on the third tab N/P3.");

    s.IntVars[iv::PageLimitWarned] = 0;
    // The page 3 trigger measures page 2, which is 0 here, so 70000 characters on page 3 give no
    // warning.
    EXPECT_EQ(check(PageTrigger::Page3, {0, 0, 70000, 0}), "") << "page 3's check tests page 2";
    // The tab strip warns with message A when page 4 is past 63000, yet the count in its text is
    // page 1's 123.
    EXPECT_EQ(check(PageTrigger::TabStrip, {123, 0, 0, 63001}), A);
    EXPECT_NE(ui.host.messages[0].text.find("typed in 123 characters"), std::string::npos);

    // The page 4 trigger warns with message C at 63001, and its second check at 63002 is silent.
    EXPECT_EQ(check(PageTrigger::Page4, {0, 0, 0, 63001}), C);
    EXPECT_EQ(check(PageTrigger::Page4, {0, 0, 0, 63002}), "");
    // The nine calls of check each add one edit, whether or not they warned.
    EXPECT_EQ(s.IntVars[iv::ProjectDataEdits], 9) << "every change counts as an edit";
}

} // namespace
} // namespace qor::test
