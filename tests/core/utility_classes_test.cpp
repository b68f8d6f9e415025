// CFile, CTempFile, CBag and CSpecialFolders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/cfile.h"
#include "platform/errors.h"
#include "core/shell_folders.h"
#include "core/temp_file.h"
#include "core/value_bag.h"
#include "support/test_paths.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

// Runs f and returns the QorError it raised (number 0 when none).
template <class F>
QorError raised(F&& f) {
    // Gives back the QorError f throws; any other exception still passes through, and a run that
    // throws nothing yields number 0 with empty source and description.
    try {
        f();
    } catch (const QorError& e) {
        return e;
    }
    return QorError(0, "", "");
}

} // namespace

TEST(CFile, NumberedErrors) {
    test::TempDir dir;
    CFile f;
    EXPECT_EQ(f.PathFileName(), "");
    // Exists called before any Init raises 17421 with source QOR.CFile.
    QorError e = raised([&] { f.Exists(); });
    EXPECT_EQ(e.number(), 17421);
    EXPECT_EQ(e.source(), "QOR.CFile");
    EXPECT_EQ(e.description(),
              "Object not properly initialized. Set the PathFileName property to a non-empty value first");

    f.Init((dir / "a.txt").string());
    // A rejected name leaves the earlier one in place, as the check below shows.
    e = raised([&] { f.Init(""); });
    EXPECT_EQ(e.number(), 17422);
    EXPECT_EQ(e.description(), "Invalid file name");
    EXPECT_EQ(f.PathFileName(), (dir / "a.txt").string()); // unchanged

    // a.txt is named but not yet written, so Size, Copy, Delete and Contents each raise 17423; a
    // target of only spaces counts as an invalid name, 17422.
    e = raised([&] { f.Size(); });
    EXPECT_EQ(e.number(), 17423);
    EXPECT_EQ(e.description(), "File not found");
    EXPECT_EQ(raised([&] { f.Copy("  "); }).number(), 17422);
    EXPECT_EQ(raised([&] { f.Copy((dir / "b.txt").string()); }).number(), 17423);
    EXPECT_EQ(raised([&] { f.Delete(); }).number(), 17423);
    EXPECT_EQ(raised([&] { f.Contents(); }).number(), 17423);

    test::writeFile(dir / "a.txt", "x");
    // Now the source exists, so the folders missing under the target make the copy and the move
    // themselves fail, 17424 and 17425.
    e = raised([&] { f.Copy((dir / "no" / "such" / "b.txt").string()); });
    EXPECT_EQ(e.number(), 17424);
    EXPECT_EQ(e.description(), "File copy failed");
    e = raised([&] { f.Move((dir / "no" / "such" / "b.txt").string()); });
    EXPECT_EQ(e.number(), 17425);
    EXPECT_EQ(e.description(), "File move failed");
    e = raised([&] { f.IdenticalWith((dir / "other.txt").string()); });
    EXPECT_EQ(e.number(), 17423);

    fs::create_directory(dir / "folder");
    CFile folder;
    folder.Init((dir / "folder").string());
    e = raised([&] { folder.Delete(); });
    // Delete on a folder raises its own 17426.
    EXPECT_EQ(e.number(), 17426);
    EXPECT_EQ(e.description(), "File delete failed");
}

TEST(CFile, NameParts) {
    CFile f;
    // The extension is taken after the last dot, so "report.final" keeps its inner dot; the path
    // keeps its trailing separator.
    f.Init("C:\\dir\\report.final.txt");
    EXPECT_EQ(f.fileName(), "report.final");
    EXPECT_EQ(f.FileExt(), "txt");
    EXPECT_EQ(f.FilePath(), "C:\\dir\\");
    // A dot in a folder's name is not taken for an extension when the name itself has none.
    f.setPathFileName("C:\\dir.old\\readme");
    EXPECT_EQ(f.fileName(), "readme");
    EXPECT_EQ(f.FileExt(), "");
    EXPECT_EQ(f.FilePath(), "C:\\dir.old\\");
    f.Init("/jobs/v1.2/site.qor");
    EXPECT_EQ(f.fileName(), "site");
    EXPECT_EQ(f.FilePath(), "/jobs/v1.2/");
}

