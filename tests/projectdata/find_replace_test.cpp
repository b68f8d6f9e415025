// F2, F3 and F4 on a text page.
#include "projectdata/find_replace.h"
#include "projectdata_fixture.h"

namespace qor::test {
namespace {

using FindReplace = ProjectDataFixture;

TEST_F(FindReplace, FindThenFindNextToTheEnd) {
    const std::string page = "  10 20 DD 1\n  20 30 DD 2\n";
    s.sd[sdv::SearchText] = "DD";
    auto sel = pageFind(s, page);
    ASSERT_TRUE(sel);
    // "DD" first starts at offset 8, and FindPosition then holds 9, the start plus one.
    EXPECT_EQ(sel->start, 8);
    EXPECT_EQ(sel->length, 2);
    EXPECT_EQ(s.FloatVars[fv::FindPosition], 9);

    sel = pageFindNext(s, page);
    ASSERT_TRUE(sel);
    // The second line begins at 13, so its "DD" is at 13 + 8 = 21.
    EXPECT_EQ(sel->start, 21);

    ui.host.replies = {MsgReply::OK};
    sel = pageFindNext(s, page);
    ASSERT_TRUE(sel);
    EXPECT_EQ(sel->start, 21) << "the last occurrence is selected again";
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "Find string was not in the rest of your data");
    EXPECT_EQ(ui.host.messages[0].title, "DD not found");
    EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::Information);
    // Running off the end resets FindPosition to 0, and that is why the next F3 does nothing.
    EXPECT_EQ(s.FloatVars[fv::FindPosition], 0);
    EXPECT_FALSE(pageFindNext(s, page)) << "further F3 presses do nothing until the next F2";
}

TEST_F(FindReplace, FindIsCaseSensitiveAndAnEmptySearchDoesNothing) {
    // With no search text, find leaves a preset position alone and returns nothing.
    s.FloatVars[fv::FindPosition] = 5;
    EXPECT_FALSE(pageFind(s, "DD"));
    EXPECT_EQ(s.FloatVars[fv::FindPosition], 5);
    EXPECT_FALSE(pageFindNext(s, "DD"));

    s.sd[sdv::SearchText] = "dd";
    ui.host.replies = {MsgReply::OK};
    auto sel = pageFind(s, "  10 20 DD\n");
    ASSERT_TRUE(sel);
    EXPECT_EQ(sel->start, 0);
    // A miss returns an empty selection at 0 and reports it; "dd" does not match "DD".
    EXPECT_EQ(sel->length, 0);
    EXPECT_EQ(ui.host.messages.at(0).text, "Find string was not in your data");
    EXPECT_EQ(ui.host.messages.at(0).title, "dd not found");
}

TEST_F(FindReplace, ReplaceChangesOnlyTheOccurrences) {
    s.sd[sdv::SearchText] = "DD";
    s.sd[sdv::ReplaceText] = "AE";
    s.FloatVars[fv::FindPosition] = 4;
    ui.host.replies = {MsgReply::OK};
    // A start and length of 0 mean no selection, so every occurrence on the page is replaced.
    auto out = pageReplace(s, "10 20 DD x\n20 30 DD y\n30 40 DD\n", 0, 0);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, "10 20 AE x\n20 30 AE y\n30 40 AE\n") << "the rest of the page keeps its letters";
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, " 3 changes made");
    EXPECT_EQ(ui.host.messages[0].title, "'DD' replaced by 'AE'");
    // The position resets to 0 after replacing, which is why F3 does nothing right after.
    EXPECT_EQ(s.FloatVars[fv::FindPosition], 0);
    EXPECT_FALSE(pageFindNext(s, *out)) << "F3 right after F4 does nothing";
}

TEST_F(FindReplace, ReplacementCases) {
    struct Case {
        const char* page;
        const char* search;
        const char* replace;
        int from, to;
        const char* result;
        int count;
    } cases[] = {
        {"D D D", "D", "DD", 0, 5, "DD DD DD", 3},           // the replacement holds the search text
        {"DDD", "D", "DD", 0, 3, "DDDDDD", 3},
        {"AAAA", "AA", "B", 0, 4, "BB", 2},                 // right after a replacement
        {"x 1\nx 2\nx", "x", "y", 0, 9, "y 1\ny 2\ny", 3},  // a match at the very end
        {"ab ab ab ab", "ab", "c", 3, 8, "ab c c ab", 2},   // only what begins inside the selection
        {"ab ab", "ab", "c", 1, 4, "ab c", 1},
        {"dd DD", "dd", "x", 0, 5, "x DD", 1},
        {"none here", "zz", "y", 0, 9, "none here", 0},
    };
    for (const Case& c : cases) {
        // from and to are offsets, and only a match that begins inside [from, to) is replaced; in
        // "ab ab ab ab" with 3 and 8, the matches at 3 and 6 count but 0 and 9 do not.
        const PageReplacement r = replaceInText(c.page, c.search, c.replace, c.from, c.to);
        EXPECT_EQ(r.text, c.result) << c.page;
        EXPECT_EQ(r.count, c.count) << c.page;
    }
}

TEST_F(FindReplace, ReplaceWithinASelectionAndNothingWithoutBothTexts) {
    s.sd[sdv::SearchText] = "DD";
    s.sd[sdv::ReplaceText] = "";
    s.FloatVars[fv::FindPosition] = 4;
    // An empty replace text does nothing: no message is shown and the position is untouched.
    EXPECT_FALSE(pageReplace(s, "DD", 0, 0));
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(s.FloatVars[fv::FindPosition], 4);

    s.sd[sdv::ReplaceText] = "AE";
    ui.host.replies = {MsgReply::OK, MsgReply::OK};
    // pageReplace takes a selection start and length, so 3 and 2 cover only the middle "DD".
    auto out = pageReplace(s, "DD DD DD", 3, 2);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, "DD AE DD");
    s.sd[sdv::SearchText] = "dd";
    // A replace that finds nothing returns nothing but still reports " 0 changes made".
    EXPECT_FALSE(pageReplace(s, "DD", 0, 0)) << "nothing to replace leaves the page as it is";
    EXPECT_EQ(ui.host.messages.back().text, " 0 changes made");
}

} // namespace
} // namespace qor::test
