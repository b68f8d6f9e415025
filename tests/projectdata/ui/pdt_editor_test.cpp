// The pipe data table editor: listing, backing up and loading the files of
// the pipe data folder, the save questions, saving back byte for byte, and
// the text window between toolbar and status bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <cstring>
#include <filesystem>
#include <memory>
#include <tuple>

#include "core/session.h"
#include "platform/paths.h"
#include "projectdata/pdt_editor.h"
#include "projectfiles/pipe_data.h"
#include "projectdata/ui/frm_edit_text.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "../core/settings_test_env.h"
#include "support/ui/screenshots.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

// Two small pipe data files, each of one pipe type, one size and one
// fitting, which the pipe data reader takes without a warning.
const std::string Alpha = "08:00,\r\n 1, 1, 1\r\n 1,120,1.000,0.0460,1,MS ,Alpha steel\r\n15\r\n15\r\n15\r\n"
                          "16.10\r\nSE,Elbow 90 deg screwed\r\n 0.76\r\n    2\r\n";
const std::string Beta = "09:15,\r\n 1, 1, 1\r\n 1,140,1.330,0.0015,1,CU ,Beta copper\r\n32\r\n32\r\n32\r\n"
                         "35.10\r\nTE,Tee flow turned 90 deg\r\n 1.50\r\n    6\r\n";
// A file's text as the editor shows it, in LF.
QString shown(const std::string& bytes) { return QString::fromStdString(bytes).replace("\r\n", "\n"); }

// pdtEditorFile returns an empty string to refuse an entry, or else the folder joined to the entry
// with one '/'. The cases show what is refused: an empty entry, "." and "..", names holding either
// kind of separator, and an absolute path. A plain name with a space is accepted.
TEST(PdtEditorFile, OnlyPlainNamesOfTheFolder) {
    // One entry to try, and whether pdtEditorFile should accept it.
    struct Case {
        const char* entry;
        bool accepted;
    } cases[] = {{"STD_PIPE.PDT", true}, {"my pipes.pdt", true}, {"", false},          {"..", false},
                 {".", false},           {"../x.pdt", false},    {"sub/x.pdt", false}, {"..\\x.pdt", false},
                 {"/etc/passwd", false}};
    for (const Case& c : cases) {
        // The folder is given without a trailing separator, so the expected path at the check
        // below has the '/' added exactly once.
        const std::string p = pdtEditorFile("/data/pipedata", c.entry);
        // An empty result counts as refused. The entry is streamed so that a failure names the
        // case.
        EXPECT_EQ(!p.empty(), c.accepted) << c.entry;
        if (c.accepted) {
            EXPECT_EQ(p, std::string("/data/pipedata/") + c.entry);
        }
    }
}

// Types a text into the page key by key, Enter for each line break.
void typeLines(QPlainTextEdit* page, const std::string& text) {
    // CR LF is turned into LF before the split, so a text ending in a break gives an empty last
    // piece. For Alpha, the last piece is "", so a final Return is typed and the page ends with a
    // break, as loading would leave it.
    const QStringList lines = shown(text).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Return goes between pieces, never before the first one, so N pieces give N-1 breaks.
        if (i > 0) QTest::keyClick(page, Qt::Key_Return);
        QTest::keyClicks(page, lines[i]);
    }
}

// Each test gets a fresh program folder, a fresh pipe data folder, a session pointing at both, and
// a scripted host that records each message and answers from the queued replies.
class PdtEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.ProgramFolder = program.str();
        // The pipe data folder is created even when a test writes no file into it, so the editor
        // always finds the folder.
        fs::create_directories(pdt.path());
        s.PdtFolder = pdt.str(); // without a trailing separator: the editor adds it
        // With unscripted messages not allowed, each test queues in replies the answers for the
        // messages it expects.
        ui.host.allowUnscripted = false;
    }
    // Destroys the window while the session and scripted host it was built on still exist.
    void TearDown() override {
        editor.reset();
    }
    // Showing, not constructing, lists the folder, makes the backups and loads the first listed
    // file. Tests that reopen must first clear or remove any backup that would raise the replace
    // question.
    std::unique_ptr<frmEditText> open() {
        auto w = std::make_unique<frmEditText>(s);
        w->show(); // the showing loads the first file
        return w;
    }
    // Members are destroyed in reverse order, so the settings scope outlives the session, the host
    // and the window.
    ScopedConfigHome config;
    // The editor copies each loaded file under program's tmp folder and backs it up beside itself
    // in pdt.
    TempDir program, pdt;
    WitnessedSession s;
    ScopedScriptedUi ui{s};
    std::unique_ptr<frmEditText> editor;
};