TEST(CFile, ContentsSizeCopyMoveDelete) {
    test::TempDir dir;
    CFile f;
    f.Init((dir / "Data.txt").string());
    // setContents ends what it writes with CR LF: four bytes plus those two give the Size of 6.
    f.setContents("caf\xe9");
    EXPECT_EQ(test::readFile(dir / "Data.txt"), "caf\xe9\r\n"); // bytes kept as stored
    EXPECT_EQ(f.Contents(), "caf\xe9\r\n");
    EXPECT_EQ(f.Size(), 6);
    EXPECT_TRUE(f.Exists());
    EXPECT_FALSE(f.ReadOnly());
    EXPECT_EQ(f.Attributes() & fileAttr::Directory, 0);

    test::writeFile(dir / "copy.txt", "older and longer");
    // Spaces round the target are trimmed, and the longer file already there is replaced whole,
    // with no tail of its old text left.
    f.Copy(" " + (dir / "copy.txt").string() + " ");
    EXPECT_EQ(test::readFile(dir / "copy.txt"), "caf\xe9\r\n");

    // Move leaves PathFileName on the old name, so Exists now looks there and finds nothing.
    f.Move((dir / "moved.txt").string());
    EXPECT_EQ(f.PathFileName(), (dir / "Data.txt").string());
    EXPECT_FALSE(f.Exists());
    EXPECT_EQ(test::readFile(dir / "moved.txt"), "caf\xe9\r\n");

    CFile m;
    m.Init((dir / "MOVED.TXT").string()); // other capitals reach the same file
    m.Delete();
    EXPECT_FALSE(fs::exists(dir / "moved.txt"));
    // Delete keeps the spelling it was given, though it removed the file under another.
    EXPECT_EQ(m.PathFileName(), (dir / "MOVED.TXT").string());
}

TEST(CFile, MoveNeverReplacesAnotherFile) {
    test::TempDir dir;
    test::writeFile(dir / "a.txt", "a");
    test::writeFile(dir / "b.txt", "b");
    CFile f;
    f.Init((dir / "a.txt").string());
    // The target exists, so the move fails with 17425 and b.txt keeps its own text.
    EXPECT_EQ(raised([&] { f.Move((dir / "b.txt").string()); }).number(), 17425);
    EXPECT_EQ(test::readFile(dir / "b.txt"), "b");
}

TEST(CFile, ExistsAcceptsFoldersAndPatterns) {
    test::TempDir dir;
    fs::create_directory(dir / "sub");
    test::writeFile(dir / "x1.qor", "");
    CFile f;
    f.Init((dir / "sub").string());
    EXPECT_TRUE(f.Exists());
    EXPECT_NE(f.Attributes() & fileAttr::Directory, 0);
    // A wildcard pattern exists when any file matches it, matched here without regard to capitals.
    f.Init((dir / "*.QOR").string());
    EXPECT_TRUE(f.Exists());
    f.Init((dir / "*.pdt").string());
    EXPECT_FALSE(f.Exists());
}

// "\\" is a letter of a name here: a file named "a\\b.QOR" is found,
// read and named as that one file, not as "b.QOR" in a folder "a".
TEST(CFile, ANameHoldingABackslashIsOneFile) {
    test::TempDir dir;
    test::writeFile(dir / "a\\b.QOR", "ab");
    CFile f;
    f.Init((dir / "a\\b.QOR").string());
    EXPECT_TRUE(f.Exists());
    EXPECT_EQ(f.Contents(), "ab");
    EXPECT_EQ(f.Size(), 2);
    EXPECT_EQ(f.fileName(), "a\\b");
    EXPECT_EQ(f.FileExt(), "QOR");
    // Unlike in NameParts, the "\\" after the last "/" stays in the name, and the path is the temp
    // folder with one "/".
    EXPECT_EQ(f.FilePath(), dir.str() + "/");
    // A like name with no file written behind it is reported absent.
    f.Init((dir / "c\\d.QOR").string());
    EXPECT_FALSE(f.Exists());
}

