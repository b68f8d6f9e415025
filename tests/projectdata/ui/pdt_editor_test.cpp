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
#include <QToolBar>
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

namespace qor::test {
namespace {

namespace fs = std::filesystem;

const std::string Alpha = "ALPHA PIPE\r\n25,26.6\r\n";
const std::string Beta = "BETA PIPE\r\n32,35.1\r\n";

TEST(PdtEditorFile, OnlyPlainNamesOfTheFolder) {
    struct Case {
        const char* entry;
        bool accepted;
    } cases[] = {{"STD_PIPE.PDT", true}, {"my pipes.pdt", true}, {"", false},          {"..", false},
                 {".", false},           {"../x.pdt", false},    {"sub/x.pdt", false}, {"..\\x.pdt", false},
                 {"/etc/passwd", false}};
    for (const Case& c : cases) {
        const std::string p = pdtEditorFile("/data/pipedata", c.entry);
        EXPECT_EQ(!p.empty(), c.accepted) << c.entry;
        if (c.accepted) {
            EXPECT_EQ(p, std::string("/data/pipedata/") + c.entry);
        }
    }
}

class PdtEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.ProgramFolder = program.str();
        fs::create_directories(pdt.path());
        s.PdtFolder = pdt.str(); // without a trailing separator: the editor adds it
        ui.host.allowUnscripted = false;
    }
    void TearDown() override {
        editor.reset();
    }
    std::unique_ptr<frmEditText> open() {
        auto w = std::make_unique<frmEditText>(s);
        w->show(); // the showing loads the first file
        return w;
    }
    ScopedConfigHome config;
    TempDir program, pdt;
    Session s;
    ScopedScriptedUi ui{s};
    std::unique_ptr<frmEditText> editor;
};

TEST_F(PdtEditorTest, OpeningBacksUpAndLoadsTheOnlyFile) {
    writeFile(pdt / "STD_PIPE.PDT", Alpha);
    writeFile(pdt / "notes.txt", "not a table");
    editor = open();
    ASSERT_EQ(editor->ComFileList->count(), 1);
    EXPECT_EQ(editor->ComFileList->itemText(0), "STD_PIPE.PDT");
    EXPECT_EQ(editor->RicPage->toPlainText(), "ALPHA PIPE\n25,26.6\n");
    EXPECT_EQ(editor->fileNamePanel->text(), "STD_PIPE.PDT");
    EXPECT_EQ(readFile(pdt / "STD_PIPE.bak"), Alpha);
    EXPECT_EQ(readFile(program / "tmp/STD_PIPE.PDT"), Alpha);
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(editor->windowTitle(), "Edit");
    // Nothing typed: closing asks nothing and writes nothing.
    editor->close();
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(readFile(pdt / "STD_PIPE.PDT"), Alpha);
}

TEST_F(PdtEditorTest, ASecondOpeningAsksBeforeReplacingTheBackup) {
    writeFile(pdt / "STD_PIPE.PDT", Alpha);
    writeFile(pdt / "STD_PIPE.bak", "older backup");
    ui.host.replies = {MsgReply::No};
    editor = open();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "The backup file already exist, shall I replace it? ");
    EXPECT_EQ(ui.host.messages[0].title, "Backup existing file");
    EXPECT_EQ(readFile(pdt / "STD_PIPE.bak"), "older backup");
    EXPECT_EQ(editor->RicPage->toPlainText(), "ALPHA PIPE\n25,26.6\n"); // loaded all the same
}

TEST_F(PdtEditorTest, ChangingFileWithEditsSavesIntoTheFileTheyCameFrom) {
    writeFile(pdt / "a.pdt", Alpha);
    writeFile(pdt / "b.pdt", Beta);
    editor = open();
    const QString first = editor->ComFileList->itemText(0), second = editor->ComFileList->itemText(1);
    const fs::path firstPath = pdt / first.toStdString(), secondPath = pdt / second.toStdString();
    const std::string firstBytes = readFile(firstPath), secondBytes = readFile(secondPath);

    editor->RicPage->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->RicPage, "40,42.0");
    ui.host.replies = {MsgReply::Yes};
    editor->ComFileList->setCurrentIndex(1);
    editor->ComFileList_Click();

    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "The file has been modified do you wish to save\r\nyour changes before you exit?\r\n");
    EXPECT_EQ(ui.host.messages[0].title, "Save File");
    EXPECT_EQ(ui.host.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(readFile(firstPath), firstBytes + "40,42.0\r\n"); // CR LF kept, the last line ended
    EXPECT_EQ(readFile(secondPath), secondBytes);             // the new one unchanged
    EXPECT_EQ(editor->currentFile(), pdt.str() + "/" + second.toStdString());
    EXPECT_EQ(editor->fileNamePanel->text(), second);
    EXPECT_FALSE(editor->RicPage->document()->isModified());
}

