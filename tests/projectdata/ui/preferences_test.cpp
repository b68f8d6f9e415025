// The preferences dialog and the stored-references viewer as the user meets them.
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"
#include "projectdata/ui/preferences_dialogs.h"
#include "projectdata_fixture.h"
#include "support/ui/scripted_modal_host.h"
#include "support/ui/screenshots.h"
#include "support/header_lines_in.h"

namespace qor::test {
namespace {

// Adds to the project data fixture a modal host, attached to the session, that answers the dialogs
// opened under the name CommonDialog1 with the handlers queued in order.
struct Prefs : ProjectDataFixture {
    // The font and colour dialogs, driven as a user answers them.
    ScriptedModalHost modal;
    // The base setup runs first, so the session exists before the modal host is attached to it.
    void SetUp() override {
        ProjectDataFixture::SetUp();
        modal.attach(s);
    }
    // The settings file the preferences read and write, under the fixture's config folder.
    std::filesystem::path ini() const { return config / "qor" / "qor.ini"; }
    // Queues the colour dialog, answered with a colour or, without one, Cancel.
    void answerColour(QColor shownFirst, std::optional<QColor> chosen) {
        // The handler checks the colour the dialog opens with before answering.
        modal.expect("CommonDialog1", [shownFirst, chosen](QDialog& d) {
            auto* dlg = qobject_cast<QColorDialog*>(&d);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->currentColor(), shownFirst);
            // With no colour to choose, reject acts as Cancel.
            if (!chosen) {
                d.reject();
                return;
            }
            dlg->setCurrentColor(*chosen);
            d.accept();
        });
    }
};

// A family the font dialog offers (scalable) that has a bold face.
QString boldScalableFamily() {
    // Returns the first family that is scalable and has a "Bold" style, or an empty string if
    // there is none. Callers assert it is not empty.
    for (const QString& f : QFontDatabase::families())
        if (QFontDatabase::isScalable(f) && QFontDatabase::styles(f).contains("Bold")) return f;
    return {};
}

// An empty settings file gives the defaults in every control, and Save writes exactly eleven keys.
// The Library folder holds one head code file, so the head code list offers it.
TEST_F(Prefs, AnEmptyIniShowsTheDefaultsAndSaveWritesElevenKeys) {
    s.LibraryFolder = (prog / "Library").string();
    std::filesystem::create_directories(s.LibraryFolder);
    writeFile(prog / "Library" / "user.hcl", "");
    // The dialog reads the settings file and the session's tables as it is built.
    frmOptions w(s);
    EXPECT_EQ(w.windowTitle(), "Preferences");
    EXPECT_EQ(w.ComPDT->currentText(), "STD_PIPE.PDT");
    EXPECT_EQ(w.ComDesignAthority->currentText(), "");
    EXPECT_EQ(w.ComPressureLossEqu->currentText(), "Hazen Williams");
    EXPECT_EQ(w.ComWaterTemp->currentText(), "21.1");
    EXPECT_EQ(w.ComHeadCode->currentText(), "user.hcl");
    EXPECT_EQ(w.ComBackgroundcolour->currentText(), "White");
    // The colour number's low byte is red: 12 shows as (12, 0, 0).
    EXPECT_EQ(w.textColour(), 12);
    EXPECT_EQ(w.lblTextCol->palette().color(QPalette::Window), QColor(12, 0, 0));
    EXPECT_EQ(w.sample().fontName, "Arial");
    EXPECT_EQ(w.sample().fontSize, 8);
    EXPECT_FALSE(w.sample().fontBold);
    EXPECT_EQ(w.ComWaterTemp->count(), 7);
    EXPECT_EQ(w.ComBackgroundcolour->count(), 3);
    // The first two rows of the authority table are never offered.
    ASSERT_GE(s.designAuth.rows.size(), 3u);
    // The authority list holds every row but the first two.
    EXPECT_EQ(w.ComDesignAthority->count(), int(s.designAuth.rows.size()) - 2);
    // The list shows the row's first cell converted from Windows-1252 to UTF-8.
    EXPECT_EQ(w.ComDesignAthority->itemText(0).toStdString(), cp1252ToUtf8(s.designAuth.rows[2][0]));
    EXPECT_FALSE(w.SSTab1->isTabEnabled(2));

    // Shown only for the screenshots of the first two tabs.
    w.show();
    w.grab().save(qor::test::screenshotPath("frmOptions.png"));
    w.SSTab1->setCurrentIndex(1);
    w.grab().save(qor::test::screenshotPath("frmOptions_display.png"));

    // The dialog opens at (12, 0, 0). Blue (0, 0, 255) is stored with blue in the third byte, as
    // 255 × 65536 = 16711680.
    answerColour(QColor(12, 0, 0), QColor(0, 0, 255));
    w.cmdSelectFontColour->click();
    // A typed temperature is stored as typed: DWTemp=20.
    w.ComWaterTemp->setEditText("20");
    w.cmdSave->click();
    const std::string text = readFile(ini());
    for (const char* k : {"PDT=STD_PIPE.PDT", "DesignAth=", "PLF=Hazen Williams", "DWTemp=20", "HCL=user.hcl",
                          "Colour=16711680", "FontName=Arial", "FontSize=8", "FontBold=False", "FontItalic=False",
                          "Background=White"})
        EXPECT_NE(text.find(k), std::string::npos) << k << "\n" << text;
    // No value holds '=', so counting them counts the keys written.
    int keys = 0;
    for (char c : text) keys += c == '=';
    EXPECT_EQ(keys, 11);
}

// A pipe data file named beyond ASCII ("Röhre.PDT"), chosen from the list or
// typed, is stored as the file system names it, and the next new project
// takes that name and finds the file.
TEST_F(Prefs, APipeDataFileNamedBeyondAsciiIsFoundByNewProjects) {
    namespace fs = std::filesystem;
    // A library folder with one head code file, as in the first test.
    s.LibraryFolder = (prog / "Library").string();
    fs::create_directories(s.LibraryFolder);
    writeFile(prog / "Library" / "user.hcl", "");
    // The name as UTF-8 bytes, which is what the settings file must hold.
    const std::string name = "R\xC3\xB6hre.PDT";
    // The copy makes the name exist in the folder the list is filled from.
    fs::copy_file(fs::path(s.PdtFolder) / "STD_PIPE.PDT", fs::path(s.PdtFolder) / fs::path(u8"Röhre.PDT"));
    // One round picks the name from the list and one types it. Each starts from an empty settings
    // file.
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "chosen from the list");
        writeFile(ini(), "");
        {
            frmOptions w(s);
            if (typed) {
                w.ComPDT->setEditText(QString::fromUtf8("Röhre.PDT"));
            } else {
                const int at = w.ComPDT->findText(QString::fromUtf8("Röhre.PDT"));
                ASSERT_GE(at, 0) << "offered from the pipe data folder";
                w.ComPDT->setCurrentIndex(at);
            }
            w.cmdSave->click();
        }
        // The stored name is followed by CR LF.
        EXPECT_NE(readFile(ini()).find("PDT=" + name + "\r\n"), std::string::npos) << readFile(ini());
        // A new project: header line 5 is empty until the window proposes it.
        qor::test::setHeader(s, hl::DesignAuthority, "");
        ProjectDataForm f;
        // Opening a project's data proposes the stored file name, which must name a file that
        // exists in the folder.
        openProjectData(s, f);
        EXPECT_EQ(f.fields[pf::PipeDataFile], name);
        EXPECT_TRUE(fs::is_regular_file(fs::path(s.PdtFolder) / fs::path(f.fields[pf::PipeDataFile])));
    }
}