// Only files with the table extension are listed, so notes.txt stays out. Loading the single file
// shows it in LF, names it in the status panel, and writes two copies of its bytes.
TEST_F(PdtEditorTest, OpeningBacksUpAndLoadsTheOnlyFile) {
    writeFile(pdt / "STD_PIPE.PDT", Alpha);
    writeFile(pdt / "notes.txt", "not a table");
    editor = open();
    ASSERT_EQ(editor->ComFileList->count(), 1);
    EXPECT_EQ(editor->ComFileList->itemText(0), "STD_PIPE.PDT");
    EXPECT_EQ(editor->RicPage->toPlainText(), shown(Alpha));
    EXPECT_EQ(editor->fileNamePanel->text(), "STD_PIPE.PDT");
    // The backup takes the file's name with its extension replaced by .bak.
    EXPECT_EQ(readFile(pdt / "STD_PIPE.bak"), Alpha);
    EXPECT_EQ(readFile(program / "tmp/STD_PIPE.PDT"), Alpha);
    // No backup existed before this opening, so nothing was asked.
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(editor->windowTitle(), "Edit");
    // Nothing typed: closing asks nothing and writes nothing.
    editor->close();
    // The page was not modified, so the close asks nothing and the file keeps its bytes.
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(readFile(pdt / "STD_PIPE.PDT"), Alpha);
}

// A .bak that is already there brings the replace question before loading. No keeps the older
// backup, and the file is still loaded.
TEST_F(PdtEditorTest, ASecondOpeningAsksBeforeReplacingTheBackup) {
    writeFile(pdt / "STD_PIPE.PDT", Alpha);
    writeFile(pdt / "STD_PIPE.bak", "older backup");
    ui.host.replies = {MsgReply::No};
    editor = open();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "The backup file already exist, shall I replace it? ");
    EXPECT_EQ(ui.host.messages[0].title, "Backup existing file");
    // No left the older backup untouched.
    EXPECT_EQ(readFile(pdt / "STD_PIPE.bak"), "older backup");
    EXPECT_EQ(editor->RicPage->toPlainText(), shown(Alpha)); // loaded all the same
}

// The edited file is saved when another file is chosen, before the new one loads. The list order
// is read from the combo box instead of being assumed.
TEST_F(PdtEditorTest, ChangingFileWithEditsSavesIntoTheFileTheyCameFrom) {
    writeFile(pdt / "a.pdt", Alpha);
    writeFile(pdt / "b.pdt", Beta);
    editor = open();
    const QString first = editor->ComFileList->itemText(0), second = editor->ComFileList->itemText(1);
    const fs::path firstPath = pdt / first.toStdString(), secondPath = pdt / second.toStdString();
    // The bytes of both files are kept so each can be checked after the switch.
    const std::string firstBytes = readFile(firstPath), secondBytes = readFile(secondPath);

    // The last value changed from 2 to 20, its line's break taken away.
    editor->RicPage->moveCursor(QTextCursor::End);
    // The cursor stands after the final break. Backspace joins the last line to the end, and "0"
    // makes its "2" into "20".
    QTest::keyClick(editor->RicPage, Qt::Key_Backspace);
    QTest::keyClicks(editor->RicPage, "0");
    // Yes answers the save question asked on leaving the modified file.
    ui.host.replies = {MsgReply::Yes};
    editor->ComFileList->setCurrentIndex(1);
    // Calls the list's handler as a click would, after the index is changed.
    editor->ComFileList_Click();

    ASSERT_EQ(ui.host.messages.size(), 1u);
    // The question text carries CR LF breaks of its own.
    EXPECT_EQ(ui.host.messages[0].text, "The file has been modified do you wish to save\r\nyour changes before you exit?\r\n");
    EXPECT_EQ(ui.host.messages[0].title, "Save File");
    EXPECT_EQ(ui.host.messages[0].buttons, MsgButtons::YesNo);
    // firstBytes ends in "2\r\n". Dropping two bytes and adding "0\r\n" gives "20\r\n", so the
    // save puts back the file's CR LF and ends the last line.
    EXPECT_EQ(readFile(firstPath), firstBytes.substr(0, firstBytes.size() - 2) + "0\r\n"); // CR LF kept, the last line ended
    EXPECT_EQ(readFile(secondPath), secondBytes);             // the new one unchanged
    // currentFile joins the folder and the name with '/', since the folder was set without one.
    EXPECT_EQ(editor->currentFile(), pdt.str() + "/" + second.toStdString());
    EXPECT_EQ(editor->fileNamePanel->text(), second);
    // Loading the new file clears the modified flag, so another switch would ask nothing.
    EXPECT_FALSE(editor->RicPage->document()->isModified());
}