TEST_F(PdtEditorTest, ClosingWithEditsAndNoWritesNothing_YesWritesThem) {
    writeFile(pdt / "a.pdt", Alpha);
    editor = open();
    QTest::keyClicks(editor->RicPage, "X");
    ui.host.replies = {MsgReply::No};
    editor->close();
    EXPECT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(readFile(pdt / "a.pdt"), Alpha);

    ui.host.clear();
    fs::remove(pdt / "a.bak");
    editor = open();
    QTest::keyClicks(editor->RicPage, "Y");
    ui.host.replies = {MsgReply::Yes};
    editor->reject(); // Esc closes as the close box does
    EXPECT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(readFile(pdt / "a.pdt"), "Y" + Alpha);
}

TEST_F(PdtEditorTest, SaveWritesOverTheFileAndAFailureIsReported) {
    writeFile(pdt / "a.pdt", Alpha);
    editor = open();
    editor->RicPage->selectAll();
    QTest::keyClicks(editor->RicPage, "NEW");
    editor->toolButton("save")->trigger();
    EXPECT_EQ(readFile(pdt / "a.pdt"), "NEW\r\n");
    EXPECT_TRUE(ui.host.messages.empty());

    // The folder taken away: the save says so and the program goes on.
    fs::remove_all(pdt.path());
    ui.host.replies = {MsgReply::OK};
    editor->mnuSave_Click();
    ASSERT_EQ(ui.host.messages.size(), 1u);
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
    const QString edited = editor->RicPage->toPlainText() + "40,42.0";
    editor->RicPage->setFocus();
    editor->RicPage->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->RicPage, "40,42.0");
    fs::permissions(firstPath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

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
    QTest::keyClick(editor->ComFileList, Qt::Key_Down);
    ASSERT_EQ(ui.host.messages.size(), 2u);
    EXPECT_EQ(ui.host.messages[0].title, "Save File");
    EXPECT_NE(ui.host.messages[1].text.find(first.toStdString()), std::string::npos) << "the failure is told";
    stillThere("after choosing another file");

    ui.host.clear();
    ui.host.replies = {MsgReply::Yes, MsgReply::OK};
    editor->close();
    EXPECT_EQ(ui.host.messages.size(), 2u);
    EXPECT_TRUE(editor->isVisible()) << "the window stays open";
    stillThere("after closing");
    ui.host.clear();
    ui.host.replies = {MsgReply::Yes, MsgReply::OK};
    QTest::keyClick(editor->RicPage, Qt::Key_Escape);
    EXPECT_EQ(ui.host.messages.size(), 2u);
    EXPECT_TRUE(editor->isVisible());
    stillThere("after Esc");

    fs::permissions(firstPath, fs::perms::owner_write, fs::perm_options::add);
    ui.host.clear();
    ui.host.replies = {MsgReply::Yes};
    editor->close();
    EXPECT_EQ(ui.host.messages.size(), 1u);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(readFile(firstPath), firstBytes + "40,42.0\r\n");
}

// A text whose last line the user left without its break is saved with
// every line ended, so the pipe data reader takes the file whole.
TEST_F(PdtEditorTest, ALastLineLeftWithoutItsBreakIsSavedEndedAndReadsBack) {
    const std::string shipped = readFile(fs::path(QOR_SOURCE_DIR) / "data/program/pipedata/STD_PIPE.PDT");
    ASSERT_EQ(shipped.substr(shipped.size() - 2), "\r\n");
    writeFile(pdt / "STD_PIPE.PDT", shipped);
    editor = open();
    editor->RicPage->setFocus();
    editor->RicPage->moveCursor(QTextCursor::End);
    QTest::keyClick(editor->RicPage, Qt::Key_Backspace); // the last line's break
    ASSERT_FALSE(editor->RicPage->toPlainText().endsWith('\n'));
    editor->toolButton("save")->trigger();
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_EQ(readFile(pdt / "STD_PIPE.PDT"), shipped);

    // The last line typed without a break, in a file of CR LF or of LF: it
    // is saved ended alike and the reader takes the file.
    const std::string lf = [&] {
        std::string t;
        for (char c : shipped)
            if (c != '\r') t += c;
        return t;
    }();
    for (const auto& [what, bytes, end] : {std::tuple{"CR LF", shipped, std::string("\r\n")},
                                           std::tuple{"LF", lf, std::string("\n")}}) {
        SCOPED_TRACE(what);
        const std::string cut = bytes.substr(0, bytes.size() - end.size());
        const std::size_t lastBreak = cut.rfind('\n');
        writeFile(pdt / "STD_PIPE.PDT", cut.substr(0, lastBreak + 1));
        fs::remove(pdt / "STD_PIPE.bak");
        editor = open();
        editor->RicPage->setFocus();
        editor->RicPage->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor->RicPage, QString::fromStdString(cut.substr(lastBreak + 1)));
        editor->mnuSave_Click();
        EXPECT_EQ(readFile(pdt / "STD_PIPE.PDT"), bytes);

        Session reader;
        ScopedScriptedUi readerUi{reader};
        reader.ProgramFolder = program.str();
        reader.PdtFolder = pdt.str() + "/";
        reader.sd[sdv::PipeDataFolder] = pdt.str();
        reader.sd[sdv::PipeDataHomeFolder] = pdt.str();
        reader.sd[sdv::PipeDataFileName] = "STD_PIPE.PDT";
        reader.NewLine = "\r\n";
        int warnings = 0;
        reader.hosts.warningDialog = [&](Session&) { ++warnings; };
        readPipeDataFile(reader);
        EXPECT_EQ(warnings, 0);
        EXPECT_TRUE(readerUi.host.messages.empty());
        EXPECT_EQ(reader.IntVars[iv::WarningReply], 0);
        EXPECT_EQ(reader.IntVars[iv::PipeSizeCount], 14);
        EXPECT_EQ(reader.sd[sdv::PipeDataFilePath], pdt.str() + "/STD_PIPE.PDT");
    }
}

