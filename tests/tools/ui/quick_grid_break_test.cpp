// Breaking the pipes of a Quick Grid of a pitched roof: each range climbs
// from the front track by a steep pipe and turns back up the roof, and the
// back track closes a loop on every range's end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../pipedialogs/ui/break_walk.h"
#include "../quick_grid_folders.h"
#include "core/session.h"
#include "projectfiles/pipe_data.h"
#include "support/program_folder.h"
#include "projectfiles/undo_store.h"
#include "support/test_paths.h"
#include "tools/quick_grid.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

// Ranges of 5 heads on a pitched roof.
std::vector<std::string> pitchedGrid(const char* eaves, const char* apex) {
    return quickGridPipeLines("3", "5", eaves, apex);
}

// Under "+WR" each range's last slope down the roof is moved to meet the
// drop after it.
TEST(QuickGridBreakWalk, EveryPipeOfAPitchedRoofBrokenMovesNoNode) {
    const struct {
        const char *eaves, *apex, *steep;
    } roofs[] = {{"8", "12", "68"}, {"5", "13.4", "50"}, {"8", "8.875", "85"}};
    for (const char* tags : {"", "+WR"}) {
        for (const auto& roof : roofs) {
            SCOPED_TRACE(std::string("a roof whose ranges climb at ") + roof.steep + " degrees" +
                         (*tags ? " under " : "") + tags);
            const std::vector<std::string> lines = pitchedGrid(roof.eaves, roof.apex);
            // Each range climbs at the steep angle and drops at it to the back track.
            int climbs = 0, drops = 0;
            for (const std::string& l : lines) {
                climbs += l.find(std::string(" W@") + roof.steep + " ") != std::string::npos;
                drops += l.find(std::string(" W@-") + roof.steep + " ") != std::string::npos;
            }
            ASSERT_GE(climbs, 3);
            ASSERT_EQ(climbs, drops);
            int breaks = 0;
            for (std::size_t pipe = 1; pipe <= lines.size(); ++pipe)
                for (const BreakPoint& at : EveryBreakPoint) {
                    CheckerProject p;
                    p.s().PdtFolder = shippedPipeDataFolder();
                    p.s().sd[sdv::PipeDataFileName] = "STD_PIPE.PDT";
                    readPipeDataFile(p.s());
                    p.lines(lines);
                    qor::test::storeAsRead(p.s(), hl::InstallationNumbers, tags);
                    p.check(CheckMode::Full);
                    ASSERT_TRUE(p.shown.empty()) << p.shown.front().problem;
                    ASSERT_EQ(p.s().IntVars[iv::LoopCount], climbs - 1) << "the back track closes a loop on each range after the first";
                    p.shown.clear();
                    startUndoHistory(p.s().undo);
                    breaks += breakKeepsEveryNode(p, int(pipe), at);
                }
            EXPECT_GT(breaks, int(3 * lines.size()));
        }
    }
}

} // namespace
} // namespace qor::test
