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

} // namespace
} // namespace qor::test
