// The safe replacement of a file that every writer of the program shares.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/file_read.h"
#include "platform/file_write.h"
#include "platform/text_encoding.h"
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

// A long path in a message is shortened to its start and its end, each of
// whole letters: a Cyrillic folder is never cut inside a letter, so the
// message and the error log that take the text hold no broken bytes.
TEST(FileWrite, AShortenedPathInAMessageKeepsWholeLetters) {
    std::string folder; // "Длинная папка " four times
    for (int i = 0; i < 4; ++i) folder += "\xD0\x94\xD0\xBB\xD0\xB8\xD0\xBD\xD0\xBD\xD0\xB0\xD1\x8F \xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0 ";
    const struct {
        const char* what;
        std::string path;
        bool utf8;
    } cases[] = {
        {"the start cut inside a letter", "/home/xy/" + folder + "/" + folder + "/job.QOR", true},
        {"the start and the end cut inside a letter", "/home/xy/" + folder + "/" + folder + "/a.QOR", true},
        {"Windows-1252 bytes, one letter each", "/home/x/" + std::string(150, '\xE9') + "/job.QOR", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.path.size(), 120u);
        const std::string start = c.path.substr(0, textCut(c.path, 40));
        const std::string end = c.path.substr(textCut(c.path, c.path.size() - 60));
        if (!c.utf8) {
            EXPECT_EQ(start.size(), 40u);
            EXPECT_EQ(end.size(), 60u);
        }
        for (const FileFailure& f :
             {fileReadFailure(ENOENT, c.path, c.path), fileWriteFailure(fileFailure(ENOSPC, true, c.path), c.path)}) {
            const std::string& d = f.description;
            EXPECT_NE(d.find(": " + start + "..." + end + " "), std::string::npos) << d;
            if (c.utf8) {
                EXPECT_EQ(utf8FromText(d), d) << "no broken bytes: " << d;
            }
        }
    }
}