TEST_F(PdtEditorTest, AnEmptyFolderLoadsNothingAndAsksNothing) {
    editor = open();
    EXPECT_EQ(editor->ComFileList->count(), 0);
    EXPECT_TRUE(editor->RicPage->toPlainText().isEmpty());
    EXPECT_TRUE(editor->currentFile().empty());
    editor->close();
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(PdtEditorTest, AListedFileThatIsGoneLeavesAnEmptyPageAndIsCreatedBySave) {
    writeFile(pdt / "a.pdt", Alpha);
    editor = open();
    fs::remove(pdt / "a.pdt");
    editor->ComFileList_Click();
    EXPECT_TRUE(editor->RicPage->toPlainText().isEmpty());
    EXPECT_TRUE(editor->fileNamePanel->text().isEmpty());
    QTest::keyClicks(editor->RicPage, "Z");
    editor->mnuSave_Click();
    EXPECT_EQ(readFile(pdt / "a.pdt"), "Z\r\n");
}

TEST_F(PdtEditorTest, ATypedNameOutsideTheListIsNotOpened) {
    writeFile(pdt / "a.pdt", Alpha);
    writeFile(program / "secret.pdt", "SECRET");
    editor = open();
    editor->ComFileList->setEditText("../" + QString::fromStdString(program.path().filename().string()) + "/secret.pdt");
    ui.host.replies = {MsgReply::OK};
    editor->ComFileList_Click();
    EXPECT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(editor->currentFile(), pdt.str() + "/a.pdt");
    EXPECT_EQ(editor->RicPage->toPlainText(), "ALPHA PIPE\n25,26.6\n");
}

TEST_F(PdtEditorTest, ToolbarAndEditCommandsFollowTheTextWindow) {
    writeFile(pdt / "a.pdt", Alpha);
    editor = open();
    QStringList keys;
    for (QAction* a : editor->Toolbar1->actions()) keys << a->objectName();
    EXPECT_EQ(keys, QStringList({"save", "sp1", "cut", "copy", "paste", "sp2", "undo", "sp3", "ComFileListButton"}));
    EXPECT_FALSE(editor->toolButton("cut")->isEnabled());
    EXPECT_FALSE(editor->toolButton("undo")->isEnabled());
    EXPECT_TRUE(editor->toolButton("save")->isEnabled());

    editor->RicPage->selectAll();
    EXPECT_TRUE(editor->toolButton("cut")->isEnabled());
    EXPECT_TRUE(editor->toolButton("copy")->isEnabled());
    editor->toolButton("cut")->trigger();
    EXPECT_TRUE(editor->RicPage->toPlainText().isEmpty());
    EXPECT_TRUE(editor->toolButton("undo")->isEnabled());
    EXPECT_TRUE(editor->toolButton("paste")->isEnabled());
    editor->toolButton("undo")->trigger();
    EXPECT_EQ(editor->RicPage->toPlainText(), "ALPHA PIPE\n25,26.6\n");
    editor->mnuEdit_Click();
    EXPECT_TRUE(editor->mnuPaste->isEnabled());
}

TEST_F(PdtEditorTest, TheTextWindowFillsTheSpaceBetweenToolbarAndStatusBar) {
    writeFile(pdt / "STD_PIPE.PDT", readFile(fs::path(QOR_SOURCE_DIR) / "data/program/pipedata/STD_PIPE.PDT"));
    editor = open();
    editor->resize(600, 420);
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
