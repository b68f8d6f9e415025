// The stored-references viewer's reading, deleting and writing of qorjobs.dat.
#include <gtest/gtest.h>

#include "projectdata/stored_references.h"
#include "projectdata_fixture.h"

namespace qor::test {
namespace {

using StoredRefs = ProjectDataFixture;

// Tag 0 lists PROJ replies of any case and tag 1 lists ADDR, in file order, with n set to the
// count. Tag 14 has none, so n is 0. Deleting keeps the last reply of the tag. The writer returns
// the 5 lines written, dropping the deleted PROJ lines and "abc" but keeping ZZZZ.
TEST_F(StoredRefs, ListsByTagDeletesAllButTheLastAndWritesTheRest) {
    const std::string text = "Started afresh\r\nPROJ=Alpha\r\nADDR=1 Road\r\nproj=Beta\r\nabc\r\nZZZZ=other\r\n"
                             "ADDR=2 Road\r\nPROJ=Gamma\r\n";
    writeFile(repliesFile(), text);
    StoredReferences r;
    ASSERT_TRUE(readStoredReferences(r, repliesFile().string()).ok);
    int n = 0;
    EXPECT_EQ(storedReferenceListing(r, 0, &n), "Alpha\r\nBeta\r\nGamma\r\n");
    EXPECT_EQ(n, 3);
    EXPECT_EQ(storedReferenceListing(r, 1, &n), "1 Road\r\n2 Road\r\n");
    EXPECT_EQ(n, 2);
    storedReferenceListing(r, 14, &n);
    EXPECT_EQ(n, 0);

    deleteOlderReferences(r, 0);
    EXPECT_EQ(lastReference(r, 0), "Gamma");
    EXPECT_EQ(storedReferenceListing(r, 0), "Gamma\r\n");
    deleteOlderReferences(r, 14); // no reference: nothing marked
    FileFailure f;
    EXPECT_EQ(writeStoredReferences(s, r, f), 5);
    EXPECT_EQ(readFile(repliesFile()),
              "Started afresh\r\nADDR=1 Road\r\nZZZZ=other\r\nADDR=2 Road\r\nPROJ=Gamma\r\n");
}

// A missing file returns ok as false and leaves the list of lines empty.
TEST_F(StoredRefs, AMissingFileReadsAsNotRead) {
    StoredReferences r;
    EXPECT_FALSE(readStoredReferences(r, (user / "none.dat").string()).ok);
    EXPECT_TRUE(r.lines.empty());
}

} // namespace
} // namespace qor::test
