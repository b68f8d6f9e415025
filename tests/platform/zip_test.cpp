#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/zip.h"
#include "support/test_paths.h"

#include <QProcess>
#include <QStandardPaths>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace qor;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Every file under a folder, as paths relative to it.
std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> out;
    if (!fs::exists(folder))
        return out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (!e.is_directory())
            out.push_back(fs::relative(e.path(), folder).string());
    return sorted(out);
}

// The error a call throws; fails the test when it throws none.
QorError errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const QorError& e) {
        return e;
    }
    ADD_FAILURE() << "no error";
    return QorError(0, "", "");
}

// An archive written with libzip itself, entry names exactly as given.
void writeRawArchive(const fs::path& archive, const std::vector<std::pair<std::string, std::string>>& entries) {
    int code = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
        ASSERT_NE(s, nullptr);
        ASSERT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_RAW), 0) << name;
    }
    ASSERT_EQ(zip_close(z), 0);
}

std::string binaryBytes() {
    std::string s;
    for (int i = 0; i < 5000; ++i)
        s += static_cast<char>((i * 7 + i / 256) & 0xFF);
    return s;
}

class ZipLayer : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(base / "sub");
        test::writeFile(base / "a.log", "log line\r\n");
        test::writeFile(base / "B.TXT", std::string(20000, 'x') + "end"); // compresses
        test::writeFile(base / "c.pdt", binaryBytes());
        test::writeFile(base / "d.hcl", "heads");
        test::writeFile(base / "skip.dat", "not wanted");
        test::writeFile(base / "sub" / "e.txt", "in a folder");
    }
    test::TempDir tmp;
    fs::path base = tmp / "base";
    std::string archive = (tmp / "out.zip").string();
};

} // namespace

TEST_F(ZipLayer, AddsFilesByPatternsRelativeToTheBaseFolder) {
    zipAddFiles(archive, "*.log | *.txt | *.pdt|*.hcl | sub/*.TXT | *.none", base.string());
    EXPECT_EQ(sorted(zipList(archive)),
              (std::vector<std::string>{"B.TXT", "a.log", "c.pdt", "d.hcl", "sub/e.txt"}));
    EXPECT_EQ(zipReadEntry(archive, "c.pdt"), binaryBytes());
    EXPECT_EQ(zipReadEntry(archive, "b.txt"), std::string(20000, 'x') + "end"); // any case

    // Adding again replaces the entry of the same name and keeps the others.
    test::writeFile(base / "a.log", "second");
    zipAddFiles(archive, "A.LOG", base.string());
    EXPECT_EQ(zipList(archive).size(), 5u);
    EXPECT_EQ(zipReadEntry(archive, "a.log"), "second");
}

TEST_F(ZipLayer, NeverPacksTheArchiveIntoItself) {
    const std::string inside = (base / "all.zip").string();
    zipAddFiles(inside, "*.*", base.string());
    zipAddFiles(inside, "*.*", base.string());
    const auto names = zipList(inside);
    EXPECT_EQ(std::count(names.begin(), names.end(), "all.zip"), 0);
    EXPECT_EQ(names.size(), 5u);
}

TEST_F(ZipLayer, AMissingNamedFileIsAnErrorAndLeavesTheArchiveAsItWas) {
    zipAddFiles(archive, "a.log", base.string());
    QorError e = errorOf([&] { zipAddFiles(archive, "d.hcl | gone.qor", base.string()); });
    EXPECT_EQ(e.number(), zipErr::NoSuchFile);
    EXPECT_NE(e.description().find("gone.qor"), std::string::npos);
    EXPECT_EQ(zipList(archive), std::vector<std::string>{"a.log"});
}

TEST_F(ZipLayer, PasswordArchiveRoundTripsAndOrdinaryUnzipReadsIt) {
    const std::string pw = "Fire & Water 19 chr";
    zipAddFiles(archive, "*.log | B.txt | c.pdt | sub/e.txt", base.string(), pw);

    // Really encrypted, with the traditional method.
    int code = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    ASSERT_NE(z, nullptr);
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st), 0);
        EXPECT_EQ(st.encryption_method, ZIP_EM_TRAD_PKWARE) << st.name;
    }
    zip_discard(z);

    const fs::path out = tmp / "out";
    zipExtractAll(archive, out.string(), pw);
    EXPECT_EQ(filesUnder(out), (std::vector<std::string>{"B.TXT", "a.log", "c.pdt", "sub/e.txt"}));
    EXPECT_EQ(test::readFile(out / "c.pdt"), binaryBytes());
    EXPECT_EQ(test::readFile(out / "sub" / "e.txt"), "in a folder");

    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    const fs::path byUnzip = tmp / "byUnzip";
    QProcess p;
    p.start(unzip, {"-qq", "-P", QString::fromStdString(pw), "-d", QString::fromStdString(byUnzip.string()),
                    QString::fromStdString(archive)});
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(test::readFile(byUnzip / "B.TXT"), std::string(20000, 'x') + "end");
    EXPECT_EQ(test::readFile(byUnzip / "c.pdt"), binaryBytes());
    EXPECT_EQ(test::readFile(byUnzip / "a.log"), "log line\r\n");

    const fs::path wrong = tmp / "wrong";
    p.start(unzip, {"-qq", "-P", "not it", "-d", QString::fromStdString(wrong.string()),
                    QString::fromStdString(archive)});
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(filesUnder(wrong).empty() || test::readFile(wrong / "c.pdt") != binaryBytes());
}