// Closing a modified page asks once. No leaves the file as it was. Yes writes the page, and the
// typed text lands at the start, where the cursor stands after loading.
TEST_F(PdtEditorTest, ClosingWithEditsAndNoWritesNothing_YesWritesThem) {
    writeFile(pdt / "a.pdt", Alpha);
    editor = open();
    QTest::keyClicks(editor->RicPage, "X");
    ui.host.replies = {MsgReply::No};
    editor->close();
    // Only the save question was asked. The No reply wrote nothing, so there was no failure
    // message.
    EXPECT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(readFile(pdt / "a.pdt"), Alpha);

    ui.host.clear();
    // The first opening left a.bak. Removing it keeps the second opening from asking to replace
    // it, a message with no queued reply.
    fs::remove(pdt / "a.bak");
    editor = open();
    QTest::keyClicks(editor->RicPage, "Y");
    ui.host.replies = {MsgReply::Yes};
    editor->reject(); // Esc closes as the close box does
    EXPECT_EQ(ui.host.messages.size(), 1u);
    // "Y" went in at the start of the page, before the loaded text.
    EXPECT_EQ(readFile(pdt / "a.pdt"), "Y" + Alpha);
}

// Save writes the page over the file, turning the LF the page holds back into CR LF. When the
// write fails, a message names the file.
TEST_F(PdtEditorTest, SaveWritesOverTheFileAndAFailureIsReported) {
    writeFile(pdt / "a.pdt", Alpha);
    editor = open();
    editor->RicPage->selectAll();
    // Typing replaces the whole selection, so the page holds Beta in LF.
    typeLines(editor->RicPage, Beta);
    editor->toolButton("save")->trigger();
    // The saved bytes equal Beta, so every typed LF was written as CR LF.
    EXPECT_EQ(readFile(pdt / "a.pdt"), Beta);
    EXPECT_TRUE(ui.host.messages.empty());

    // The folder taken away: the save says so and the program goes on.
    fs::remove_all(pdt.path());
    ui.host.replies = {MsgReply::OK};
    editor->mnuSave_Click();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    // The failure message names the file it could not write.
    EXPECT_NE(ui.host.messages[0].text.find("a.pdt"), std::string::npos);
}

