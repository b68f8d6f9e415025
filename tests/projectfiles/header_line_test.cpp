// The header lines' one door: its check is the save's own, line by line,
// and the setter stores nothing it refuses.
#include "projectfiles/header_line.h"
#include "projectfiles/project_file.h"
#include "projectfiles_support.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

using HeaderLineSetter = ProjectFilesTest;

// Texts a header line may be given, with whether the project file holds
// them there (and reads them back as written).
const struct {
    const char* text;
    bool held;
} Texts[] = {
    {"Riverside Warehouse", true},
    {"", true},
    {"END300", true},
    {"end of cross main", true},
    {"ENDE", true},
    {"Caf\xe9 S\xfc" "d", true},
    {"tab\there", true},
    {"END", false},
    {"  END ", false},
    {"esc\x1b" "ape", false},
    {"two\r\nlines", true}, // written with a blank for the break
    {"line\nfeed", true},
};

// Every header line in turn given each text: the setter refuses exactly
// what a save of the project would refuse, names the box, and then leaves
// the line as it was.
TEST_F(HeaderLineSetter, RefusesExactlyWhatTheSaveRefusesOnEveryHeaderLine) {
    const std::string target = path("Job.QOR");
    for (int line = hl::First; line <= hl::Last; ++line) {
        for (const auto& c : Texts) {
            SCOPED_TRACE("line " + std::to_string(line) + " \"" + c.text + "\"");
            setProject({"1 10 25 3 E", "10 20 25 3 N"}, true);
            setRecords({"01 15.0  80.00   0.50 STD1"});
            s->IntVars[iv::PipeCount] = 2;
            const std::string before = s->ProjectLines[std::size_t(line)];
            std::string refusal;
            const bool stored = setHeaderLine(*s, line, c.text, "Box of line", &refusal);
            EXPECT_EQ(stored, c.held) << refusal;
            EXPECT_EQ(headerLineRefusal(line, "Box of line", c.text).empty(), c.held);
            if (!stored) {
                EXPECT_EQ(s->ProjectLines[std::size_t(line)], before);
                EXPECT_EQ(refusal.rfind("The field \"Box of line\" ", 0), 0u) << refusal;
                // What the save would have made of it.
                qor::test::storeAsRead(*s, line, c.text);
            } else {
                EXPECT_TRUE(refusal.empty()) << refusal;
                EXPECT_EQ(s->ProjectLines[std::size_t(line)], c.text);
            }
            EXPECT_EQ(saveRefusal(*s, savemode::Version3, target).has_value(), !c.held);
        }
    }
}

TEST_F(HeaderLineSetter, NamesWhyInTheBoxsWords) {
    const struct {
        const char* text;
        const char* said;
    } cases[] = {
        {" END ", "The field \"Water supply\" cannot hold the text END alone: the project file would end there."},
        {"a\x1b", "The field \"Water supply\" holds the control character ESC (0x1B), which the project file cannot hold."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string said = headerLineRefusal(hl::WaterSupply, "Water supply", c.text);
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
    }
}

// A list offers for a header box only what the box would take typed: no
// text the save refuses, no letter Windows-1252 lacks, no format character
// (bidirectional marks, zero-width letters, a byte-order mark, tags). The
// texts come as a UTF-8 file from another hand leaves them (their bytes).
TEST_F(HeaderLineSetter, AListOffersOnlyWhatTheBoxTakesTyped) {
    const struct {
        const char* text;
        bool offered;
    } cases[] = {
        {"Town main - Riverside", true},
        {"Caf\xe9", true},
        {"END", false},
        {" END ", false},
        {"RLO\xE2\x80\xAE" "evil", false},
        {"zero\xE2\x80\x8Bwidth", false},
        {"\xEF\xBB\xBF" "BOM", false},
        {"L\xE2\x80\x8ERM", false},
        {"P\xE2\x80\xAC" "DF", false},
        {"\xE2\x81\xA6LRI", false},
        {"tag\xF3\xA0\x81\x81", false},
        {"\xE8\xA8\xAD\xE8\xA8\x88", false},
        {"\xC5\x81\xC3\xB3" "d\xC5\xBA", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (int line = hl::First; line <= hl::Last; ++line) EXPECT_EQ(headerTextOffered(line, c.text), c.offered);
    }
}

// A header line standing in for a run gets back exactly what it held.
TEST_F(HeaderLineSetter, AStandInGivesTheLineBackAsItWas) {
    setProject({"1 10 25 3 E"}, true);
    qor::test::storeAsRead(*s, hl::WaterSupply, "  Town main \xE2\x80\xAE");
    {
        const HeaderLineStandIn none(*s, hl::WaterSupply, "None", "Water supply");
        EXPECT_EQ(s->ProjectLines[hl::WaterSupply], "None");
    }
    EXPECT_EQ(s->ProjectLines[hl::WaterSupply], "  Town main \xE2\x80\xAE");
}

} // namespace
} // namespace qor::test