TEST_F(ZipLayer, AWrongOrMissingPasswordFailsClearlyAndWritesNoFile) {
    zipAddFiles(archive, "c.pdt | B.TXT", base.string(), "right one");
    const fs::path out = tmp / "out";

    QorError wrong = errorOf([&] { zipExtractAll(archive, out.string(), "wrong one"); });
    EXPECT_EQ(wrong.number(), zipErr::WrongPassword);
    EXPECT_EQ(wrong.source(), "QOR.Zip");
    EXPECT_NE(wrong.description().find("Wrong password"), std::string::npos) << wrong.description();
    EXPECT_NE(wrong.description().find("out.zip"), std::string::npos);
    EXPECT_TRUE(filesUnder(out).empty());

    QorError none = errorOf([&] { zipExtractAll(archive, out.string()); });
    EXPECT_EQ(none.number(), zipErr::WrongPassword);
    EXPECT_NE(none.description().find("password is needed"), std::string::npos) << none.description();

    EXPECT_EQ(errorOf([&] { zipReadEntry(archive, "c.pdt", "wrong one"); }).number(), zipErr::WrongPassword);
    EXPECT_EQ(zipReadEntry(archive, "c.pdt", "right one"), binaryBytes());
}

TEST_F(ZipLayer, EntriesReachingOutsideTheDestinationExtractNothing) {
    const std::string outside = (tmp / "evil").string();
    const std::string badNames[] = {"../evil", "sub/../../evil", "..\\evil", outside, "C:\\evil", "./../evil"};
    for (const std::string& bad : badNames) {
        SCOPED_TRACE(bad);
        const fs::path raw = tmp / "raw.zip";
        writeRawArchive(raw, {{"good.txt", "fine"}, {bad, "owned"}});
        const fs::path dest = tmp / "dest" / "inner";
        QorError e = errorOf([&] { zipExtractAll(raw.string(), dest.string()); });
        EXPECT_EQ(e.number(), zipErr::UnsafeEntry);
        EXPECT_NE(e.description().find(bad), std::string::npos) << e.description();
        EXPECT_FALSE(fs::exists(outside));
        EXPECT_FALSE(fs::exists(tmp / "dest" / "evil"));
        EXPECT_TRUE(filesUnder(tmp / "dest").empty()); // not even the good entry
        fs::remove_all(tmp / "dest");
    }
}

TEST_F(ZipLayer, OrdinaryArchivesExtractWithTheirFolders) {
    const fs::path raw = tmp / "plain.zip";
    writeRawArchive(raw, {{"DesignAuth.csv", "a,b\r\n"}, {"Examples/", ""}, {"Examples/One.QOR", "x"},
                          {"deep\\win.txt", "w"}});
    const fs::path dest = tmp / "dest";
    zipExtractAll(raw.string(), dest.string(), "ignored for plain entries");
    EXPECT_EQ(filesUnder(dest), (std::vector<std::string>{"DesignAuth.csv", "Examples/One.QOR", "deep/win.txt"}));
    EXPECT_EQ(test::readFile(dest / "DesignAuth.csv"), "a,b\r\n");
    // Extracting again overwrites.
    writeRawArchive(raw, {{"DesignAuth.csv", "new"}});
    zipExtractAll(raw.string(), dest.string());
    EXPECT_EQ(test::readFile(dest / "DesignAuth.csv"), "new");
}

// A link that already stands in the destination is never followed: not a
// folder link (the entry would land wherever it points), not a link where a
// file is written (the link is replaced, what it points at stays).
TEST_F(ZipLayer, ExtractionNeverFollowsALinkInTheDestination) {
    const fs::path outside = tmp / "outside";
    fs::create_directories(outside);
    test::writeFile(outside / "victim.txt", "keep me");
    const fs::path dest = tmp / "dest";
    fs::create_directories(dest);
    fs::create_directory_symlink(outside, dest / "sub");
    fs::create_symlink(outside / "victim.txt", dest / "top.txt");

    const fs::path raw = tmp / "links.zip";
    writeRawArchive(raw, {{"top.txt", "new top"}, {"sub/victim.txt", "owned"}, {"sub/new.txt", "owned"}});
    QorError e = errorOf([&] { zipExtractAll(raw.string(), dest.string()); });
    EXPECT_EQ(e.number(), zipErr::UnsafeEntry);
    EXPECT_NE(e.description().find("sub/victim.txt"), std::string::npos) << e.description();
    EXPECT_EQ(test::readFile(outside / "victim.txt"), "keep me");
    EXPECT_EQ(filesUnder(outside), (std::vector<std::string>{"victim.txt"}));
    // The file entry before it replaced the link, not the file it named.
    EXPECT_FALSE(fs::is_symlink(dest / "top.txt"));
    EXPECT_EQ(test::readFile(dest / "top.txt"), "new top");
    // No temporary file is left beside the entries.
    EXPECT_EQ(filesUnder(dest), std::vector<std::string>{"top.txt"});
}

