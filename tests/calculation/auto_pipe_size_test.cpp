// The Auto Pipe Size commands without the main window: what the pipe tables,
// the stored lines and the undo list hold after Zero Pipe Size and Set Pipe
// Size, and which replies leave the project as it was.
#include <gtest/gtest.h>

#include "../checker/checker_project.h"
#include "calculation/auto_pipe_size.h"
#include "projectfiles/undo_store.h"

namespace qor::test {
namespace {

// Size field (the third) of a stored pipe line.
std::string sizeField(const std::string& line) {
    std::istringstream in(line);
    std::string a, b, c;
    in >> a >> b >> c;
    return c;
}

std::string latestUndoLabel(const Session& s) { return undoEntryLabel(s.undo, s.undo.HistoryCurrent); }

class AutoPipeSize : public ::testing::Test {
protected:
    void SetUp() override {
        // One unsized pipe from the source, then a 25 and a 50 mm pipe.
        p.lines({"10 20 0 1 E", "20 30 25 1 N", "30 40 50 1 N"});
        p.ui.host.allowUnscripted = true; // the re-checks may warn; they are not under test here
        ASSERT_TRUE(p.check());
        ASSERT_EQ(p.s().IntVars[iv::UnsizedPipeCount], 1);
        p.ui.host.clear();
        p.ui.host.allowUnscripted = false;
        p.s().IntVars[iv::DataChanged] = 0;
    }
    int undoBefore() const { return p.session->undo.HistoryCurrent; }
    CheckerProject p;
};

TEST_F(AutoPipeSize, ZeroPipeSizeEmptiesEveryPipeAndItsLine) {
    const int history = undoBefore();
    p.ui.host.replies = {MsgReply::OK};
    EXPECT_TRUE(zeroPipeSizeCommand(p.s()));
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].text, "This option will remove all pipe sizes from the currant QOR project? ");
    EXPECT_EQ(p.ui.host.messages[0].title, "Auto Pipe Size");
    for (int pipe = 1; pipe <= 3; ++pipe) {
        EXPECT_EQ(p.n().PipeInts(pipe, pi::SizeIndex), 0) << pipe;
        EXPECT_EQ(p.n().PipeInts(pipe, pi::NominalSize), 0) << pipe;
        EXPECT_EQ(p.n().PipeInts(pipe, pi::Unsized), 1) << pipe << ": the re-check reads it back unsized";
        EXPECT_EQ(sizeField(p.line(18 + pipe)), "0") << p.line(18 + pipe);
    }
    EXPECT_EQ(p.s().IntVars[iv::UnsizedPipeCount], 3);
    EXPECT_EQ(p.s().IntVars[iv::DataChanged], 1);
    EXPECT_EQ(p.line(22), "END");
    EXPECT_NE(p.s().undo.HistoryCurrent, history);
    EXPECT_EQ(latestUndoLabel(p.s()).rfind("All pipes set to 0 mm at ", 0), 0u) << latestUndoLabel(p.s());
}

TEST_F(AutoPipeSize, ZeroPipeSizeCancelledChangesNothing) {
    const auto lines = p.s().ProjectLines;
    const int history = undoBefore();
    p.ui.host.replies = {MsgReply::Cancel};
    EXPECT_FALSE(zeroPipeSizeCommand(p.s()));
    EXPECT_EQ(p.s().ProjectLines, lines);
    EXPECT_EQ(p.n().PipeInts(3, pi::NominalSize), 50);
    EXPECT_EQ(p.s().IntVars[iv::DataChanged], 0);
    EXPECT_EQ(p.s().undo.HistoryCurrent, history);
}

TEST_F(AutoPipeSize, SetPipeSizeKeepsTheCalculatedSizeOfUnsizedPipesOnly) {
    // What a calculation leaves: the unsized pipe given 32 mm, the sized ones as they were.
    p.n().PipeInts(1, pi::NominalSize) = 32;
    p.n().PipeInts(1, pi::SizeIndex) = 3;
    const std::string line2 = p.line(20), line3 = p.line(21);
    const int history = undoBefore();
    p.ui.host.replies = {MsgReply::Yes};
    EXPECT_TRUE(setPipeSizeCommand(p.s()));
    ASSERT_EQ(p.ui.host.messages.size(), 1u);
    EXPECT_EQ(p.ui.host.messages[0].text, "Do you wish QOR to capture the Auto Sized pipes?");
    EXPECT_EQ(p.ui.host.messages[0].title, "Auto Pipe Size ");
    EXPECT_EQ(sizeField(p.line(19)), "32") << p.line(19);
    EXPECT_EQ(p.line(20), line2);
    EXPECT_EQ(p.line(21), line3);
    EXPECT_EQ(p.n().PipeInts(1, pi::Unsized), 0) << "the re-check reads the pipe back as sized";
    EXPECT_EQ(p.n().PipeInts(1, pi::NominalSize), 32);
    EXPECT_EQ(p.s().IntVars[iv::UnsizedPipeCount], 0);
    EXPECT_EQ(p.s().IntVars[iv::DataChanged], 1);
    EXPECT_NE(p.s().undo.HistoryCurrent, history);
    EXPECT_EQ(latestUndoLabel(p.s()).rfind("Auto Pipe Size - Unsized pipes captured at ", 0), 0u)
        << latestUndoLabel(p.s());
}

TEST_F(AutoPipeSize, SetPipeSizeRefusedOrDeclinedStillRechecks) {
    struct Case {
        bool unsized;
        MsgReply reply;
        const char* message;
    };
    const Case cases[] = {
        {true, MsgReply::No, "Do you wish QOR to capture the Auto Sized pipes?"},
        {false, MsgReply::OK, "You do not have any unsized pipes in this project"},
    };
    for (const Case& c : cases) {
        SetUp();
        if (!c.unsized) p.s().IntVars[iv::UnsizedPipeCount] = 0;
        p.n().PipeInts(1, pi::NominalSize) = 32;
        const auto lines = p.s().ProjectLines;
        const int history = undoBefore();
        p.ui.host.replies = {c.reply};
        EXPECT_FALSE(setPipeSizeCommand(p.s())) << c.message;
        ASSERT_EQ(p.ui.host.messages.size(), 1u);
        EXPECT_EQ(p.ui.host.messages[0].text, c.message);
        EXPECT_EQ(p.s().ProjectLines, lines) << c.message;
        EXPECT_EQ(p.s().undo.HistoryCurrent, history) << c.message;
        // The re-check ran: it reads pipe 1 back from its line, unsized again.
        EXPECT_EQ(p.n().PipeInts(1, pi::NominalSize), 0) << c.message;
        EXPECT_EQ(p.s().IntVars[iv::UnsizedPipeCount], 1) << c.message;
    }
}

} // namespace
} // namespace qor::test
