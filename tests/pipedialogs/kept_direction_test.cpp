// A way written again so that it reads back to the very direction and slope
// it was written for: the composed form where that reads back, else the
// angle and the slope in full; a downward pipe with a slope as "DOWN" (the
// reader takes "D" only standing alone), without one as "D".
#include <gtest/gtest.h>

#include "checker/pipe_line.h"
#include "pipedialogs/kept_direction.h"

namespace qor::test {
namespace {

TEST(KeptDirection, EveryWayWrittenReadsBackAsItWas) {
    const struct {
        double direction, slope;
        const char* text;
    } cases[] = {
        {0, 0, "N"},
        {90, 22, "E@22.00"},
        {90, 22.004, "*90@22.004"},
        {44.6, 0, "*44.6"},
        {123.45, 10, "*123.45@10"},
        {999, 0, "U"},
        {999, 68, "U@68.00"},
        {999, 68.004, "U@68.004"},
        {-999, 0, "D"},
        {-999, 70, "DOWN@70.00"},
        {-999, 70.004, "DOWN@70.004"},
        {-999, -20.5, "DOWN@-20.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = exactDirectionText(c.direction, c.slope);
        EXPECT_EQ(text, c.text);
        const DirectionField read = readDirectionField(text);
        EXPECT_TRUE(read.recognised);
        EXPECT_EQ(float(read.direction), float(c.direction));
        EXPECT_EQ(float(read.slope), float(c.slope));
    }
}

} // namespace
} // namespace qor::test