TEST_F(ZipLayer, MissingArchivesEntriesAndNonArchivesAreErrors) {
    EXPECT_EQ(errorOf([&] { zipExtractAll((tmp / "none.zip").string(), (tmp / "d").string()); }).number(),
              err::FileNotFound);
    EXPECT_EQ(errorOf([&] { zipList((tmp / "none.zip").string()); }).number(), err::FileNotFound);
    zipAddFiles(archive, "a.log", base.string());
    EXPECT_EQ(errorOf([&] { zipReadEntry(archive, "b.log"); }).number(), zipErr::NoSuchEntry);
    // A file that is not an archive is never overwritten by an add.
    EXPECT_EQ(errorOf([&] { zipAddFiles((base / "skip.dat").string(), "a.log", base.string()); }).number(),
              zipErr::CannotOpen);
    EXPECT_EQ(test::readFile(base / "skip.dat"), "not wanted");
}

// A zip bomb in small: an entry of blanks that packs to a few kilobytes. An
// entry over the caller's limit is refused on its declared size before it
// inflates, and one whose declared size is false is refused as its data
// pass the limit; entries within the limit read as ever.
TEST_F(ZipLayer, AnEntryOverTheCallersLimitIsRefused) {
    const fs::path bomb = tmp / "bomb.zip";
    const std::size_t limit = 64 * 1024;
    writeRawArchive(bomb, {{"big.txt", std::string(4 * limit, ' ')}, {"small.txt", "fits"}});
    EXPECT_LT(fs::file_size(bomb), limit / 8);
    EXPECT_EQ(errorOf([&] { zipReadEntry(bomb.string(), "big.txt", "", limit); }).number(), zipErr::TooLarge);
    EXPECT_EQ(zipReadEntry(bomb.string(), "big.txt", "", 4 * limit).size(), 4 * limit);
    EXPECT_EQ(zipReadEntry(bomb.string(), "small.txt", "", 4), "fits");

    // The same archive declaring 40 bytes for big.txt in both its headers.
    const fs::path liar = tmp / "liar.zip";
    fs::copy_file(bomb, liar);
    ASSERT_TRUE(test::declareFirstEntrySize(liar, 40));
    const QorError e = errorOf([&] { zipReadEntry(liar.string(), "big.txt", "", limit); });
    EXPECT_TRUE(e.number() == zipErr::TooLarge || e.number() == zipErr::ReadFailed) << e.description();
}

// Unpacking a whole archive is limited the same way, over all its entries:
// an archive that declares more is refused before a byte is written, and one
// that declares less than it holds stops where it passes the limit.
TEST_F(ZipLayer, AnArchiveUnpackingOverTheCallersLimitIsRefused) {
    const fs::path bomb = tmp / "bomb.zip";
    const std::size_t limit = 64 * 1024;
    writeRawArchive(bomb, {{"a.txt", std::string(limit / 2, ' ')}, {"b.txt", std::string(limit / 2 + 1, ' ')}});
    const fs::path dest = tmp / "dest";
    EXPECT_EQ(errorOf([&] { zipExtractAll(bomb.string(), dest.string(), "", limit); }).number(), zipErr::TooLarge);
    EXPECT_TRUE(filesUnder(dest).empty());
    zipExtractAll(bomb.string(), dest.string(), "", limit + 1);
    EXPECT_EQ(filesUnder(dest), (std::vector<std::string>{"a.txt", "b.txt"}));

    // One entry declaring 40 bytes in both its headers while holding 4 limits.
    writeRawArchive(bomb, {{"big.txt", std::string(4 * limit, ' ')}});
    const fs::path liar = tmp / "liar.zip";
    fs::copy_file(bomb, liar);
    ASSERT_TRUE(test::declareFirstEntrySize(liar, 40));
    const fs::path dest2 = tmp / "dest2";
    const QorError e = errorOf([&] { zipExtractAll(liar.string(), dest2.string(), "", limit); });
    EXPECT_TRUE(e.number() == zipErr::TooLarge || e.number() == zipErr::ReadFailed) << e.description();
    EXPECT_TRUE(filesUnder(dest2).empty());
}
