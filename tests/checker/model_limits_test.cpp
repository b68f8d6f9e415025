#include <gtest/gtest.h>

#include "checker_project.h"

namespace qor::test {
namespace {

const char* const kSevenItems[] = {"Fcalc", "Dadd", "dcnode", "dcsel", "Fdisp", "Fsav", "Fsave"};

// A chain of pipes, each ending in a head.
std::vector<std::string> chainOfHeads(int heads) {
    std::vector<std::string> lines;
    for (int i = 1; i <= heads; ++i)
        lines.push_back(std::to_string(i) + " " + std::to_string(i + 1) + " 25 1 E 1 0 1 9");
    return lines;
}

TEST(ModelLimits, HeadsBeyondTheLimitDisableTheSevenItemsUntilTheModelShrinks) {
    CheckerProject pr;
    pr.lines(chainOfHeads(1501));
    pr.check(CheckMode::Quiet);
    EXPECT_EQ(pr.s().IntVars[iv::HeadCount], 1501);
    ASSERT_EQ(pr.ui.host.messages.size(), 1u);
    const MessageRequest& m = pr.ui.host.messages[0];
    EXPECT_EQ(m.text,
              "This version of QOR limits the model system size to 1500 Heads and this has been exceeded.\r\n"
              "You will not be able to Calculate or Add any more pipes to this model.");
    EXPECT_EQ(m.title, "System model size exceeded ");
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    for (const char* item : kSevenItems) EXPECT_FALSE(pr.app.menus[item]) << item;
    EXPECT_TRUE(pr.app.menus["Fedit"]);

    pr.ui.host.clear();
    pr.lines(chainOfHeads(1500));
    pr.check(CheckMode::Quiet);
    EXPECT_TRUE(pr.ui.host.messages.empty());
    for (const char* item : kSevenItems) EXPECT_TRUE(pr.app.menus[item]) << item;
}

TEST(ModelLimits, EachExceededLimitHasItsMessageInOrder) {
    CheckerProject pr;
    Session& s = pr.s();
    s.IntVars[iv::PipeCount] = 11;
    s.IntVars[iv::HeadCount] = 11;
    s.IntVars[iv::LoopCount] = 11;
    s.net.MaxPipes = 10;
    s.net.MaxHeads = 10;
    s.net.MaxLoops = 10;
    checkModelLimits(s);
    const auto texts = pr.ui.host.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].substr(0, 79), "This version of QOR limits the model system size to 10 pipes and this has been ");
    EXPECT_NE(texts[1].find("10 Heads and this has been exceeded.\r\nYou will not be able to Calculate"), std::string::npos);
    EXPECT_NE(texts[2].find("10 loops and this has been exceeded."), std::string::npos);

    pr.ui.host.clear();
    s.net.MaxLoops = -1; // switches the loop test off
    s.IntVars[iv::PipeCount] = 10;
    s.IntVars[iv::HeadCount] = 10;
    checkModelLimits(s);
    EXPECT_TRUE(pr.ui.host.messages.empty());
    for (const char* item : kSevenItems) EXPECT_TRUE(pr.app.menus[item]) << item;
}

// A pipe that its added length leaves shorter than 0 m cannot be calculated,
// but the model is no larger than it was: the check tells it after every
// run, the quiet one of interactive editing too, and keeps Calculate alone
// off, so the project can still be saved, added to and reported on. A pipe
// left exactly 0 m long is a pipe. Beyond a size limit as well, the size is
// told first and the seven items are off.
TEST(ModelLimits, APipeShorterThanNothingKeepsCalculateAloneOffUntilItIsPutRight) {
    CheckerProject pr;
    pr.lines({"10 20 25 3.5 E", "20 30 25 2 N 1 0 1 9 AL -2.5"});
    pr.check(CheckMode::Quiet);
    ASSERT_EQ(pr.ui.host.messages.size(), 1u);
    const MessageRequest& m = pr.ui.host.messages[0];
    EXPECT_EQ(m.title, "Pipe shorter than 0 m");
    EXPECT_EQ(m.text, "Pipe 2 (node 20 to node 30) at line 20 has an added length (AL) of -2.5 m, which with its length "
                      "of 2 m leaves it -0.5 m long: no pipe can be shorter than 0 m.\r\n"
                      "You will not be able to Calculate this model until the added length is put right.");
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_TRUE(modelBeyondLimits(pr.s()));
    for (const char* item : kSevenItems) EXPECT_EQ(pr.app.menus[item], std::string(item) != "Fcalc") << item;

    pr.ui.host.clear();
    pr.s().net.MaxHeads = 0;
    pr.check(CheckMode::Quiet);
    const auto texts = pr.ui.host.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("0 Heads and this has been exceeded."), std::string::npos) << texts[0];
    EXPECT_EQ(texts[1].rfind("Pipe 2 (node 20 to node 30)", 0), 0u) << texts[1];
    for (const char* item : kSevenItems) EXPECT_FALSE(pr.app.menus[item]) << item;

    pr.ui.host.clear();
    pr.s().net.MaxHeads = 1500;
    pr.lines({"10 20 25 3.5 E", "20 30 25 2 N 1 0 1 9 AL -2"});
    pr.check(CheckMode::Quiet);
    EXPECT_TRUE(pr.ui.host.messages.empty()) << pr.ui.host.messages.front().text;
    EXPECT_FALSE(modelBeyondLimits(pr.s()));
    for (const char* item : kSevenItems) EXPECT_TRUE(pr.app.menus[item]) << item;
}

} // namespace
} // namespace qor::test