TEST(CFile, ReadOnlyAttribute) {
    test::TempDir dir;
    test::writeFile(dir / "r.txt", "x");
    // Write permission is removed for owner, group and others, which ReadOnly and the ReadOnly
    // attribute bit must both report.
    fs::permissions(dir / "r.txt", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    CFile f;
    f.Init((dir / "r.txt").string());
    EXPECT_TRUE(f.ReadOnly());
    EXPECT_NE(f.Attributes() & fileAttr::ReadOnly, 0);
}

TEST(CFile, IdenticalWith) {
    test::TempDir dir;
    // Files of 16384 bytes: two differs from one only in its last byte, three matches it byte for
    // byte.
    std::string block(16384, 'a');
    test::writeFile(dir / "one.bin", block);
    block.back() = 'b';
    test::writeFile(dir / "two.bin", block);
    test::writeFile(dir / "three.bin", std::string(16384, 'a'));
    test::writeFile(dir / "e1", "");
    test::writeFile(dir / "e2", "");
    test::writeFile(dir / "long1", std::string(40000, 'z') + "1");
    test::writeFile(dir / "long2", std::string(40000, 'z') + "2");

    CFile f;
    f.Init((dir / "one.bin").string());
    // Other capitals reach the same file, which is identical with itself.
    EXPECT_TRUE(f.IdenticalWith((dir / "ONE.BIN").string()));
    EXPECT_FALSE(f.IdenticalWith((dir / "two.bin").string()));
    EXPECT_TRUE(f.IdenticalWith((dir / "three.bin").string()));
    f.Init((dir / "e1").string());
    EXPECT_TRUE(f.IdenticalWith((dir / "e2").string()));
    // An empty file and a full one differ.
    EXPECT_FALSE(f.IdenticalWith((dir / "one.bin").string()));
    f.Init((dir / "long1").string()); // differs in the part after the whole blocks
    EXPECT_FALSE(f.IdenticalWith((dir / "long2").string()));
    // An empty name to compare with raises 17422, as for any invalid name.
    EXPECT_EQ(raised([&] { f.IdenticalWith(""); }).number(), 17422);
}

TEST(CFile, FilesDifferingOnlyInCapitalsAreCompared) {
    test::TempDir dir;
    test::writeFile(dir / "a.txt", "one");
    test::writeFile(dir / "A.txt", "two");
    CFile f;
    // With a.txt and A.txt present as separate files, each name reaches its own file, so their
    // different contents are seen.
    f.Init((dir / "a.txt").string());
    EXPECT_FALSE(f.IdenticalWith((dir / "A.txt").string()));
}

TEST(CTempFile, DefaultsAndNewFiles) {
    CTempFile t;
    EXPECT_EQ(t.Prefix(), "???");
    EXPECT_EQ(t.Path(), t.GetTempPath());
    EXPECT_EQ(t.GetTempPath().back(), '/');

    test::TempDir dir;
    t.Init("qorx", dir.str());
    // Each call creates a new empty file in the given folder and returns its name, so two calls
    // give two names.
    const std::string a = t.GetTempFile();
    const std::string b = t.GetTempFile();
    EXPECT_NE(a, b);
    EXPECT_EQ(fs::path(a).parent_path(), dir.path());
    EXPECT_EQ(fs::path(a).filename().string().rfind("qor", 0), 0u);
    // Three characters of the prefix only: three, six random ones and ".TMP".
    // (The random part may itself begin with "x", so its length tells.)
    EXPECT_EQ(fs::path(a).filename().string().size(), 13u) << a;
    EXPECT_EQ(fs::path(a).extension(), ".TMP");
    EXPECT_TRUE(fs::is_regular_file(a));
    EXPECT_EQ(fs::file_size(a), 0u);

    // A prefix shorter than three characters is taken as it is.
    t.Init("Q", dir.str());
    EXPECT_EQ(fs::path(t.GetTempFile()).filename().string()[0], 'Q');
    // A path of only spaces falls back to the system temp path instead of failing.
    t.Init("abc", "   ");
    EXPECT_EQ(t.Path(), t.GetTempPath());
}

TEST(CTempFile, NumberedErrors) {
    test::TempDir dir;
    CTempFile t;
    t.Init("abc", dir.str());
    // A failed setter keeps the old value; the path below behaves the same.
    QorError e = raised([&] { t.setPrefix(""); });
    EXPECT_EQ(e.number(), 18301);
    EXPECT_EQ(e.source(), "QOR.CTempFile");
    EXPECT_EQ(e.description(), "Invalid prefix. Use a 3 characters string");
    EXPECT_EQ(t.Prefix(), "abc");

    e = raised([&] { t.setPath((dir / "missing").string()); });
    EXPECT_EQ(e.number(), 18302);
    EXPECT_EQ(e.description(), "Invalid path");
    EXPECT_EQ(t.Path(), dir.str());
    // Though xyz would be a valid prefix, the bad path makes the whole Init fail and the prefix
    // stays abc.
    EXPECT_EQ(raised([&] { t.Init("xyz", (dir / "missing").string()); }).number(), 18302);
    EXPECT_EQ(t.Prefix(), "abc"); // a failed Init changes nothing

    CTempFile fresh; // prefix "???": not a name a file may carry
    e = raised([&] { fresh.GetTempFile(); });
    EXPECT_EQ(e.number(), 18303);
    EXPECT_EQ(e.description(), "Cannot get temporary file name");
    test::writeFile(dir / "plain.txt", "");
    // setPath accepts a plain file because it exists; only GetTempFile then fails to create a file
    // under it.
    t.setPath((dir / "plain.txt").string()); // names something, but not a folder
    EXPECT_EQ(raised([&] { t.GetTempFile(); }).number(), 18303);
}

TEST(CBag, NewBag) {
    CBag b;
    // An empty bag counts -1, and Item on it returns an empty variant instead of raising; sorting
    // it changes nothing.
    EXPECT_EQ(b.count(), -1);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(b.Item(1)));
    b.sort();
    EXPECT_EQ(b.count(), -1);
    EXPECT_FALSE(b.HaveItem(1.0));
}