// A bad Colour and a bad FontBold are each reported and replaced by their defaults. The font
// dialog always opens at the stored font. Quit writes nothing, so the file keeps its bad values
// byte for byte.
TEST_F(Prefs, QuitLeavesTheFileByteIdenticalAndTheFontButtonUsesTheStoredFont) {
    const std::string before = "[Text]\r\nFontName=Courier New\r\nFontBold=maybe\r\nColour=abc\r\n";
    writeFile(ini(), before);
    ui.host.allowUnscripted = true; // the bad Colour and FontBold are reported
    frmOptions w(s);
    // The messages come in this order: Colour first, then FontBold.
    ASSERT_EQ(ui.host.messages.size(), 2u);
    EXPECT_NE(ui.host.messages[0].text.find("Type mismatch: the setting [Text] Colour in " + ini().string() +
                                            " holds \"abc\"; the default 12 is used"),
              std::string::npos)
        << ui.host.messages[0].text;
    EXPECT_NE(ui.host.messages[1].text.find("Type mismatch: the setting [Text] FontBold in " + ini().string() +
                                            " holds \"maybe\"; the default False is used"),
              std::string::npos)
        << ui.host.messages[1].text;
    EXPECT_FALSE(w.sample().fontBold);
    EXPECT_EQ(w.textColour(), 12) << "a colour that is no number gives way to the default";
    // The family chosen in the font dialog below.
    const QString family = boldScalableFamily();
    ASSERT_FALSE(family.isEmpty());
    // Counts the font dialog openings so the test can check that both queued handlers ran.
    int presets = 0;
    for (int k = 0; k < 2; ++k)
        modal.expect("CommonDialog1", [&](QDialog& d) {
            auto* dlg = qobject_cast<QFontDialog*>(&d);
            ASSERT_NE(dlg, nullptr);
            ++presets;
            // The stored font, not the sample chosen before.
            const std::string preset = dlg->currentFont().family().toStdString();
            // Either fragment is accepted, as the platform's font lookup may give another family
            // for the stored name.
            EXPECT_TRUE(preset.find("Courier") != std::string::npos || preset.find("Mono") != std::string::npos)
                << preset;
            EXPECT_FALSE(dlg->currentFont().bold());
            QFont f(family);
            f.setPointSize(14);
            f.setBold(true);
            dlg->setCurrentFont(f);
            d.accept();
        });
    // The first opening accepts size 14 bold, which becomes the sample.
    w.cmdSelectFont->click();
    EXPECT_EQ(w.sample().fontSize, 14);
    EXPECT_TRUE(w.sample().fontBold);
    w.cmdSelectFont->click(); // preset from the stored values again
    EXPECT_EQ(presets, 2);
    answerColour(QColor(12, 0, 0), std::nullopt); // cancelled
    // The dialog opened at the stored colour 12, and Cancel left it.
    w.cmdSelectFontColour->click();
    EXPECT_EQ(w.textColour(), 12);
    // Quit writes nothing, although the sample was changed.
    w.cmdQuit->click();
    EXPECT_EQ(readFile(ini()), before);
}

