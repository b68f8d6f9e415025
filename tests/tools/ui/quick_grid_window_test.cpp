// The Quick Grid window: what it shows of the remembered inputs and the
// library, the box rules while typing and on leaving, OK opening the
// generated project, and its printout.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "core/ui/window_helpers.h"
#include "core/session.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/qt_text.h"
#include "opening_app.h"
#include "projectfiles/design_auth.h"
#include "projectfiles/project_file.h"
#include "projectfiles/project_reader.h"
#include "support/composer_witness.h"
#include "support/recording_print_host.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/ui/clicks.h"
#include "support/ui/entry_roads.h"
#include "tools/quick_grid.h"
#include "tools/ui/qorf13.h"
#include "quick_grid_fixture.h"
#include "support/ui/screenshots.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

TEST_F(QuickGridWindow, ShowsTheRememberedInputsAndTheLibrary) {
    QORF13 w(s);
    EXPECT_EQ(w.windowTitle(), "Estimate for gridded pipe layouts");
    for (int i = 0; i < qg::Count; ++i)
        EXPECT_EQ(w.tq[std::size_t(i)]->text().toStdString(), s.sd[QuickGridBox + i]) << i;
    EXPECT_FALSE(w.Option1->isChecked());
    EXPECT_TRUE(w.Option2->isChecked());
    EXPECT_FALSE(w.Option3->isChecked());
    EXPECT_TRUE(w.Option4->isChecked());
    ASSERT_GE(w.Combo1->count(), 3);
    EXPECT_EQ(w.Combo1->currentText(), "02 15.0  80.000 0.500 Std K80");
    EXPECT_EQ(w.Command3->text(), "&Print this screen");

    s.sd[QuickGridHeadCode] = "";
    QORF13 empty(s);
    EXPECT_EQ(empty.Combo1->currentIndex(), -1);
}

