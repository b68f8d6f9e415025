// The full calculation report of each shipped example, as a user makes it:
// the example opened and calculated, Reports > "Calculation Report", the
// document written as a PDF file and read back. Every figure of the heads
// and pipes tables is compared with the session's results. With
// QOR_PRINT_SHOTS set the PDF files are kept in that folder.
#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "calculation/ui/calc_windows.h"
#include "calculation/ui/frm_calc_summary.h"
#include "mainwindow/ui/frm_startup.h"
#include "mainwindow/ui/qorf03.h"
#include "platform/paths.h"
#include "core/format.h"
#include "platform/ui/qt_print_surface.h"
#include "support/ui/scripted_modal_host.h"
#include "support/recording_print_host.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "example_printing.h"
#include "support/witnessed_session.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

// Fixture for one shipped example, named by the test parameter. The recording print host keeps
// each document the program shows in `shown`, in order, so the test can read them back afterwards.
struct FullReportExamples : ::testing::TestWithParam<const char*>, test::ExampleFolders {
    FullReportExamples() {
        // Messages the script does not expect are let through and collected rather than refused.
        // Any that arrive make the test fail at its end.
        ui.host.allowUnscripted = true;
        printer.measure = test::measuredAsPrinted;
    }
    test::ScopedScriptedUi ui;
    test::RecordingPrintHost printer;
    // Text that pdftotext extracts from the written PDF, one entry per printed line; `section` and
    // `numbers` below work on these lines.
    static QStringList pdfLines(const std::string& pdf) { return test::pdfToText(pdf).split('\n'); }
};

// The numbers of a printed line, left to right; digits that follow a letter
// (a pipe type such as "S40") are part of a word.
std::vector<double> numbers(const QString& line) {
    // The look-behind stops a match starting in the middle of a word or a number. "S40 12.5 -0.3"
    // gives 12.5 and -0.3, never 40 or 2.5. A leading dot also counts, so ".5" reads as 0.5.
    static const QRegularExpression number(R"((?<![A-Za-z0-9.+-])[-+]?\d*\.?\d+)");
    std::vector<double> out;
    for (auto it = number.globalMatch(line); it.hasNext();) out.push_back(it.next().captured().toDouble());
    return out;
}

// A printed figure with d decimals stands for the value.
::testing::AssertionResult shows(double printed, double value, int d) {
    // Half a unit of the last printed decimal, plus a small relative slack for binary rounding.
    // With value 2.3456 and d = 3 the limit is about 0.000502. A printed 2.346 (off by 0.0004)
    // passes; 2.345 (off by 0.0006) fails.
    const double half = 0.5 * std::pow(10.0, -d) + 1e-6 * std::max(1.0, std::fabs(value));
    if (std::fabs(printed - value) <= half) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << printed << " printed for " << value << " (" << d << " decimals)";
}

// The lines between the first line containing from and the next containing to.
QStringList section(const QStringList& lines, const QString& from, const QString& to) {
    QStringList out;
    bool in = false;
    // Neither the `from` line nor the `to` line is returned. Only the first `from` counts. Without
    // a `to` line the section runs to the end; without a `from` line it is empty.
    for (const QString& l : lines) {
        if (!in && l.contains(from)) {
            in = true;
            continue;
        }
        if (in && l.contains(to)) break;
        if (in) out << l;
    }
    return out;
}