// A damaged font setting is named once a session, however often the
// preferences open: each key with its text, and the default stands.
TEST_F(Prefs, ADamagedFontSettingIsNamedOnceASession) {
    // Three font keys whose values cannot be read: a boolean word, another boolean word, and a
    // size with a unit.
    writeFile(ini(), "[Text]\r\nFontBold=yes\r\nFontItalic=Maybe\r\nFontSize=12pt\r\n");
    ui.host.allowUnscripted = true;
    // Opens the preferences three times, and each time the defaults stand.
    for (int opened = 1; opened <= 3; ++opened) {
        SCOPED_TRACE(opened);
        frmOptions w(s);
        EXPECT_FALSE(w.sample().fontBold);
        EXPECT_FALSE(w.sample().fontItalic);
        EXPECT_EQ(w.sample().fontSize, 8);
        w.cmdQuit->click();
    }
    const struct {
        const char* key;
        const char* text;
        const char* def;
    } named[] = {{"FontBold", "yes", "False"}, {"FontItalic", "Maybe", "False"}, {"FontSize", "12pt", "8"}};
    std::string said;
    // Gathers every message text for the failure output.
    for (const std::string& t : ui.host.texts()) said += t + "\n";
    // Three messages for three opens, so each key is named once in the session, not once per
    // opening.
    ASSERT_EQ(ui.host.messages.size(), std::size(named)) << said;
    for (std::size_t k = 0; k < std::size(named); ++k)
        EXPECT_NE(ui.host.messages[k].text.find(std::string("Type mismatch: the setting [Text] ") + named[k].key + " in " +
                                                ini().string() + " holds \"" + named[k].text + "\"; the default " +
                                                named[k].def + " is used"),
                  std::string::npos)
            << ui.host.messages[k].text;
}

