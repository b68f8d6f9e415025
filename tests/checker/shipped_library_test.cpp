// The head-code library shipped with the program, read as the checker reads
// head codes: the usual K factors up to the large-orifice ones.
#include <gtest/gtest.h>

#include <filesystem>

#include "checker_project.h"
#include "projectfiles/project_reader.h"
#include "support/test_paths.h"

namespace qor::test {
namespace {

TEST(ShippedHeadCodeLibrary, HoldsTheUsualAndTheLargeOrificeKFactors) {
    // The program folder's copy is the user's to extend; the build places
    // this one where it has none.
    const auto file = std::filesystem::path(QOR_SOURCE_DIR) / "data/program/Library/user.hcl";
    const std::vector<std::string> records = splitFileLines(readFile(file));
    ASSERT_EQ(records.size(), 7u);
    CheckerProject pr;
    for (std::size_t k = 0; k < records.size(); ++k) pr.s().HeadCodeTable[k + 1] = records[k];
    pr.s().IntVars[iv::HeadCodeCount] = int(records.size());
    pr.lines({"1 10 25 3 E 1 0"});
    pr.check();

    const double k[] = {57, 80, 115, 160, 200, 242, 360};
    for (int c = 1; c <= 7; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(records[std::size_t(c) - 1].substr(0, 3), (c < 10 ? "0" : "") + std::to_string(c) + " ");
        EXPECT_DOUBLE_EQ(pr.n().HeadCodeStats(c, hcs::KFactor), k[c - 1]);
        EXPECT_GT(pr.n().HeadCodeStats(c, hcs::Orifice), 9.0);
        EXPECT_GE(pr.n().HeadCodeStats(c, hcs::MinPressure), 0.35);
    }
}

} // namespace
} // namespace qor::test