TEST_P(FullReportExamples, EveryHeadAndPipeFigureAsCalculated) {
    // The PDF is read back through pdftotext, so without it nothing here can be checked.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const std::string name = fs::path(GetParam()).stem().string();
    test::WitnessedSession s;
    StartupResult r = openExample(s, ui, printer, GetParam());
    ASSERT_NE(r.mainWindow, nullptr);
    ASSERT_TRUE(r.projectOpened);
    // The summary at the end of the calculation prints the full report.
    test::ScriptedModalHost modal;
    modal.attach(s);
    // The calculation summary is told to print, then dismissed with reject. Every other dialog is
    // confirmed or closed so the calculation runs to its end.
    modal.otherwise = [&](QDialog& d) {
        if (auto* summary = dynamic_cast<frmCalcSummary*>(&d)) {
            summary->cmdPrint->click();
            d.reject();
            return;
        }
        test::confirmOrClose(d);
    };
    r.mainWindow->click("Ccall");
    ASSERT_EQ(s.IntVars[iv::CalcState], 3);
    // The summary's print is the first document shown, so the menu's report is `shown[1]`.
    ASSERT_EQ(printer.shown.size(), 1u);
    const auto before = s.ProjectLines;
    // The menu report must leave the project lines and the calculation state as they were.
    r.mainWindow->click("mnuCalcuationReport");
    ASSERT_EQ(printer.shown.size(), 2u);
    EXPECT_EQ(s.ProjectLines, before); // the report changes nothing
    EXPECT_EQ(s.IntVars[iv::CalcState], 3);
    const PrintDocument& doc = printer.shown[1];
    // The same report from both places, but for the time in the footer.
    auto timeless = [&](const PrintDocument& d) {
        auto t = d.allTexts();
        std::erase_if(t, [&](const std::string& x) { return x.rfind(longDateText(s) + " - ", 0) == 0; });
        return t;
    };
    EXPECT_EQ(timeless(printer.shown[0]), timeless(doc));
    EXPECT_EQ(doc.outputFile, prog.str() + "/Examples/FR-" + name + ".pdf");

    const std::string pdf = folder() + "/" + name + "-fullreport.pdf";
    {
        // The block ends the surface's life before the file is checked and read.
        QtPrintSurface surface("", pdf);
        renderDocument(doc, surface);
        surface.endDoc();
    }
    EXPECT_TRUE(test::laidOutCleanly(pdf));
    const QStringList lines = pdfLines(pdf);
    const QString all = lines.join('\n');
    auto& net = s.net;
    auto& fv = s.FloatVars;

    // Frame and project data.
    EXPECT_TRUE(all.contains("QOR - Hydraulic Calculation Report"));
    EXPECT_TRUE(all.contains(QString::fromStdString("Page: " + std::to_string(doc.pages.size()))));
    EXPECT_TRUE(all.contains(QString::fromStdString(s.ProjectLines[hl::ProjectName])));
    const QStringList duty = section(lines, "Design Parameters", "Water supply / pump curve");
    // The duty line must hold exactly three numbers: flow to one decimal, pressure to three, and
    // the source node as printed.
    const QString dutyLine = duty.filter("Source duty =").value(0);
    const std::vector<double> d = numbers(dutyLine);
    ASSERT_EQ(d.size(), 3u) << dutyLine.toStdString();
    EXPECT_TRUE(shows(d[0], fv[fv::SourceFlow], 1));
    EXPECT_TRUE(shows(d[1], fv[fv::SourcePressure], 3));
    EXPECT_EQ(d[2], s.IntVars[iv::SourceNode]);

    // The heads table: one row per operating head, in order.
    const QStringList headLines = section(lines, "Operating Sprinkler Heads", "heads are under");
    std::vector<std::vector<double>> rows;
    for (const QString& l : headLines) {
        // Hydrant and orifice-plate lines are read separately, and lines with "|" are skipped. A
        // head row carries at least 11 numbers; shorter lines are captions or wrapped text.
        if (l.contains("Hydrant") || l.contains("Orifice") || l.contains("|")) continue;
        const auto n = numbers(l);
        if (n.size() >= 11) rows.push_back(n);
    }
    int listed = 0;
    for (int h = 1; h <= s.IntVars[iv::HeadCount]; ++h) {
        // With head selection on, only heads marked 1 are printed. Rows are taken in head order,
        // one per listed head.
        if (s.IntVars[iv::HeadSelectionOn] != 0 && net.HeadSelected[h] != 1) continue;
        ASSERT_LT(std::size_t(listed), rows.size()) << "head " << h << " missing";
        const auto& n = rows[std::size_t(listed++)];
        const int p = int(net.HeadFloats(h, hf::HeadPipe));
        const double area = net.HeadFloats(h, hf::HeadArea), flow = net.HeadFloats(h, hf::HeadFlow);
        std::vector<std::pair<double, int>> want = {{h, 0}, {net.PipeInts(p, pi::EndNode), 0}};
        // The orifice column exists only for heads whose code row is zero or more, so a row has 11
        // or 12 fields.
        if (net.HeadFloats(h, hf::HeadCodeRow) >= 0) want.push_back({std::fabs(net.HeadFloats(h, hf::HeadOrifice)), 1});
        // The actual density is flow over area, and 0 when the area is 0.1 or less, which keeps a
        // zero area from being divided by. For example, flow 80 over area 12 gives 6.67.
        want.insert(want.end(), {{net.HeadFloats(h, hf::KFactor), 2},
                                 {flow, 1},
                                 {area, 3},
                                 {net.HeadFloats(h, hf::HeadDensity), 2},
                                 {area > 0.1 ? flow / area : 0, 2},
                                 {net.HeadFloats(h, hf::HeadMinPressure), 2},
                                 {net.HeadFloats(h, hf::HeadPressure), 3},
                                 {net.HeadFloats(h, hf::HeadHeight), 3},
                                 {p, 0}});
        ASSERT_EQ(n.size(), want.size()) << "head " << h;
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_TRUE(shows(n[i], want[i].first, want[i].second)) << "head " << h << " field " << i;
    }
    // No printed row may be left without a head to match it.
    EXPECT_EQ(std::size_t(listed), rows.size());
    EXPECT_GT(listed, 0);

    // The hydrants under the heads: node, flow, end pressure, height, pipe.
    std::vector<std::vector<double>> hydrants;
    for (const QString& l : headLines)
        if (l.contains("Hydrant") && !l.contains("|")) hydrants.push_back(numbers(l));
    std::size_t k = 0;
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p) {
        // A pipe with a hydrant flow of 1.0 or less in size has no hydrant line. Hydrant lines
        // follow pipe order.
        if (std::fabs(net.PipeFloats(p, pf::HydrantFlow)) <= 1.0) continue;
        ASSERT_LT(k, hydrants.size()) << "hydrant of pipe " << p << " missing";
        const auto& n = hydrants[k++];
        const std::vector<std::pair<double, int>> want = {{net.PipeInts(p, pi::EndNode), 0},
                                                          {net.PipeFloats(p, pf::HydrantFlow), 1},
                                                          {net.PipeFloats(p, pf::EndPressure), 3},
                                                          {net.PipeFloats(p, pf::EndNodeZ), 3},
                                                          {p, 0}};
        ASSERT_EQ(n.size(), want.size()) << "hydrant of pipe " << p;
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_TRUE(shows(n[i], want[i].first, want[i].second)) << "hydrant of pipe " << p << " field " << i;
    }
    EXPECT_EQ(k, hydrants.size());
    // Hydrant lines appear exactly when the session has hydrants.
    EXPECT_EQ(k > 0, s.IntVars[iv::HydrantCount] > 0);

    // The pipes table: a two-line record per pipe with flow, in order.
    const QStringList pipeLines = section(lines, "Hydraulically Significant Pipes", "Maximum flow rate error");
    std::vector<std::pair<std::vector<double>, std::vector<double>>> records;
    std::vector<double> first;
    for (const QString& l : pipeLines) {
        // A record is a line containing "mm" followed by the next line of at least 8 numbers. A
        // second line with no first line before it is dropped, and a new "mm" line replaces an
        // unpaired one.
        if (l.contains("|") || l.contains("Hydraulically")) continue;
        const auto n = numbers(l);
        if (n.size() < 8) continue;
        if (l.contains("mm")) first = n;
        else if (!first.empty()) {
            records.push_back({first, n});
            first.clear();
        }
    }
    // Metres of fluid per bar. Water's metres per bar divided by the specific gravity, e.g. 10.2 /
    // 1.2 = 8.5.
    const double perBar = fv[fv::WaterMetresPerBar] / fv[fv::FluidSg];
    k = 0;
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p) {
        const double flow = net.PipeFloats(p, pf::PipeFlow);
        // Pipes without flow are not printed, so they take no record.
        if (flow == 0) continue;
        ASSERT_LT(k, records.size()) << "pipe " << p << " missing";
        const auto& [l1, l2] = records[k++];
        const double direction = net.PipeFloats(p, pf::Direction);
        // A direction of ±999 marks a vertical pipe. It prints no direction field, and its slope
        // shows as 90 or -90 by the sign.
        const bool vertical = std::fabs(direction) == 999;
        const int type = net.PipeInts(p, pi::PipeType);
        std::vector<std::pair<double, int>> w1 = {
            {p, 0}, {net.PipeInts(p, pi::StartNode), 0}, {net.PipeInts(p, pi::NominalSize), 0}, {flow, 1},
            {net.PipeFloats(p, pf::PipeLength) + net.PipeFloats(p, pf::AddedLength), 3}};
        if (net.PipeInts(p, pi::VjCouplings) != 0) w1.push_back({net.PipeInts(p, pi::VjCouplings), 0});
        if (!vertical) w1.push_back({direction, 0});
        w1.insert(w1.end(), {{net.PipeFloats(p, pf::TotalLength), 2},
                             {net.PipeFloats(net.PipeInts(p, pi::UpstreamPipe), pf::EndNodeZ), 3},
                             {net.PipeFloats(p, pf::StartPressure), 3},
                             {-net.PipeFloats(p, pf::FrictionDrop), 3}});
        // The static head is turned into bar. Values within 0.001 of zero are set to 0 so the
        // expectation matches a printed zero.
        double stat = net.PipeFloats(p, pf::StaticHead) / perBar;
        if (std::fabs(stat) <= 0.001) stat = 0;
        const double slope = vertical ? (direction > 0 ? 90 : -90) : net.PipeFloats(p, pf::Slope);
        // The friction rate is |drop| × 1000 over the total length plus 0.001, which stays finite
        // for a zero length. A drop of 0.05 over 20 gives 50 / 20.001 ≈ 2.5.
        std::vector<std::pair<double, int>> w2 = {
            {net.PipeInts(p, pi::EndNode), 0},
            {s.pipeData.BoreTable[std::size_t(type)][std::size_t(net.PipeInts(p, pi::SizeIndex))], 2},
            {s.pipeData.PipeMaterialTable[std::size_t(type)][pmt::HazenC], 0},
            {net.PipeFloats(p, pf::Velocity), 1},
            {net.PipeInts(p, pi::GeometryElbows), 0},
            {net.PipeInts(p, pi::GeometryTees), 0},
            {slope, 1},
            {std::fabs(net.PipeFloats(p, pf::FrictionDrop)) * 1000 / (net.PipeFloats(p, pf::TotalLength) + 0.001), 1},
            {net.PipeFloats(p, pf::EndNodeZ), 3},
            {net.PipeFloats(p, pf::EndPressure), 3},
            {-stat, 3}};
        // Field counts are checked before the values, so a shifted or missing column fails here
        // rather than as a wrong figure.
        ASSERT_EQ(l1.size(), w1.size()) << "pipe " << p << " line 1";
        ASSERT_EQ(l2.size(), w2.size()) << "pipe " << p << " line 2";
        for (std::size_t i = 0; i < w1.size(); ++i)
            EXPECT_TRUE(shows(l1[i], w1[i].first, w1[i].second)) << "pipe " << p << " line 1 field " << i;
        for (std::size_t i = 0; i < w2.size(); ++i)
            EXPECT_TRUE(shows(l2[i], w2[i].first, w2[i].second)) << "pipe " << p << " line 2 field " << i;
    }
    EXPECT_EQ(k, records.size());
    EXPECT_GT(k, 0u);

    // The balance errors.
    const std::vector<std::pair<const char*, double>> errors = {
        {"Maximum flow rate error at nodes", fv[fv::LastHeadFlowChange]},
        {"Maximum pressure drop error at nodes", fv[fv::LastPressureMismatch]},
        {"Maximum pressure drop error in loops", fv[fv::LoopImbalance]},
        {"Overall head flow balance error", fv[fv::FlowBalanceError]}};
    for (const auto& [label, value] : errors) {
        // The first line holding the label is used. If there is none, `value(0)` is an empty
        // string, which yields no numbers and fails the size check.
        const QString l = lines.filter(label).value(0);
        const auto n = numbers(l);
        ASSERT_EQ(n.size(), 1u) << l.toStdString();
        // Five decimals are cut, not rounded, and a fraction within 0.0001
        // of zero shows as zero (the shared column formatter).
        if (std::fabs(value) <= 0.0001) EXPECT_EQ(n[0], 0) << label << " " << value;
        else EXPECT_LT(std::fabs(n[0] - value), 1.0001e-5) << label << " " << value;
    }
    // Every collected message counts as a failure, since a clean run shows none.
    for (auto& m : ui.host.messages) ADD_FAILURE() << "[" << m.title << "] " << m.text;
    r.mainWindow->close();
}

// Each shipped example runs as its own test case, named by its position in this list.
INSTANTIATE_TEST_SUITE_P(Shipped, FullReportExamples, ::testing::Values("Example1.QOR", "Example2.QOR", "Example3.QOR"));

} // namespace