// The font and colour buttons open the font and colour dialogs: what is
// chosen there is the sample and what Save stores; Cancel keeps the sample.
TEST_F(Prefs, TheFontAndColourDialogsSetTheSampleAndCancelKeepsIt) {
    // Colour=255 shows as red (255, 0, 0), and the stored size is 10.
    writeFile(ini(), "[Text]\r\nFontName=Courier New\r\nFontSize=10\r\nColour=255\r\n");
    frmOptions w(s);
    w.show();
    const Preferences before = w.sample();
    const QString family = boldScalableFamily();
    ASSERT_FALSE(family.isEmpty());
    // Queues a font dialog answer of the bold family at 12 point italic, accepted or cancelled.
    auto answerFont = [&](bool cancel) {
        modal.expect("CommonDialog1", [&, cancel](QDialog& d) {
            auto* dlg = qobject_cast<QFontDialog*>(&d);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->windowTitle(), "Font");
            EXPECT_TRUE(dlg->testOption(QFontDialog::ScalableFonts));
            QFont f(family);
            f.setPointSize(12);
            f.setItalic(true);
            dlg->setCurrentFont(f);
            if (cancel) d.reject();
            else d.accept();
        });
    };
    // The cancelled dialog leaves name, size and italic as they were.
    answerFont(true);
    w.cmdSelectFont->click();
    EXPECT_EQ(w.sample().fontName, before.fontName);
    EXPECT_EQ(w.sample().fontSize, 10);
    EXPECT_FALSE(w.sample().fontItalic);
    answerColour(QColor(255, 0, 0), std::nullopt);
    w.cmdSelectFontColour->click();
    EXPECT_EQ(w.textColour(), 255);
    EXPECT_EQ(w.lblTextCol->palette().color(QPalette::Window), QColor(255, 0, 0));
    answerColour(QColor(0, 0, 0), std::nullopt);
    // Clicking the pipe size default label opens the colour dialog at black. Cancel keeps black.
    QTest::mouseClick(w.lblPipeSizeDefColour, Qt::LeftButton);
    EXPECT_EQ(w.lblPipeSizeDefColour->palette().color(QPalette::Window), QColor(0, 0, 0));
    // Every queued answer was used, so each click opened its dialog.
    EXPECT_FALSE(modal.pending());

    answerFont(false);
    w.cmdSelectFont->click();
    // The chosen family is stored in the program's text form.
    EXPECT_EQ(w.sample().fontName, textFromQt(family));
    EXPECT_EQ(w.sample().fontSize, 12);
    EXPECT_TRUE(w.sample().fontItalic);
    EXPECT_FALSE(w.sample().fontBold);
    EXPECT_EQ(w.lblFont->font().family(), family);
    answerColour(QColor(255, 0, 0), QColor(0, 128, 0));
    w.cmdSelectFontColour->click();
    // Green 128 sits in the second byte: 128 × 256 = 32768.
    EXPECT_EQ(w.textColour(), 128 * 256);
    EXPECT_EQ(w.lblTextCol->palette().color(QPalette::Window), QColor(0, 128, 0));
    answerColour(QColor(0, 0, 0), QColor(0, 0, 200));
    QTest::mouseClick(w.lblPipeSizeDefColour, Qt::LeftButton);
    EXPECT_EQ(w.lblPipeSizeDefColour->palette().color(QPalette::Window), QColor(0, 0, 200));
    EXPECT_FALSE(modal.pending());
    // Save stores the chosen font and colour as the keys below.
    w.cmdSave->click();
    const std::string text = readFile(ini());
    for (const std::string& k : {"FontName=" + textFromQt(family) + "\r\n", std::string("FontSize=12\r\n"),
                                 std::string("FontItalic=True\r\n"), std::string("FontBold=False\r\n"),
                                 std::string("Colour=32768\r\n")})
        EXPECT_NE(text.find(k), std::string::npos) << k << "\n" << text;
}

TEST_F(Prefs, StoredReferencesViewer) {
    // A header line, then project names under PROJ and proj and addresses under ADDR.
    writeFile(repliesFile(), "Started afresh\r\nPROJ=Alpha\r\nPROJ=Beta\r\nproj=Gamma\r\nADDR=1 Road\r\nADDR=2 Road\r\n");
    {
        QORF18 w(s);
        EXPECT_EQ(w.windowTitle(), "Resetting of list of stored references");
        EXPECT_EQ(w.opt[0]->text(), "&Project names");
        EXPECT_TRUE(w.opt[0]->isChecked());
        // The lower-case key counts too, so three project names are listed.
        EXPECT_EQ(w.Frame2->title(), "3 current references ");
        EXPECT_EQ(w.Text1->toPlainText(), "Alpha\nBeta\nGamma\n");
        EXPECT_NE(services.status[1].find("These are the current references stored in "), std::string::npos);
        // The second option lists the addresses.
        w.opt[1]->click();
        EXPECT_EQ(w.Frame2->title(), "2 current references ");
        EXPECT_EQ(w.Text1->toPlainText(), "1 Road\n2 Road\n");
        w.show();
        w.grab().save(qor::test::screenshotPath("QORF18.png"));
        // Delete leaves only the last reference of the list shown.
        w.Command2->click();
        EXPECT_EQ(w.Frame2->title(), " Last reference is ");
        EXPECT_EQ(w.Text1->toPlainText(), "2 Road\n");
        w.reject(); // the close box writes nothing
    }
    // Closing through the close box left the file as it was.
    EXPECT_NE(readFile(repliesFile()).find("1 Road"), std::string::npos);
    // A new viewer opens on project names again.
    QORF18 w(s);
    w.Command2->click();
    w.Command1->click();
    // Delete and OK drop all but the last project name. The last is the lower-case line, kept as
    // written, and the header and addresses stay.
    EXPECT_EQ(readFile(repliesFile()), "Started afresh\r\nproj=Gamma\r\nADDR=1 Road\r\nADDR=2 Road\r\n");
    // Six lines less the two removed ones leave four.
    EXPECT_NE(services.status[1].find("4 lines now stored in "), std::string::npos);
}