// A library that is no whole text file lists no code: the window names the
// file and what is wrong with it, as File > New does.
TEST_F(QuickGridWindow, ALibraryCutOffOrNotTextIsNamedAndListsNothing) {
    const fs::path library = tmp / "prog" / "Library" / "user.hcl";
    const std::string whole = readFile(library);
    const struct {
        const char* what;
        std::string bytes;
        const char* told;
    } cases[] = {
        {"cut inside its last line", whole.substr(0, whole.size() - 10), "ends inside its line 7"},
        {"binary data", whole + std::string("\x01\x02\r\n", 4), "holds binary data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(library, c.bytes);
        ui.host.clear();
        QORF13 w(s);
        EXPECT_EQ(w.Combo1->count(), 0);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_NE(ui.host.messages[0].text.find("user.hcl"), std::string::npos) << ui.host.messages[0].text;
        EXPECT_NE(ui.host.messages[0].text.find(c.told), std::string::npos) << ui.host.messages[0].text;
    }
}

TEST_F(QuickGridWindow, BoxesFilterKeysAndKeepTheirLimits) {
    QORF13 w(s);
    w.show();
    leave(w, 7, "2,5");
    EXPECT_EQ(w.tq[qg::EavesHeight]->text(), "2.500");
    EXPECT_FALSE(w.shownClamped(7));
    leave(w, 10, "-3e1");
    EXPECT_EQ(w.tq[qg::FirstHeadDistance]->text(), "31.000"); // no minus sign and no exponent get in
    leave(w, 3, "0");
    EXPECT_EQ(w.tq[qg::RangeCount]->text(), "4");
    EXPECT_TRUE(w.shownClamped(3));
    EXPECT_EQ(w.tq[qg::RangeCount]->palette().color(QPalette::Text), winhelp::paletteColour(12));
    // The riser box is held to the length standing in box 5.
    leave(w, 5, "20");
    leave(w, 9, "35");
    EXPECT_EQ(w.tq[qg::RiserDistance]->text(), "20.000");
    leave(w, 0, "2024 Store, A");
    EXPECT_EQ(w.tq[qg::ProjectName]->text(), "2024 Store, A");
    w.grab().save(qor::test::screenshotPath("QORF13.png"));
}

// What is pasted, dropped or sent by an input method passes the boxes' key
// filter as typing does: what the box shows is what leaving it keeps.
TEST_F(QuickGridWindow, ANumberEnteredByAnyRoadIsWhatLeavingTheBoxKeeps) {
    const struct {
        int box;
        const char* entered;
        const char* shown;
        const char* kept;
        std::optional<bool> typedOnly = {}; // typed only, or every other road only
    } cases[] = {
        {qg::EavesHeight, "2,5", "2.5", "2.500"},
        {qg::FirstHeadDistance, "\u22123", "3", "3.000", true}, // no minus here: its key is refused
        {qg::EavesHeight, "\u00e96", "6", "6.000", true},
        // Pasted whole, a number the box cannot take enters nothing; the
        // box left empty keeps its lowest.
        {qg::FirstHeadDistance, "\u22123", "", "0.000", false},
        {qg::EavesHeight, "\u00e96", "", "2.500", false}, // the eaves height held to its lowest
    };
    for (Road road : Roads) {
        for (const auto& c : cases) {
            if (c.typedOnly.has_value() && *c.typedOnly != (road == Road::Typed)) continue;
            SCOPED_TRACE(roadName(road) + " \"" + c.entered + "\"");
            QORF13 w(s);
            w.show();
            QApplication::setActiveWindow(&w);
            QLineEdit* box = w.tq[std::size_t(c.box)];
            enterByRoad(box, QString::fromUtf8(c.entered), road);
            EXPECT_EQ(box->text().toStdString(), c.shown);
            w.tq_LostFocus(c.box);
            EXPECT_EQ(box->text().toStdString(), c.kept);
        }
    }
}

// A box takes the focus with its value selected: wherever the click into it
// lands, the value typed replaces the one remembered.
TEST_F(QuickGridWindow, AValueTypedIntoAClickedBoxReplacesTheOneRemembered) {
    QORF13 w(s);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QLineEdit* box = w.tq[qg::EavesHeight];
    for (int x : landingPoints(box)) {
        SCOPED_TRACE(x);
        box->clearFocus();
        box->setText("8.000");
        clickAt(box, x);
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClicks(box, "9");
        EXPECT_EQ(box->text(), "9");
    }
}

TEST_F(QuickGridWindow, OkOpensTheGeneratedProjectAndCancelStoresNothing) {
    {
        QORF13 w(s);
        w.tq[qg::ProjectName]->setText("Changed");
        w.Command2->click();
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_EQ(s.sd[QuickGridBox], "Cold store");
    }
    QORF13 w(s);
    w.Command1->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
    EXPECT_EQ(warnings, 0);
    const fs::path file = tmp / "My QOR" / "Projects" / "Quick Grid" / "Cold store.QOR";
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], file.string());
    EXPECT_EQ(s.ProjectLines[hl::AreaReference], "Most Favourable");
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
    EXPECT_GT(s.IntVars[iv::HeadCount], 0);

    // Too many heads: the window stays with its inputs.
    QORF13 big(s);
    big.tq[qg::RangeCount]->setText("26");
    big.tq[qg::HeadsPerRange]->setText("40");
    big.Command1->click();
    EXPECT_NE(big.result(), QDialog::Accepted);
    EXPECT_EQ(big.tq[qg::RangeCount]->text(), "26");
    EXPECT_EQ(ui.host.messages.back().title, "You have 1040");
}

// Enter in a box does what a click on OK does, which leaves the box first:
// the same inputs remembered and the same project generated. A half in a
// whole-number box, and decimals beyond those the box shows, are read as
// leaving the box reads them.
TEST_F(QuickGridWindow, EnterInABoxDoesWhatAClickOnOkDoes) {
    const struct {
        int box;
        const char* typed;
        const char* remembered; // as the box shows it once left
    } cases[] = {
        {qg::RangeCount, "4.5", "5"},     {qg::HeadsPerRange, "9.5", "10"},     {qg::Width, "30.0006", "30.001"},
        {qg::MainsInside, "0.4996", "0.500"}, {qg::Length, "500", "300.000"},
    };
    const fs::path file = tmp / "My QOR" / "Projects" / "Quick Grid" / "Cold store.QOR";
    for (const auto& c : cases) {
        std::vector<std::vector<std::string>> projects;
        for (bool enter : {true, false}) {
            SCOPED_TRACE(std::string(c.typed) + (enter ? ", Enter" : ", a click on OK"));
            remember();
            fs::remove(file);
            ui.host.clear();
            QORF13 w(s);
            w.show();
            QApplication::setActiveWindow(&w);
            QLineEdit* box = w.tq[std::size_t(c.box)];
            QTest::mouseClick(box, Qt::LeftButton);
            box->selectAll();
            QTest::keyClicks(box, c.typed);
            if (enter) QTest::keyClick(box, Qt::Key_Return);
            else QTest::mouseClick(w.Command1, Qt::LeftButton);
            EXPECT_EQ(w.result(), QDialog::Accepted);
            EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
            EXPECT_EQ(s.sd[std::size_t(QuickGridBox + c.box)], c.remembered);
            projects.emplace_back(s.ProjectLines.begin() + hl::First,
                                  s.ProjectLines.begin() + s.IntVars[iv::LastProjectLine] + 1);
        }
        EXPECT_EQ(projects[0], projects[1]) << c.typed;
    }
}