TEST(CBag, DistinctValuesSorted) {
    CBag b;
    // Duplicates are dropped, so four adds leave three values, read back from index 1 after
    // sorting.
    for (double v : {3.0, 1.0, 3.0, 2.0}) b.AddItem(v);
    EXPECT_EQ(b.count(), 3);
    b.sort();
    EXPECT_EQ(std::get<double>(b.Item(1)), 1.0);
    EXPECT_EQ(std::get<double>(b.Item(2)), 2.0);
    EXPECT_EQ(std::get<double>(b.Item(3)), 3.0);
    const QorError e = raised([&] { b.Item(4); });
    EXPECT_EQ(e.number(), err::SubscriptOutOfRange);
    // Once the bag has values, Item raises SubscriptOutOfRange below 1 and past the count.
    EXPECT_EQ(raised([&] { b.Item(0); }).number(), err::SubscriptOutOfRange);
}

TEST(CBag, LooseEquality) {
    CBag b;
    b.AddItem(2.0);
    b.AddItem(static_cast<double>(2)); // another numeric type, same value
    EXPECT_EQ(b.count(), 1);
    // Texts compare with capitals mattering, so a and A are two entries beside the one number:
    // three in all.
    b.AddItem(std::string("a"));
    b.AddItem(std::string("A"));
    EXPECT_EQ(b.count(), 3);
    EXPECT_TRUE(b.HaveItem(std::string("A")));
    // A text never equals a number, even one that reads the same.
    EXPECT_FALSE(b.HaveItem(std::string("2")));
}

TEST(CBag, EmptyLookingFirstValueIsReplaced) {
    CBag b;
    // A first value of 0 leaves the count at 0, and the next value takes its place, so Item(1) is
    // 5.
    b.AddItem(0.0);
    EXPECT_EQ(b.count(), 0);
    b.AddItem(5.0);
    EXPECT_EQ(b.count(), 1);
    EXPECT_EQ(std::get<double>(b.Item(1)), 5.0);
}

TEST(CBag, SortsLongerListsAndMixedValues) {
    CBag b;
    // Nine numbers, then 0.5 makes ten, plus two texts make twelve; the loop checks that the first
    // ten rise strictly.
    for (double v : {9.0, 4.0, 7.0, 1.0, 8.0, 2.0, 6.0, 3.0, 5.0}) b.AddItem(v);
    b.AddItem(std::string("b"));
    b.AddItem(std::string("B"));
    b.AddItem(0.5);
    b.sort();
    const auto all = b.ReturnBag();
    ASSERT_EQ(all.size(), 12u);
    for (size_t i = 0; i + 1 < 10; ++i) EXPECT_LT(std::get<double>(all[i]), std::get<double>(all[i + 1]));
    EXPECT_EQ(std::get<std::string>(all[10]), "B"); // texts after numbers, by character code
    EXPECT_EQ(std::get<std::string>(all[11]), "b");
}

TEST(CSpecialFolders, PathsEndInASeparator) {
    // XDG_CONFIG_HOME is pointed at a temporary folder, then set back or unset as it was found, so
    // later tests see the environment unchanged.
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    test::TempDir dir;
    setenv("XDG_CONFIG_HOME", dir.str().c_str(), 1);
    CSpecialFolders f;
    // Folder 26 is read from XDG_CONFIG_HOME here and returned with a "/" appended; folder 5 is
    // checked only for its ending separator.
    EXPECT_EQ(f.GetPath(26), dir.str() + "/");
    EXPECT_EQ(f.GetPath(5).back(), '/');
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");

    // An unknown folder number raises 18161 with source QOR.CSpecialFolders.
    const QorError e = raised([&] { f.GetPath(9999); });
    EXPECT_EQ(e.number(), 18161);
    EXPECT_EQ(e.source(), "QOR.CSpecialFolders");
    EXPECT_EQ(e.description(), "Cannot get path");
}
