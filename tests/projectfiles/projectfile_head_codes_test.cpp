// Head-code compaction.
#include "projectfiles/head_code_compaction.h"
#include "projectfiles_support.h"
#include "support/project_lines_in.h"

namespace qor::test {
namespace {

// Fixture for countHeads: each test fills the head-code records with setRecords and the codes of
// heads 1..n with heads, then checks the table, the renumbered codes, and what the composer and
// the app were asked to do.
class HeadCodes : public ProjectFilesTest {
protected:
    void SetUp() override {
        ProjectFilesTest::SetUp();
        // Pipe p's stored line carries the head code of head p.
        compose = [this](Session& ss, int p) {
            ++composed;
            const std::string line = "pipe " + std::to_string(p) + " code " +
                                     std::to_string(int(ss.net.HeadFloats(p, hf::HeadCodeRow)));
            if (ss.sd[sdv::ComposeOnlyTag].empty()) qor::test::setBodyLine(ss, hl::Last + p, line);
            else ss.sd[sdv::ComposedPipeLine] = line;
        };
    }
    void heads(const std::vector<double>& codes) {
        // Head h+1 gets codes[h], so heads are numbered from 1. Head and pipe counts both become
        // the vector's size, and each pipe starts with the line "old line".
        for (std::size_t h = 0; h < codes.size(); ++h) s->net.HeadFloats(int(h) + 1, hf::HeadCodeRow) = codes[h];
        s->IntVars[iv::HeadCount] = int(codes.size());
        s->IntVars[iv::PipeCount] = int(codes.size());
        setProject(std::vector<std::string>(codes.size(), "old line"), true);
    }
    double code(int h) const { return s->net.HeadFloats(h, hf::HeadCodeRow); }
    int composed = 0;
    PipeLineComposer compose;
    ScopedApp app{*s};
};

TEST_F(HeadCodes, OnlyTheCodesInUseRemainRenumbered) {
    setRecords({"01 10.0 57 A", "02 15.0 80 B", "03 20.0 115 C", "04 x", "05 25.0 160 E"});
    // Only codes 5 and 2 are used, since 0 and -1 are no code. In record order 2 becomes 1 and 5
    // becomes 2, so {5,2,0,5,2,-1} reads {2,1,0,2,1,-1}, and each kept record is rewritten under
    // its new number.
    heads({5, 2, 0, 5, 2, -1});

    countHeads(*s, compose);

    EXPECT_EQ(s->IntVars[iv::HeadCodeCount], 2);
    EXPECT_EQ(s->HeadCodeTable[0], "");
    EXPECT_EQ(s->HeadCodeTable[1], "01 15.0 80 B");
    EXPECT_EQ(s->HeadCodeTable[2], "02 25.0 160 E");
    for (int r = 3; r <= 400; ++r) ASSERT_EQ(s->HeadCodeTable[r], "") << r;
    EXPECT_EQ(code(1), 2);
    EXPECT_EQ(code(2), 1);
    EXPECT_EQ(code(3), 0);
    EXPECT_EQ(code(4), 2);
    EXPECT_EQ(code(5), 1);
    EXPECT_EQ(code(6), -1);
    EXPECT_EQ(s->ProjectLines[hl::FirstPipeLine], "pipe 1 code 2");
    EXPECT_EQ(s->ProjectLines[hl::FirstPipeLine + 1], "pipe 2 code 1");
    // Six heads give six composed lines, even those whose code stayed 0 or -1, and there is a
    // single redraw.
    EXPECT_EQ(composed, 6);
    EXPECT_EQ(app.app.draws, 1);
    EXPECT_EQ(app.app.viewModes, 1);
    EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
}

TEST_F(HeadCodes, NothingInUseChangesNothing) {
    setRecords({"01 a", "02 b"});
    // With no positive code in use, the table and count stay as the records set them, no line is
    // composed and nothing is drawn.
    heads({0, -1});
    countHeads(*s, compose);
    EXPECT_EQ(s->IntVars[iv::HeadCodeCount], 2);
    EXPECT_EQ(s->HeadCodeTable[1], "01 a");
    EXPECT_EQ(composed, 0);
    EXPECT_EQ(app.app.draws, 0);
    EXPECT_EQ(s->ProjectLines[hl::FirstPipeLine], "old line");
}

TEST_F(HeadCodes, ElevenCodesWithoutGapsKeepTheirNumbers) {
    std::vector<std::string> recs;
    std::vector<double> used;
    for (int c = 1; c <= 11; ++c) {
        recs.push_back((c < 10 ? "0" : "") + std::to_string(c) + " record " + std::to_string(c));
        // Codes 11 down to 1 cover 1..11 with no gap, so each keeps its number and its record
        // stays in place.
        used.push_back(12 - c);
    }
    setRecords(recs);
    heads(used);
    countHeads(*s, compose);
    EXPECT_EQ(s->IntVars[iv::HeadCodeCount], 11);
    EXPECT_EQ(s->HeadCodeTable[9], "09 record 9");
    EXPECT_EQ(s->HeadCodeTable[11], "11 record 11");
    EXPECT_EQ(code(1), 11);
}

TEST_F(HeadCodes, RecordsAreCutAndRecordsWithoutBlankKeptWhole) {
    const std::pair<std::string, std::string> cases[] = {
        {"07 " + std::string(40, 'k'), "03 " + std::string(31, 'k')},
        {"NOBLANKRECORD" + std::string(30, 'z'), "03 NOBLANKRECORD" + std::string(18, 'z')},
        {"", "03 "},
        {"12 a  b ", "03 a  b "},
    };
    // The text before the first blank is replaced by the new code, padded to two digits. A record
    // with no blank keeps all its text after the new code, and each result here is cut to 34
    // characters.
    for (const auto& [old, now] : cases) EXPECT_EQ(compactedHeadCodeRecord(3, old), now) << old;
    // A code above 99 takes as many digits as it needs.
    EXPECT_EQ(compactedHeadCodeRecord(100, "5 x"), "100 x");
}

TEST_F(HeadCodes, WithoutTheComposerNothingIsRenumbered) {
    // An empty composer stops the compaction before any change, and one message names countHeads.
    compose = {};
    setRecords({"01 a", "02 b", "03 c"});
    heads({3, 3});
    ui.host.replies = {MsgReply::OK};
    countHeads(*s, compose);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("in QOR.Open_Save.countHeads at line 2"), std::string::npos)
        << ui.host.messages[0].text;
    EXPECT_EQ(code(1), 3);
    EXPECT_EQ(s->IntVars[iv::HeadCodeCount], 3);
    EXPECT_EQ(s->HeadCodeTable[3], "03 c");
}

} // namespace
} // namespace qor::test