// Yes to the save question when the save then fails (a read-only file,
// refused even for the superuser): neither another file nor the closing
// throws the edits away; once the file may be written, they are saved.
TEST_F(PdtEditorTest, AFailedSaveKeepsTheFileAndItsEditsOnScreen) {
    writeFile(pdt / "a.pdt", Alpha);
    writeFile(pdt / "b.pdt", Beta);
    editor = open();
    const QString first = editor->ComFileList->itemText(0);
    const fs::path firstPath = pdt / first.toStdString();
    const std::string firstBytes = readFile(firstPath);
    // The expected page after the edit below: the final break chopped off and "0" added, as
    // Backspace and "0" produce.
    const QString edited = editor->RicPage->toPlainText().chopped(1) + "0";
    // Focus makes the key events below reach the page.
    editor->RicPage->setFocus();
    editor->RicPage->moveCursor(QTextCursor::End);
    QTest::keyClick(editor->RicPage, Qt::Key_Backspace);
    QTest::keyClicks(editor->RicPage, "0");
    // Read-only for everyone, so the Yes to the save question ends in a failed write.
    fs::permissions(firstPath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    // Checks that the window still shows the first file with its edits and the modified flag, and
    // that the file on disk is untouched. The argument names the step in each failure.
    auto stillThere = [&](const char* when) {
        EXPECT_EQ(editor->currentFile(), pdt.str() + "/" + first.toStdString()) << when;
        EXPECT_EQ(editor->ComFileList->currentText().toStdString(), first.toStdString()) << when;
        EXPECT_EQ(editor->fileNamePanel->text().toStdString(), first.toStdString()) << when;
        EXPECT_EQ(editor->RicPage->toPlainText().toStdString(), edited.toStdString()) << when;
        EXPECT_TRUE(editor->RicPage->document()->isModified()) << when;
        EXPECT_EQ(readFile(firstPath), firstBytes) << when;
    };
    // The next file chosen from the list with the keyboard.
    ui.host.replies = {MsgReply::Yes, MsgReply::OK};
    editor->ComFileList->setFocus();
    // Down in the focused combo box moves to the next item. The editor must ask, fail to save and
    // stay on the first file.
    QTest::keyClick(editor->ComFileList, Qt::Key_Down);
    // Two messages: the question, then the failure that names the file.
    ASSERT_EQ(ui.host.messages.size(), 2u);
    EXPECT_EQ(ui.host.messages[0].title, "Save File");
    EXPECT_NE(ui.host.messages[1].text.find(first.toStdString()), std::string::npos) << "the failure is told";
    stillThere("after choosing another file");

    ui.host.clear();
    ui.host.replies = {MsgReply::Yes, MsgReply::OK};
    // A close that cannot save is refused, so the window stays shown.
    editor->close();
    EXPECT_EQ(ui.host.messages.size(), 2u);
    EXPECT_TRUE(editor->isVisible()) << "the window stays open";
    stillThere("after closing");
    ui.host.clear();
    ui.host.replies = {MsgReply::Yes, MsgReply::OK};
    // Esc pressed in the page takes the same path as closing: question, failed save, window kept.
    QTest::keyClick(editor->RicPage, Qt::Key_Escape);
    EXPECT_EQ(ui.host.messages.size(), 2u);
    EXPECT_TRUE(editor->isVisible());
    stillThere("after Esc");

    // Gives write permission back, so the next save succeeds.
    fs::permissions(firstPath, fs::perms::owner_write, fs::perm_options::add);
    ui.host.clear();
    // Only the question is expected now, since no failure follows.
    ui.host.replies = {MsgReply::Yes};
    editor->close();
    EXPECT_EQ(ui.host.messages.size(), 1u);
    EXPECT_FALSE(editor->isVisible());
    // The edits saved at last, with CR LF put back as in the earlier switch test.
    EXPECT_EQ(readFile(firstPath), firstBytes.substr(0, firstBytes.size() - 2) + "0\r\n");
}

// A text whose last line the user left without its break is saved with
// every line ended, so the pipe data reader takes the file whole.
TEST_F(PdtEditorTest, ALastLineLeftWithoutItsBreakIsSavedEndedAndReadsBack) {
    // The shipped table from the source tree is used, so the reader's counts below are the shipped
    // file's.
    const std::string shipped = readFile(fs::path(QOR_SOURCE_DIR) / "data/program/pipedata/STD_PIPE.PDT");
    // The cutting below assumes the shipped file ends in CR LF.
    ASSERT_EQ(shipped.substr(shipped.size() - 2), "\r\n");
    writeFile(pdt / "STD_PIPE.PDT", shipped);
    editor = open();
    editor->RicPage->setFocus();
    editor->RicPage->moveCursor(QTextCursor::End);
    QTest::keyClick(editor->RicPage, Qt::Key_Backspace); // the last line's break
    // Guards that the Backspace took the break away before saving.
    ASSERT_FALSE(editor->RicPage->toPlainText().endsWith('\n'));
    editor->toolButton("save")->trigger();
    EXPECT_TRUE(ui.host.messages.empty());
    // Save ends the last line again, so the file comes back byte for byte.
    EXPECT_EQ(readFile(pdt / "STD_PIPE.PDT"), shipped);

    // The last line typed without a break, in a file of CR LF or of LF: it
    // is saved ended alike and the reader takes the file.
    const std::string lf = [&] {
        std::string t;
        for (char c : shipped)
            if (c != '\r') t += c;
        return t;
    }();
    // Runs once for the CR LF file and once for the LF file, each with the two bytes or one byte
    // of its own ending.
    for (const auto& [what, bytes, end] : {std::tuple{"CR LF", shipped, std::string("\r\n")},
                                           std::tuple{"LF", lf, std::string("\n")}}) {
        SCOPED_TRACE(what);
        // cut is the file without its final break.
        const std::string cut = bytes.substr(0, bytes.size() - end.size());
        // lastBreak ends the next-to-last line. The file is written with every line but the last,
        // and the rest of cut is the last line, typed below.
        const std::size_t lastBreak = cut.rfind('\n');
        writeFile(pdt / "STD_PIPE.PDT", cut.substr(0, lastBreak + 1));
        // The opening in the previous round made a backup. Without removing it, this opening would
        // ask to replace it.
        fs::remove(pdt / "STD_PIPE.bak");
        editor = open();
        editor->RicPage->setFocus();
        editor->RicPage->moveCursor(QTextCursor::End);
        // The last line is typed without a Return, so the page ends without a break.
        QTest::keyClicks(editor->RicPage, QString::fromStdString(cut.substr(lastBreak + 1)));
        editor->mnuSave_Click();
        // Each file is saved with its own line ending: the LF file gets "\n" on its last line, not
        // "\r\n".
        EXPECT_EQ(readFile(pdt / "STD_PIPE.PDT"), bytes);

        // A second session reads the saved file through the pipe data reader, with its own
        // scripted host to catch any message.
        WitnessedSession reader;
        ScopedScriptedUi readerUi{reader};
        reader.ProgramFolder = program.str();
        // Here the folder carries a trailing separator, unlike the fixture's, and the expected
        // path below still has a single '/'.
        reader.PdtFolder = pdt.str() + "/";
        reader.sd[sdv::PipeDataFolder] = pdt.str();
        reader.sd[sdv::PipeDataHomeFolder] = pdt.str();
        reader.sd[sdv::PipeDataFileName] = "STD_PIPE.PDT";
        reader.NewLine = "\r\n";
        int warnings = 0;
        // Counts the reader's warnings instead of showing them.
        reader.hosts.warningDialog = [&](Session&) { ++warnings; };
        readPipeDataFile(reader);
        EXPECT_EQ(warnings, 0);
        EXPECT_TRUE(readerUi.host.messages.empty());
        EXPECT_EQ(reader.IntVars[iv::WarningReply], 0);
        // All 14 sizes are read, so no line was lost or cut.
        EXPECT_EQ(reader.IntVars[iv::PipeSizeCount], 14);
        EXPECT_EQ(reader.sd[sdv::PipeDataFilePath], pdt.str() + "/STD_PIPE.PDT");
    }
}

// Save reads the text through the pipe data reader first. A text it would
// refuse (and give way to STD_PIPE.PDT) is named with its file, line and
// value, and nothing is written: the text and its edits stay, the save
// question on closing is asked again and refused again. A text it reads,
// warnings and all, is saved.
TEST_F(PdtEditorTest, ATextThePipeDataReaderWouldRefuseIsNamedAndNotSaved) {
    const std::string shipped = readFile(fs::path(QOR_SOURCE_DIR) / "data/program/pipedata/STD_PIPE.PDT");
    // An edit replaces the first match of was in the 1-based line with typed.
    struct Edit {
        int line;
        const char* was;
        const char* typed;
    };
    const struct {
        const char* what;
        std::vector<Edit> edits;
        // The fragments the refusal must contain, such as line number, value and rule.
        std::vector<std::string> told; // empty: the text is saved
    } cases[] = {
        {"more valve types than the file holds, a first row of words",
         {{2, "11,14, 7", "11,14, 99"}, {3, " 1,120", "x1,abc"}},
         {"line 2", "valve types 99", "call for 873 values", "it holds 483"}},
        {"a count that is no number", {{2, "11,14, 7", "11,1x, 7"}}, {"Line 2", "\"1x\"", "not a number"}},
        {"a length that is no number", {{35, " 0.76", "abc"}}, {"Line 35", "\"abc\"", "not a number"}},
        {"a bore below 0", {{17, "16.10", "-16.10"}}, {"Line 17", "-16.1", "cannot be below 0"}},
        {"a number beyond the tables", {{42, "    2", "1e999"}}, {"Line 42", "1e999", "beyond the range"}},
        {"a first row of words, warned of when read", {{3, " 1,120", "x1,abc"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(pdt / "TEST.PDT", shipped);
        fs::remove(pdt / "TEST.bak");
        ui.host.clear();
        editor = open();
        ASSERT_EQ(editor->ComFileList->currentText(), "TEST.PDT");
        for (const Edit& e : c.edits) {
            // Text blocks count from 0 and the cases count lines from 1.
            const QTextBlock block = editor->RicPage->document()->findBlockByNumber(e.line - 1);
            const int at = int(block.text().indexOf(QString::fromLatin1(e.was)));
            // Stops the case if its old text is not on that line of the shipped file.
            ASSERT_GE(at, 0) << e.was;
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + at);
            // Selects the old text, so the typing replaces it.
            cursor.setPosition(block.position() + at + int(std::strlen(e.was)), QTextCursor::KeepAnchor);
            editor->RicPage->setTextCursor(cursor);
            QTest::keyClicks(editor->RicPage, QString::fromLatin1(e.typed));
        }
        const QString edited = editor->RicPage->toPlainText();
        // The path is kept so the refusal can be checked for it.
        const std::string path = editor->currentFile();
        // OK acknowledges a refusal. A saved text uses no reply.
        ui.host.replies = {MsgReply::OK};
        editor->toolButton("save")->trigger();
        if (c.told.empty()) {
            // The streamed front() is evaluated only when the expectation fails, that is, when a
            // message exists.
            EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
            // The saved bytes, shown in LF, must equal the page as edited.
            EXPECT_EQ(shown(readFile(pdt / "TEST.PDT")), edited);
            WitnessedSession reader;
            ScopedScriptedUi readerUi{reader};
            reader.ProgramFolder = program.str();
            reader.PdtFolder = pdt.str() + "/";
            reader.sd[sdv::PipeDataFolder] = reader.sd[sdv::PipeDataHomeFolder] = pdt.str();
            reader.sd[sdv::PipeDataFileName] = "TEST.PDT";
            int warnings = 0;
            reader.hosts.warningDialog = [&](Session&) { ++warnings; };
            readPipeDataFile(reader);
            EXPECT_EQ(warnings, 2); // [Error 21] and [Error 22]
            EXPECT_EQ(reader.IntVars[iv::PipeSizeCount], 14);
            EXPECT_TRUE(readerUi.host.messages.empty());
            continue;
        }
        // The refusal is the one message, titled as the save question is.
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const std::string& text = ui.host.messages[0].text;
        EXPECT_EQ(ui.host.messages[0].title, "Save File");
        EXPECT_NE(text.find(path), std::string::npos) << text;
        EXPECT_NE(text.find("has not been saved"), std::string::npos) << text;
        for (const std::string& told : c.told) EXPECT_NE(text.find(told), std::string::npos) << told << " in " << text;
        // Nothing was written, so the file keeps the shipped bytes.
        EXPECT_TRUE(readFile(pdt / "TEST.PDT") == shipped);
        EXPECT_EQ(editor->RicPage->toPlainText(), edited);
        // The edits stay on the page and the page stays modified, so closing asks again.
        EXPECT_TRUE(editor->RicPage->document()->isModified());

        // Yes to the question on closing: refused again, the window stays.
        ui.host.clear();
        // Yes to the close question, then OK to the same refusal.
        ui.host.replies = {MsgReply::Yes, MsgReply::OK};
        editor->close();
        ASSERT_EQ(ui.host.messages.size(), 2u);
        // The second message repeats the refusal, with the case's first fragment.
        EXPECT_NE(ui.host.messages[1].text.find(c.told.front()), std::string::npos);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->RicPage->toPlainText(), edited);
        EXPECT_TRUE(readFile(pdt / "TEST.PDT") == shipped);
        ui.host.clear();
        // No drops the edits, so this close goes through.
        ui.host.replies = {MsgReply::No};
        editor->close();
        EXPECT_FALSE(editor->isVisible());
    }
}

// With no files, no file is loaded, no backup is made and currentFile stays empty. Closing then
// asks nothing.
TEST_F(PdtEditorTest, AnEmptyFolderLoadsNothingAndAsksNothing) {
    editor = open();
    EXPECT_EQ(editor->ComFileList->count(), 0);
    EXPECT_TRUE(editor->RicPage->toPlainText().isEmpty());
    EXPECT_TRUE(editor->currentFile().empty());
    editor->close();
    EXPECT_TRUE(ui.host.messages.empty());
}

// The file is removed after it was listed. Choosing it again loads an empty page with a blank name
// panel, and Save still writes to the listed path, creating the file.
TEST_F(PdtEditorTest, AListedFileThatIsGoneLeavesAnEmptyPageAndIsCreatedBySave) {
    writeFile(pdt / "a.pdt", Alpha);
    editor = open();
    fs::remove(pdt / "a.pdt");
    editor->ComFileList_Click();
    EXPECT_TRUE(editor->RicPage->toPlainText().isEmpty());
    EXPECT_TRUE(editor->fileNamePanel->text().isEmpty());
    typeLines(editor->RicPage, Beta);
    editor->mnuSave_Click();
    EXPECT_EQ(readFile(pdt / "a.pdt"), Beta);
}

// A name typed into the combo box that climbs out of the folder is refused with one message. The
// current file and its text stay as they were.
TEST_F(PdtEditorTest, ATypedNameOutsideTheListIsNotOpened) {
    writeFile(pdt / "a.pdt", Alpha);
    writeFile(program / "secret.pdt", "SECRET");
    editor = open();
    // A relative path from the pipe data folder to a file in the program folder.
    editor->ComFileList->setEditText("../" + QString::fromStdString(program.path().filename().string()) + "/secret.pdt");
    ui.host.replies = {MsgReply::OK};
    editor->ComFileList_Click();
    EXPECT_EQ(ui.host.messages.size(), 1u);
    // The editor kept the first loaded file.
    EXPECT_EQ(editor->currentFile(), pdt.str() + "/a.pdt");
    EXPECT_EQ(editor->RicPage->toPlainText(), shown(Alpha));
}

// The toolbar's action names come in a fixed order with separators between them. Cut and copy
// follow the selection, undo follows the page's history, and save is always enabled.
TEST_F(PdtEditorTest, ToolbarAndEditCommandsFollowTheTextWindow) {
    writeFile(pdt / "a.pdt", Alpha);
    editor = open();
    QStringList keys;
    for (QAction* a : editor->Toolbar1->actions()) keys << a->objectName();
    EXPECT_EQ(keys, QStringList({"save", "sp1", "cut", "copy", "paste", "sp2", "undo", "sp3", "ComFileListButton"}));
    // After loading there is no selection and no undo step.
    EXPECT_FALSE(editor->toolButton("cut")->isEnabled());
    EXPECT_FALSE(editor->toolButton("undo")->isEnabled());
    EXPECT_TRUE(editor->toolButton("save")->isEnabled());

    editor->RicPage->selectAll();
    EXPECT_TRUE(editor->toolButton("cut")->isEnabled());
    EXPECT_TRUE(editor->toolButton("copy")->isEnabled());
    editor->toolButton("cut")->trigger();
    EXPECT_TRUE(editor->RicPage->toPlainText().isEmpty());
    // Cutting makes an undo step and puts the text on the clipboard, so paste is enabled.
    EXPECT_TRUE(editor->toolButton("undo")->isEnabled());
    EXPECT_TRUE(editor->toolButton("paste")->isEnabled());
    editor->toolButton("undo")->trigger();
    // Undo brings back the whole text.
    EXPECT_EQ(editor->RicPage->toPlainText(), shown(Alpha));
    // Opening the Edit menu refreshes its items from the clipboard and the page.
    editor->mnuEdit_Click();
    EXPECT_TRUE(editor->mnuPaste->isEnabled());
}

// At each size the page starts at the left edge, between the toolbar's bottom and the status bar's
// top, and within the window's width. The list keeps a width of 133, which is 2000 / 15 in integer
// division.
TEST_F(PdtEditorTest, TheTextWindowFillsTheSpaceBetweenToolbarAndStatusBar) {
    writeFile(pdt / "STD_PIPE.PDT", readFile(fs::path(QOR_SOURCE_DIR) / "data/program/pipedata/STD_PIPE.PDT"));
    editor = open();
    editor->resize(600, 420);
    // Lets the queued layout events run before the geometry is read.
    QTest::qWait(0);
    EXPECT_TRUE(editor->grab().save(qor::test::screenshotPath("pdt_editor.png")));
    for (QSize size : {QSize(440, 340), QSize(800, 600), QSize(200, 120)}) {
        editor->resize(size);
        QTest::qWait(0);
        const QRect text = editor->RicPage->geometry();
        EXPECT_EQ(text.left(), 0);
        EXPECT_GE(text.top(), editor->Toolbar1->geometry().bottom());
        EXPECT_LE(text.bottom(), editor->StatusBar->geometry().top());
        EXPECT_LE(text.right(), editor->width());
        EXPECT_EQ(editor->ComFileList->width(), 2000 / 15);
    }
}

} // namespace
} // namespace qor::test