// qorjobs.dat in the encoding it was saved in: UTF-8 (with or without its
// mark, which is no part of the first reply) or Windows-1252. The viewer
// lists every letter, and OK writes the file back in its own encoding.
TEST_F(Prefs, StoredReferencesViewerReadsAndWritesTheFilesEncoding) {
    const std::string mark = "\xEF\xBB\xBF";
    // Each case's file bytes, the project names the viewer must list, and the file expected after
    // Delete and OK.
    const struct {
        const char* what;
        std::string bytes;
        const char* listed;    // the project names shown
        std::string afterOK;   // the file after Delete and OK
    } cases[] = {
        {"UTF-8", "Started afresh\r\nPROJ=Hala Łódź\r\nPROJ=Halle Süd\r\n", "Hala Łódź\nHalle Süd\n",
         "Started afresh\r\nPROJ=Halle Süd\r\n"},
        // The first line is the one project name: Delete keeps it.
        {"UTF-8 with its mark", mark + "PROJ=Hala Łódź\r\nADDR=Łódź\r\n", "Hala Łódź\n",
         mark + "PROJ=Hala Łódź\r\nADDR=Łódź\r\n"},
        // "Ã¼" typed as it stands, not "ü"
        {"UTF-8 that reads like other UTF-8", "PROJ=Hala Łódź\r\nPROJ=MÃ¼ller\r\n", "Hala Łódź\nMÃ¼ller\n",
         "PROJ=MÃ¼ller\r\n"},
        {"ASCII with the mark", mark + "PROJ=Alpha\r\nADDR=1 Road\r\n", "Alpha\n", mark + "PROJ=Alpha\r\nADDR=1 Road\r\n"},
        {"Windows-1252", "PROJ=Hala \xA3\r\nPROJ=Halle S\xFC" "d\r\n", "Hala £\nHalle Süd\n", "PROJ=Halle S\xFC" "d\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(repliesFile(), c.bytes);
        ui.host.clear();
        QORF18 w(s);
        // Every encoding is read without a message.
        EXPECT_TRUE(ui.host.messages.empty());
        EXPECT_EQ(w.Text1->toPlainText(), QString::fromUtf8(c.listed));
        // Delete keeps only the last project name, and OK writes the file in the encoding it was
        // read in.
        w.Command2->click();
        w.Command1->click();
        EXPECT_TRUE(readFile(repliesFile()) == c.afterOK) << readFile(repliesFile());
    }
}

// A qorjobs.dat cut inside its last line, or holding binary data, is named
// with its fault; the viewer shows nothing of it and OK cannot write it back.
TEST_F(Prefs, StoredReferencesViewerNamesADamagedFileAndLeavesIt) {
    // Three whole lines, each ended by CR LF.
    const std::string whole = "Started afresh\r\nPROJ=Alpha\r\nISSU=Issue 1 : 14/03/2024\r\n";
    const struct {
        const char* what;
        std::string bytes;
        const char* told;
    } cases[] = {
        {"cut short", whole.substr(0, whole.size() - 6), "ends inside its line 3"},
        {"binary data", whole + std::string("PROJ=\0\r\n", 8), "holds binary data in its line 4"},
        {"over 16 MB", whole + std::string(16u << 20, 'x') + "\r\n", "is larger than 16777216 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(repliesFile(), c.bytes);
        ui.host.clear();
        QORF18 w(s);
        // One message names the file and its fault.
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_NE(ui.host.messages[0].text.find(repliesFile().string()), std::string::npos) << ui.host.messages[0].text;
        EXPECT_NE(ui.host.messages[0].text.find(c.told), std::string::npos) << ui.host.messages[0].text;
        EXPECT_EQ(w.Text1->toPlainText(), "");
        // OK is disabled, so the damaged file cannot be written over.
        EXPECT_FALSE(w.Command1->isEnabled());
        // The file keeps its bytes, damage and all.
        EXPECT_TRUE(readFile(repliesFile()) == c.bytes);
    }
}

} // namespace
} // namespace qor::test