// The project's name is its file's name and its name line: typed with
// letters beyond ASCII, the file bears them all, and the project's name
// shows them. Letters beyond Windows-1252, which the name line cannot keep,
// are named and nothing is written or remembered until they are replaced.
TEST_F(QuickGridWindow, TheFileIsNamedWithEveryLetterTyped) {
    const struct {
        const char* name;
        const char* refused; // the letters named, none when the name is taken
    } cases[] = {{"Kühlhaus Süd", nullptr}, {"Chłodnia Łódź", "ł Ł ź"}, {"冷蔵倉庫", "冷 蔵 倉 庫"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.host.clear();
        QORF13 w(s);
        w.tq[qg::ProjectName]->setText(QString::fromUtf8(c.name));
        w.Command1->click();
        const fs::path file = tmp / "My QOR" / "Projects" / "Quick Grid" / (std::string(c.name) + ".QOR");
        if (c.refused) {
            EXPECT_NE(w.result(), QDialog::Accepted);
            ASSERT_EQ(ui.host.messages.size(), 1u);
            EXPECT_NE(ui.host.messages[0].text.find(std::string("Project name: ") + c.refused + "\r\n"), std::string::npos)
                << ui.host.messages[0].text;
            EXPECT_FALSE(fs::exists(file));
            EXPECT_EQ(s.sd[QuickGridBox], "Cold store") << "nothing remembered";
            continue;
        }
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_TRUE(fs::exists(file));
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], file.string());
        EXPECT_EQ(qtFromCp1252(s.ProjectLines[hl::ProjectName]), QString::fromUtf8(c.name));
        remember();
    }
}

// The project's name takes no control character by any road: typed, the
// keys leave it out; pasted, dropped, committed or written by an assistive
// tool, the text holding one enters nothing. The file so named is saved
// and opens again.
TEST_F(QuickGridWindow, TheProjectNameTakesNoControlCharacterByAnyRoad) {
    for (LineRoad road : LineRoads) {
        SCOPED_TRACE(lineRoadName(road));
        remember();
        QORF13 w(s);
        w.show();
        QApplication::setActiveWindow(&w);
        QLineEdit* box = w.tq[qg::ProjectName];
        const std::string seed = "Grid " + lineRoadName(road) + " ";
        box->setText(QString::fromStdString(seed));
        enterIntoLine(box, QString::fromUtf8("Q\u001bG\u007fH"), road, false);
        const std::string name = Trim(seed + (road == LineRoad::Typed ? "QGH" : ""));
        EXPECT_EQ(Trim(box->text().toStdString()), name);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        ASSERT_EQ(w.result(), QDialog::Accepted) << (ui.host.messages.empty() ? "" : ui.host.messages.back().text);
        const std::string path = s.sd[sdv::ProjectFilePath];
        EXPECT_EQ(fs::path(path).filename().string(), name + ".QOR");
        ASSERT_TRUE(saveQorProj(s, 3, path));
        ui.host.clear();
        ASSERT_TRUE(app.openProject(path, OpenRoad::OpenCommand, {}))
            << (ui.host.messages.empty() ? "" : ui.host.messages.back().text);
        EXPECT_EQ(s.ProjectLines[hl::ProjectName], name);
    }
}

