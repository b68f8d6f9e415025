// The safe replacement of a file that every writer of the program shares.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_read.h"
#include "platform/file_write.h"
#include "support/test_paths.h"

using namespace qor;
namespace fs = std::filesystem;

// The temporary written beside a file is "." & NAME & ".saving-" and six
// characters; a NAME too long for that is cut so that the whole is exactly
// as long as the folder takes (a name of 242 bytes where names take 255
// keeps 240), and the file is written under its own name whole.
TEST(FileWrite, ATemporaryNameIsCutExactlyAtTheFoldersLimit) {
    test::TempDir dir;
    const std::size_t limit = longestNameIn(dir.str());
    const std::size_t around = 1 + std::string(TempSavingMark).size() + 6; // 15
    ASSERT_GT(limit, around + 2);
    for (const std::size_t bytes : {limit - around, limit - around + 1, limit - around + 2, limit}) {
        SCOPED_TRACE(bytes);
        const std::string name(bytes, 'n');
        const fs::path file = dir / name;
        std::string temporary;
        const FileFaultHook watch = [&](FileStep step, const std::string&, std::size_t) {
            if (step == FileStep::Rename)
                for (const auto& e : fs::directory_iterator(dir.path()))
                    if (e.path().filename().string().front() == '.') temporary = e.path().filename().string();
            return 0;
        };
        FileFailure f;
        ASSERT_TRUE(writeFileAtomically(&watch, file.string(), "whole\r\n", f)) << f.description;
        EXPECT_EQ(test::readFile(file), "whole\r\n");
        ASSERT_EQ(temporary.size(), limit) << temporary;
        EXPECT_EQ(temporary.substr(0, limit - 6), "." + name.substr(0, limit - around) + TempSavingMark);
        for (const auto& e : fs::directory_iterator(dir.path())) EXPECT_EQ(e.path().filename(), name);
        fs::remove(file);
    }
}
