// The calculation printout of each shipped example as a user makes it: the
// example opened and calculated, the print command of the main window, the
// printout options window's PDF button with a node drawing, and the PDF file
// the program's PDF printer wrote read back. Its head and pipe tables are
// compared whole with the session's results, and its source duty with the
// summary window's. With QOR_PRINT_SHOTS set the PDF files are kept there.
#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "calculation/calc_columns.h"
#include "calculation/ui/calc_windows.h"
#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/paths.h"
#include "platform/print_host.h"
#include "platform/ui/qt_print_surface.h"
#include "reports/ui/qorf12.h"
#include "support/ui/scripted_modal_host.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "example_printing.h"
#include "support/witnessed_session.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

// Splits the pdftotext output into lines; pdftotext puts a form feed at each page break, and the
// table scan below uses it to end the head table.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// The blank-separated fields of a printed row (the PDF's text keeps their
// order, not always their exact columns).
std::vector<std::string> tokens(const std::string& row) {
    std::vector<std::string> out;
    std::stringstream in(row);
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

// Field i counted from the start, or from the end when negative.
double at(const std::vector<std::string>& t, int i) {
    // A negative index counts back from the end: in a row of 10 fields, i = -9 gives k = 1. An
    // index outside the row gives NaN, so every EXPECT_EQ or EXPECT_NEAR against it fails.
    const int k = i < 0 ? int(t.size()) + i : i;
    return k >= 0 && k < int(t.size()) ? std::atof(t[std::size_t(k)].c_str()) : std::nan("");
}

// Up to 40 characters after the first occurrence of key, or an empty string when key is absent;
// atof then reads 0, which fails the comparisons below.
std::string textAfter(const std::string& text, const std::string& key) {
    const auto at = text.find(key);
    return at == std::string::npos ? std::string() : text.substr(at + key.size(), 40);
}

struct CalcPrintoutExamples : ::testing::TestWithParam<const char*>, test::ExampleFolders {
    CalcPrintoutExamples() { ui.host.allowUnscripted = true; }
    test::ScopedScriptedUi ui;
    test::PdfWritingPrintHost printer;
    // Reads the file back with pdftotext -layout, so rows keep their line breaks and roughly their
    // columns.
    static std::string pdfText(const std::string& pdf) { return test::pdfToText(pdf).toStdString(); }
};

TEST_P(CalcPrintoutExamples, PdfTablesMatchTheResults) {
    // Without pdftotext the written PDF cannot be read back, so the test is skipped rather than
    // failed.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const std::string name = fs::path(GetParam()).stem().string();
    test::WitnessedSession s;
    StartupResult r = openExample(s, ui, printer, GetParam());
    ASSERT_NE(r.mainWindow, nullptr);
    ASSERT_TRUE(r.projectOpened);
    s.HavePrinter = true;

    // Plan view, and the isometric view from south west for the second example.
    const int view = name == "Example2" ? 2 : 1;
    int options = 0;
    test::ScriptedModalHost modal;
    modal.attach(s);
    // Every modal window passes through here. The printout options window is counted, given the
    // chosen view and sent to PDF; any other window is confirmed or closed. Checking options == 1
    // after printing shows that it opened exactly once.
    modal.otherwise = [&](QDialog& d) {
        if (auto* o = dynamic_cast<QORF12*>(&d)) {
            ++options;
            o->dopt[view]->setChecked(true);
            o->cmdPDF->click();
            return;
        }
        test::confirmOrClose(d);
    };
    r.mainWindow->click("Ccall");
    ASSERT_EQ(s.IntVars[iv::CalcState], 3);
    const std::string summary = s.sd[sdv::CalcSummaryText];
    // Emptied so that the finish message found below can only come from the print job.
    ui.host.clear();
    r.mainWindow->click("Fprint");
    ASSERT_EQ(options, 1);

    // The PDF printer wrote "FR-" and the project's name beside the project
    // and opened it.
    const std::string pdf = prog.str() + "/Examples/FR-" + name + ".pdf";
    ASSERT_EQ(printer.files, std::vector<std::string>{pdf});
    EXPECT_EQ(printer.opened, std::vector<std::string>{pdf});
    ASSERT_TRUE(fs::exists(pdf));
    // Copies only when the variable is set and not empty.
    if (const char* keep = std::getenv("QOR_PRINT_SHOTS"); keep && *keep) {
        fs::create_directories(keep);
        fs::copy_file(pdf, fs::path(keep) / ("calc-" + name + ".pdf"), fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(s.IntVars[iv::PrintoutCount], 1);
    bool done = false;
    for (const auto& m : ui.host.messages) done = done || m.text == "QOR has finished your print job!\r\r";
    EXPECT_TRUE(done);

    EXPECT_TRUE(test::laidOutCleanly(pdf));
    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find("Full Hydraulic Calculations Computer Printout"), std::string::npos) << text;
    EXPECT_NE(text.find("Project Data and Design Parameters"), std::string::npos);

    // The source duty as the summary window gives it.
    const std::string duty = textAfter(text, "Source duty =");
    const double flow = std::atof(duty.c_str());
    const double pressure = std::atof(textAfter(duty, "l/min @").c_str());
    EXPECT_NEAR(flow, std::atof(textAfter(summary, "Source flow rate:").c_str()), 0.05) << duty;
    EXPECT_NEAR(pressure, std::atof(textAfter(summary, "Source pressure:").c_str()), 0.0005) << duty;

    // The tables, row by row, against the head and pipe tables.
    const auto lines = splitLines(text);
    // Heads are keyed by the number in a row's first four characters. Each pipe takes two printed
    // lines, so its row is kept together with the line that follows it.
    std::map<int, std::string> heads;
    std::map<int, std::pair<std::string, std::string>> pipes;
    const std::regex headRow(R"(^ *\d+ +\d+ .*)");
    const std::regex pipeRow(R"(^ *\d+ +\d+ +\d+mm .*)");
    // Both table headers set col to where the header starts, and every later line is cut from that
    // column. For example, with the header at column 5, each line is read from its sixth
    // character.
    enum { None, Heads, Pipes } section = None;
    std::size_t col = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& L = lines[i];
        if (const auto at = L.find("Head|Node|"); at != std::string::npos) {
            section = Heads;
            col = at;
            continue;
        }
        if (const auto at = L.find("Pipe|Start|"); at != std::string::npos) {
            section = Pipes;
            col = at;
            continue;
        }
        // Only the head table ends here, at its closing remark or at a page break; a pipe table
        // stays open to the end of the text.
        if (L.find("heads are under the required") != std::string::npos || L.find('\f') != std::string::npos)
            section = section == Heads ? None : section;
        if (L.size() <= col) continue;
        const std::string row = L.substr(col);
        // Head rows begin with two integers; the Hydrant and Orifice rows are left out.
        if (section == Heads && std::regex_match(row, headRow) && row.find("Hydrant") == std::string::npos &&
            row.find("Orifice") == std::string::npos)
            heads[std::atoi(row.substr(0, 4).c_str())] = row;
        // Pipe rows begin with two integers and a size ending in "mm". They are kept only when the
        // next line reaches the column.
        if (section == Pipes && std::regex_match(row, pipeRow) && i + 1 < lines.size() && lines[i + 1].size() > col)
            pipes[std::atoi(row.substr(0, 4).c_str())] = {row, lines[i + 1].substr(col)};
    }

    const auto& n = s.net;
    // All heads operate when head selection is not on; otherwise only those whose HeadSelected is
    // nonzero. The printed head rows must match them in number.
    std::map<int, bool> operating;
    for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h)
        if (s.IntVars[iv::HeadSelectionOn] != 1 || n.HeadSelected[h] != 0) operating[h] = true;
    ASSERT_EQ(heads.size(), operating.size());
    for (const auto& [h, row] : heads) {
        SCOPED_TRACE("head " + std::to_string(h) + ": " + row);
        ASSERT_TRUE(operating.count(h));
        const auto f = tokens(row);
        // The head's pipe is stored as a float and rounded here. The node in field 1 must be that
        // pipe's end node.
        const int pipe = int(std::lround(n.HeadFloats(h, hf::HeadPipe)));
        EXPECT_EQ(at(f, 1), n.PipeInts(pipe, pi::EndNode));
        // Fields are counted from the end; the fifth field from the end is not compared.
        EXPECT_NEAR(at(f, -9), n.HeadFloats(h, hf::KFactor), 0.0051);
        EXPECT_NEAR(at(f, -8), n.HeadFloats(h, hf::HeadFlow), 0.051);
        EXPECT_NEAR(at(f, -7), n.HeadFloats(h, hf::HeadArea), 0.00051);
        EXPECT_NEAR(at(f, -6), n.HeadFloats(h, hf::HeadDensity), 0.0051);
        EXPECT_NEAR(at(f, -4), n.HeadFloats(h, hf::HeadMinPressure), 0.0051);
        EXPECT_NEAR(at(f, -3), n.HeadFloats(h, hf::HeadPressure), 0.00051);
        EXPECT_NEAR(at(f, -2), n.HeadFloats(h, hf::HeadHeight), 0.00051);
        EXPECT_EQ(at(f, -1), pipe);
    }

    int significant = 0;
    const std::regex oneDecimal(R"(-?\d+\.\d)");
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p) {
        // With head selection on, a pipe carrying under 0.01 is not expected in the printout.
        // significant counts the others, and the size check after the loop makes sure no extra
        // pipe rows were printed.
        if (s.IntVars[iv::HeadSelectionOn] == 1 && std::fabs(n.PipeFloats(p, pf::PipeFlow)) < 0.01) continue;
        ++significant;
        ASSERT_TRUE(pipes.count(p)) << "pipe " << p;
        const auto& [first, second] = pipes[p];
        SCOPED_TRACE("pipe " + std::to_string(p) + "\n" + first + "\n" + second);
        const auto a = tokens(first), b = tokens(second);
        EXPECT_EQ(at(a, 1), n.PipeInts(p, pi::StartNode));
        // pipeRow guarantees that a third field exists; nominal size 25 must print as "25mm".
        EXPECT_EQ(a[2], std::to_string(n.PipeInts(p, pi::NominalSize)) + "mm");
        // The flow: the first field with one decimal after the size and type.
        double flow = std::nan("");
        for (std::size_t i = 3; i < a.size(); ++i)
            if (std::regex_match(a[i], oneDecimal)) {
                flow = std::atof(a[i].c_str());
                break;
            }
        EXPECT_NEAR(flow, n.PipeFloats(p, pf::PipeFlow), 0.051);
        EXPECT_NEAR(at(a, -4), n.PipeFloats(p, pf::TotalLength), 0.0051);
        // The start height is taken from the upstream pipe's end node height.
        EXPECT_NEAR(at(a, -3), n.PipeFloats(n.PipeInts(p, pi::UpstreamPipe), pf::EndNodeZ), 0.00051);
        EXPECT_NEAR(at(a, -2), n.PipeFloats(p, pf::StartPressure), 0.00051);
        // The friction drop is printed with the opposite sign.
        EXPECT_NEAR(at(a, -1), -n.PipeFloats(p, pf::FrictionDrop), 0.00051);
        EXPECT_EQ(at(b, 0), n.PipeInts(p, pi::EndNode));
        EXPECT_NEAR(at(b, 3), n.PipeFloats(p, pf::Velocity), 0.051);
        EXPECT_NEAR(at(b, -3), n.PipeFloats(p, pf::EndNodeZ), 0.00051);
        EXPECT_NEAR(at(b, -2), n.PipeFloats(p, pf::EndPressure), 0.00051);
        // Static head is turned into pressure. For example, 5 with a specific gravity of 1 and 10
        // per bar gives 0.5, so -0.5 is expected. A magnitude of 0.001 or less is expected as 0.
        const double stat = n.PipeFloats(p, pf::StaticHead) * s.FloatVars[fv::FluidSg] / s.FloatVars[fv::WaterMetresPerBar];
        EXPECT_NEAR(at(b, -1), std::fabs(stat) <= 0.001 ? 0.0 : -stat, 0.00051);
    }
    EXPECT_EQ(int(pipes.size()), significant);
    // View index 2 must leave ViewKind 4; index 1 must leave ViewKind 1.
    EXPECT_EQ(s.IntVars[iv::ViewKind], view == 2 ? 4 : 1);
    r.mainWindow->close();
}

// Each example runs as its own test, and its file stem picks the view and the PDF name.
INSTANTIATE_TEST_SUITE_P(Shipped, CalcPrintoutExamples, ::testing::Values("Example1.QOR", "Example2.QOR", "Example3.QOR"));

} // namespace