// A project name the project file cannot hold as its name line is refused
// at OK as the project data window refuses it, naming the box: nothing is
// written, remembered or opened, and the window stays. Behind the box, the
// file is read back before it is written: a header line the program fills
// in that a save could not write again (the pipe data file named "END" in
// the settings) is named, and nothing is written either.
TEST_F(QuickGridWindow, ANameTheProjectFileCannotHoldIsRefusedAtOk) {
    const struct {
        const char* name;
        const char* pipeDataFile;
        const char* said;
        const char* file; // that must not appear
    } cases[] = {
        {"END", "STD_PIPE.PDT", "The field \"Project name\" cannot hold the text END alone", "END.QOR"},
        {"  END ", "STD_PIPE.PDT", "The field \"Project name\" cannot hold the text END alone", "END.QOR"},
        {"Depot", "END",
         "Depot.QOR is not written: header line 9 (Pipe types data file) \"END\" reads \"END\", which ends the project "
         "lines of a saved project",
         "Depot.QOR"},
    };
    const fs::path folder = tmp / "My QOR" / "Projects" / "Quick Grid";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", pipe data " + c.pipeDataFile);
        remember();
        s.sd[sdv::PipeDataFileName] = c.pipeDataFile;
        ui.host.clear();
        QORF13 w(s);
        w.show();
        w.tq[qg::ProjectName]->setText(c.name);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        EXPECT_NE(w.result(), QDialog::Accepted);
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_EQ(ui.host.messages[0].title, "Quickest");
        EXPECT_EQ(ui.host.messages[0].text.find(c.said), 0u) << ui.host.messages[0].text;
        EXPECT_NE(ui.host.messages[0].text.find("Nothing has been written."), std::string::npos);
        EXPECT_FALSE(fs::exists(folder / c.file));
        EXPECT_EQ(s.sd[sdv::ProjectFilePath], "[Untitled]");
        EXPECT_TRUE(std::none_of(app.log.begin(), app.log.end(),
                                 [](const std::string& e) { return e.rfind("open|", 0) == 0; }))
            << "nothing opened";
        EXPECT_EQ(w.tq[qg::ProjectName]->text(), c.name) << "the name stays to be mended";
    }
    // A name that only begins with END is a name like any other.
    s.sd[sdv::PipeDataFileName] = "STD_PIPE.PDT";
    ui.host.clear();
    QORF13 w(s);
    w.tq[qg::ProjectName]->setText("END bay");
    w.Command1->click();
    EXPECT_EQ(w.result(), QDialog::Accepted) << (ui.host.messages.empty() ? "" : ui.host.messages[0].text);
    EXPECT_EQ(s.ProjectLines[hl::ProjectName], "END bay");
    ASSERT_TRUE(saveQorProj(s, 3, s.sd[sdv::ProjectFilePath]));
}

// A fresh installation remembers no head code: the chooser shows none, and
// OK waits until one is chosen instead of writing heads of code 0, saying
// so, the chooser taking the focus; nothing is kept or written.
TEST_F(QuickGridWindow, OkWaitsForAHeadCodeToBeChosen) {
    s.sd[QuickGridHeadCode] = "";
    QORF13 w(s);
    w.show();
    w.tq[qg::RiserDistance]->setFocus();
    std::vector<std::string> remembered;
    for (int i = 0; i < qg::Count; ++i) remembered.push_back(s.sd[std::size_t(QuickGridBox + i)]);
    ASSERT_EQ(w.Combo1->currentIndex(), -1);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_NE(w.result(), QDialog::Accepted);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Quickest");
    EXPECT_EQ(ui.host.messages[0].text, "Choose the head code of the heads first.\r\nThe list holds the head codes of " +
                                            toNativePath(userLibraryPath(s)) + ".");
    EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(w.focusWidget(), w.Combo1);
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], "[Untitled]");
    EXPECT_FALSE(fs::exists(tmp / "My QOR" / "Projects" / "Quick Grid" / "Cold store.QOR"));
    EXPECT_TRUE(!fs::exists(tmp / "My QOR" / "Projects" / "Quick Grid") ||
                fs::is_empty(tmp / "My QOR" / "Projects" / "Quick Grid"));
    EXPECT_EQ(s.sd[QuickGridHeadCode], "");
    for (int i = 0; i < qg::Count; ++i)
        EXPECT_EQ(s.sd[std::size_t(QuickGridBox + i)], remembered[std::size_t(i)]) << "no input is kept: " << i;

    // The second code of the list, by the keyboard.
    w.Combo1->setFocus();
    QTest::keyClick(w.Combo1, Qt::Key_Down);
    QTest::keyClick(w.Combo1, Qt::Key_Down);
    ASSERT_EQ(w.Combo1->currentText(), "02 15.0  80.000 0.500 Std K80");
    ui.host.clear();
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(s.sd[QuickGridHeadCode], "2");
    EXPECT_EQ(s.IntVars[iv::CalcState], 2);
    EXPECT_GT(s.IntVars[iv::HeadCount], 0);
}

TEST_F(QuickGridWindow, PrintsItsPictureWithoutThePrintButton) {
    RecordingPrintHost printer;
    s.hosts.print = &printer;
    QORF13 w(s);
    w.show();
    w.Command3->click();
    ASSERT_EQ(printer.jobs.size(), 1u);
    const auto images = printer.lastJob().itemsOf(0, RecordingPrintSurface::Kind::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].pixelWidth, w.grab().width());
    EXPECT_NEAR(images[0].x2, printer.lastJob().pageWidth(), 1e-9);
    EXPECT_EQ(printer.lastJob().endDocCount, 1);
    EXPECT_TRUE(w.Command3->isVisible());

    printer.failOpen = true;
    w.Command3->click();
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("QORF13.Command3_Click"), std::string::npos);
    EXPECT_TRUE(w.Command3->isVisible());
}

// Every project OK writes, whatever boxes and options the user gives, is
// taken by the check without a word about the lines written, again after it
// is saved and reopened; a word may only be about what was typed (here a
// head area above the limit). The open project it replaces is, in turn,
// Example1, a project without pipes, or one generated before.
TEST_F(QuickGridWindow, EveryGeneratedProjectChecksWithoutAWordAboutItsLines) {
    std::vector<std::string> told;
    s.hosts.warningDialog = [&](Session& ss) {
        told.push_back(ss.sd[sdv::WarningProblem]);
        ss.IntVars[iv::WarningReply] = 0;
    };
    struct Row {
        const char* what;
        std::array<const char*, qg::Count> boxes; // the name is the first
        const char* userWord = nullptr;           // the one word the check may say
    } rows[] = {
        // The design area on a range whose first operating head lies beyond
        // the ridge, the heads before it crossing the ridge.
        {"first head 17.202",
         {"Cold", "10", "9", "4", "10", "40", "30", "8", "10", "0", "17.202", "0.5", "1", "150", "50", "100", "100"}},
        // A head spacing the stored lengths round: 54 short back-track pipes.
        {"54 ranges",
         {"Long", "10", "300", "54", "10", "40", "26.982", "8", "10", "0", "0", "0.5", "1", "150", "50", "100", "100"}},
        {"steep, odd heads",
         {"Steep", "10", "260", "25", "9", "40", "26.982", "2.5", "20", "0", "0", "1.5", "0.8", "150", "50", "50",
          "80"}},
        {"steep, even heads",
         {"Steep even", "10", "260", "54", "4", "13.7", "26.982", "2.5", "20", "0", "17.202", "1.5", "0.8", "150", "50",
          "50", "80"}},
        {"flat, odd heads",
         {"Flat", "10", "260", "7", "9", "27", "42", "5", "5", "0", "0", "0.5", "1", "150", "50", "100", "100"}},
        {"riser between",
         {"Between", "10", "120", "8", "11", "80", "29.888", "2.5", "14", "37.5", "3", "0.77", "1", "150", "50", "100",
          "80"}},
        {"riser at the bottom",
         {"Bottom", "10", "100", "100", "7", "12", "26.982", "2.5", "20", "12", "3", "1.5", "0.8", "150", "50", "50",
          "100"}},
        {"riser between, first head beyond the ridge",
         {"Beyond", "10", "30", "5", "10", "40", "30", "8", "10", "17", "16", "0.5", "1", "150", "50", "100", "100"}},
        {"ESFR",
         {"Warehouse esfr", "10", "260", "5", "9", "40", "30", "8", "12", "17", "0", "0.5", "1", "150", "50", "100",
          "100"}},
        {"every box emptied", {"Empty", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
        {"heads of 133 sq.m",
         {"Big heads", "10", "260", "4", "3", "40", "40", "8", "10", "0", "0", "0.5", "1", "150", "50", "100", "100"},
         "[Error 11]"},
    };
    const fs::path example = tmp / "Example1.QOR";
    fs::copy_file(fs::path(QOR_SOURCE_DIR) / "data" / "examples" / "Example1.QOR", example);
    const fs::path noPipes = tmp / "No pipes.QOR";
    std::string header = "00:00,01/01/2026 09:00:00,,\r\n";
    for (const char* line :
         {"No pipes", "---", "---", "---", "Loss Prevention Council", "Not known", "Water", "80", "STD_PIPE.PDT",
          "None", "Most Unfavourable", "1", "Ordinary Hazard", "5", "144", "---", "---", "No comment", "END"})
        header += std::string(line) + "\r\n";
    writeFile(noPipes, header);
    std::string generated;
    const char* starts[] = {"Example1", "no pipes", "generated"};

    // What the check said about the open project, and its lines it marked.
    auto checkedClean = [&](const Row& row) {
        for (const std::string& t : told) {
            ASSERT_TRUE(row.userWord && t.rfind(row.userWord, 0) == 0) << t;
        }
        if (row.userWord) {
            EXPECT_FALSE(told.empty());
            return;
        }
        EXPECT_EQ(s.IntVars[iv::CalcState], 2);
        for (int i = hl::FirstPipeLine; i < s.IntVars[iv::LastProjectLine]; ++i)
            EXPECT_EQ(s.ProjectLines[std::size_t(i)].find("???"), std::string::npos) << s.ProjectLines[std::size_t(i)];
    };
    int runs = 0;
    for (const Row& row : rows)
        for (bool topToBottom : {false, true})
            for (bool favourable : {false, true}) {
                const char* start = starts[runs % 3];
                const std::string name = std::string(row.boxes[0]) + " " + std::to_string(++runs);
                SCOPED_TRACE(std::string(row.what) + ", from " + start + (topToBottom ? ", T to B" : ", L to R") +
                             (favourable ? ", most favourable" : ", most unfavourable"));
                const std::string open = start == starts[0]   ? example.string()
                                         : start == starts[1] ? noPipes.string()
                                                              : generated;
                if (!open.empty()) { ASSERT_TRUE(app.openProject(open, OpenRoad::OpenCommand, {})); }
                EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;

                told.clear();
                const LinesBefore storedBefore(s.ProjectLines);
                QORF13 w(s);
                w.show();
                QApplication::setActiveWindow(&w);
                for (int i = 0; i < qg::Count; ++i) {
                    QLineEdit* box = w.tq[std::size_t(i)];
                    box->setFocus();
                    box->selectAll();
                    QTest::keyClick(box, Qt::Key_Backspace);
                    QTest::keyClicks(box,
                                     i == qg::ProjectName ? QString::fromStdString(name) : row.boxes[std::size_t(i)]);
                    w.tq_LostFocus(i);
                }
                QTest::mouseClick(topToBottom ? w.Option4 : w.Option3, Qt::LeftButton);
                QTest::mouseClick(favourable ? w.Option2 : w.Option1, Qt::LeftButton);
                ASSERT_EQ(w.Combo1->currentText().left(2), "02");
                QTest::mouseClick(w.Command1, Qt::LeftButton);
                ASSERT_EQ(w.result(), QDialog::Accepted)
                    << (ui.host.messages.empty() ? "" : ui.host.messages.back().text);
                EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
                const std::string path = s.sd[sdv::ProjectFilePath];
                EXPECT_EQ(path, (tmp / "My QOR" / "Projects" / "Quick Grid" / (name + ".QOR")).string());
                checkedClean(row);
                // Every pipe line of the generated project is the composer's.
                EXPECT_EQ(linesPastTheComposer(storedBefore, s.ProjectLines, s.ProjectLines.size() - 1),
                          std::vector<std::string>{});
                EXPECT_GT(linesComposedSince(storedBefore, s.ProjectLines, s.ProjectLines.size() - 1), 0);

                // Saved as it stands after its check, reopened, checked again.
                told.clear();
                ASSERT_TRUE(saveQorProj(s, 3, path));
                ASSERT_TRUE(app.openProject(path, OpenRoad::OpenCommand, {}));
                checkedClean(row);
                if (!row.userWord) generated = path;
            }
    EXPECT_EQ(runs, 11 * 4);
}

} // namespace
} // namespace qor::test
