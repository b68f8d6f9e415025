// What designers type and paste into the number boxes of the tool windows:
// every box reads its text whole, as the window then keeps it, or tells the
// text it cannot take in a message naming the box, keeps the focus there and
// keeps nothing; no entry reaches the application's last trap.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <functional>

#include "../checker/checker_project.h"
#include "tree_fixture.h"
#include "../core/settings_test_env.h"
#include "core/ini_file.h"
#include "core/ui/last_trap.h"
#include "opening_app.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "platform/typed_number.h"
#include "platform/ui/qor_application.h"
#include "projectfiles/design_auth.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/ui/entry_roads.h"
#include "support/ui/number_entries.h"
#include "support/user_locale.h"
#include "tools/global_changes.h"
#include "tools/pipe_record.h"
#include "tools/quick_grid.h"
#include "tools/tree_planter.h"
#include "tools/ui/node_dialogs.h"
#include "tools/ui/qorf13.h"
#include "quick_grid_fixture.h"
#include "tools/ui/qorf19.h"
#include "tools/ui/qorf36.h"
#include "tools/ui/qorf37.h"
#include "tools/ui/qorf38.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

// What a box's keys let in: digits and the point (a comma enters a point),
// digits alone, or every key.
enum class Keys { Point, Digits, Any };

// What an entry comes to in a box: told (a fault), or what the box holds,
// by slot: in a box of Point keys 1400 ("1e400" without its e), 2.5, 1234.5
// and 12; of Any keys -, 2.5, 1234.5 and 12; of Digits keys, typed key by
// key, 1400, 25, 12345 and 12 (each mark left out as its key is). Pasted
// into a box of Digits keys, a decimal number enters its whole part, never
// its digits run together: 2 (slot 4) for 2.5 and 1234 (slot 5) for 1234.5;
// a grouped number, whose whole part that is not, enters nothing and leaves
// the box empty (slot 6), as a number beyond any pasted into a box of Point
// or Digits keys does.
struct Outcome {
    TypedFault fault = TypedFault::None;
    int slot = -1;
};

Outcome outcomeOf(const NumberEntry& e, Keys keys, Road road) {
    const bool wholePart = keys == Keys::Digits && road != Road::Typed;
    // Pasted where the keys refuse its "e", a number beyond any enters
    // nothing: dropping the "e" would make it another number.
    if (e.name == "beyond any number")
        return keys == Keys::Any ? Outcome{TypedFault::TooLarge} : Outcome{{}, road == Road::Typed ? 0 : 6};
    if (e.name == "40 digits" || e.name == "300 digits") return {TypedFault::TooLarge};
    if (e.name == "grouped")
        return keys == Keys::Digits ? Outcome{{}, wholePart ? 6 : 2} : Outcome{TypedFault::NoNumber};
    if (e.name == "row of cells" || e.name == "decimal comma") return {{}, wholePart ? 4 : 1};
    if (e.name == "no-break spaces" || e.name == "narrow no-break spaces") {
        // Typed into a box of digits, its comma refused, "1 2345" groups
        // four digits: told, never 12345.
        if (keys == Keys::Digits && road == Road::Typed) return {TypedFault::NoNumber};
        return {{}, wholePart ? 5 : 2};
    }
    if (e.name == "Arabic-Indic digits") return {{}, 3};
    ADD_FAILURE() << "no outcome for " << e.name;
    return {};
}

void showActive(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
}

// Enters the text and leaves the box with Tab, as a designer does.
void enterAndLeave(QLineEdit* box, const NumberEntry& e, Road road) {
    enterByRoad(box, e.text, road);
    QTest::keyClick(box, Qt::Key_Tab);
}

std::string all(const ScriptedUiHost& host) {
    std::string out;
    for (const auto& m : host.messages) out += "[" + m.title + ": " + m.text + "] ";
    return out;
}

// The one message telling the box's text, the box keeping the focus.
void expectTold(const ScriptedUiHost& host, std::size_t before, QLineEdit* box, const std::string& words,
                TypedFault fault) {
    ASSERT_EQ(host.messages.size(), before + 1);
    const MessageRequest& m = host.messages.back();
    EXPECT_EQ(m.title, typedNumberTitle(fault));
    EXPECT_NE(m.text.find("\"" + shortForMessage(box->text().toStdString()) + "\" in " + words), std::string::npos)
        << m.text;
    EXPECT_EQ(QApplication::focusWidget(), box);
}

double number(const std::string& text) { return text.empty() ? 0 : cStrtod(text); }

// What the box shows for the slot; where a row names nothing for it (a box
// of Point keys that a paste left empty), what the window makes of the box
// as it is left.
template <std::size_t N>
std::string shownFor(const std::array<const char*, N>& shown, int slot, const QLineEdit* box) {
    const char* named = shown[std::size_t(slot)];
    return named ? std::string(named) : box->text().toStdString();
}

// Each case runs under the session's report of the last trap, whose count
// must not move.
struct Trapped {
    explicit Trapped(const Session& s) : reports(s), before(QorApplication::instance()->untrapped()) {}
    ~Trapped() { EXPECT_EQ(QorApplication::instance()->untrapped(), before) << "an entry reached the last trap"; }
    winhelp::LastTrapReports reports;
    int before;
};

TEST(NumberBoxes, InteractiveEditReadsTheNewValueWholeOrTellsIt) {
    forEachEntry([](const EntryCase& c) {
        const NumberEntry& e = c.entry;
        const Road road = c.road;
        CheckerProject p;
        p.ui.host.allowUnscripted = true;
        Trapped trapped(p.s());
        p.s().IntVars[iv::EditField] = 1; // the length: 0.1 to 999.9
        p.s().IntVars[iv::CommandMode] = 7;
        QPointer<QORF36> w = showEditValueChooser(p.s());
        showActive(*w);
        enterByRoad(w->Text1, e.text, road);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        const Outcome o = outcomeOf(e, Keys::Any, road);
        if (o.fault != TypedFault::None) {
            expectTold(p.ui.host, 0, w->Text1, "the new value", o.fault);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(p.s().IntVars[iv::CommandMode], 7);
        } else if (o.slot == 2) { // 1234.5, read whole, is beyond the length's range
            ASSERT_EQ(p.ui.host.messages.size(), 1u);
            EXPECT_EQ(p.ui.host.messages[0].text.rfind("The new data value of  1234.5 should be", 0), 0u);
            EXPECT_EQ(p.s().IntVars[iv::CommandMode], 7);
        } else {
            EXPECT_TRUE(p.ui.host.messages.empty());
            EXPECT_EQ(p.s().IntVars[iv::CommandMode], 20);
            EXPECT_FLOAT_EQ(float(p.s().FloatVars[fv::EditValue]), o.slot == 1 ? 2.5f : 12.0f);
        }
        delete w.data();
    });
}

// A box of a window that rewrites it as it is left, with what it shows then
// for each slot of the numbers (a box of Point keys: the first four).
struct LeftBox {
    int box;
    Keys keys;
    const char* words;
    std::array<const char*, 7> shown;
};

TEST(NumberBoxes, GlobalChangesReadEachBoxWholeOrTellIt) {
    const struct Row {
        LeftBox b;
        int tab;
        // The value Apply keeps from the box (the node boxes: the range the
        // tab then shows).
        std::function<double(CheckerProject&, QORF19&)> kept;
    } rows[] = {
        {{gbox::LowNode, Keys::Point, "the lowest node of the range", {"1400", "3", "1235", "12"}}, 0,
         [](CheckerProject&, QORF19& w) { return w.tb[gbox::LowNode]->text().toDouble(); }},
        {{gbox::HighNode, Keys::Point, "the highest node of the range", {"1400", "100", "1235", "100"}}, 0,
         [](CheckerProject&, QORF19& w) { return w.tb[gbox::HighNode]->text().toDouble(); }},
        {{gbox::Increment, Keys::Point, "the increment", {"1400", "3", "1235", "12"}}, 0,
         [](CheckerProject& p, QORF19&) { return p.n().PipeInts(1, pi::StartNode) - 100.0; }},
        {{gbox::NewLength, Keys::Point, "the new length", {"999.900", "2.500", "999.900", "12.000"}}, 2,
         [](CheckerProject& p, QORF19&) { return p.n().PipeFloats(1, pf::HorizontalLength); }},
        {{gbox::NewSlope, Keys::Point, "the new slope", {"89.0", "2.5", "89.0", "12.0"}}, 2,
         [](CheckerProject& p, QORF19&) { return p.n().PipeFloats(2, pf::Slope); }},
        {{gbox::NewMatchingSlope, Keys::Point, "the new matching slope", {"45.0", "2.5", "45.0", "12.0"}}, 2,
         [](CheckerProject& p, QORF19&) { return p.n().PipeFloats(4, pf::Slope); }},
        {{gbox::NewHeadArea, Keys::Point, "the new head area", {"100.000", "2.500", "100.000", "12.000"}}, 3,
         [](CheckerProject& p, QORF19&) { return p.n().HeadFloats(p.n().PipeInts(2, pi::HeadRow), hf::HeadArea); }},
    };
    forEachEntry([&](const EntryCase& c) {
        const NumberEntry& e = c.entry;
        const Road road = c.road;
        for (const Row& r : rows) {
            SCOPED_TRACE(r.b.words);
            CheckerProject p;
            p.ui.host.allowUnscripted = true;
            p.lines({"100 110 50 3 E@6 1 0", "110 120 50 3 E@-6 1 0 1 9", "120 130 65 4 E@84 1 0 1 9",
                     "130 140 25 4 E 2 0"});
            ASSERT_TRUE(p.check());
            p.ui.host.clear();
            for (int i = 1; i <= 4; ++i) p.n().PipeInts(i, pi::GroupSelected) = 1;
            Trapped trapped(p.s());
            QORF19 w(p.s());
            showActive(w);
            w.SSTab1->setCurrentIndex(r.tab);
            QLineEdit* box = w.tb[std::size_t(r.b.box)];
            enterAndLeave(box, e, road);
            const Outcome o = outcomeOf(e, r.b.keys, road);
            if (o.fault != TypedFault::None) {
                const QString typed = box->text();
                expectTold(p.ui.host, 0, box, r.b.words, o.fault);
                // Apply, clicked from the box, tells it again, once, and applies nothing.
                QTest::mouseClick(w.Command2, Qt::LeftButton);
                expectTold(p.ui.host, 1, box, r.b.words, o.fault);
                EXPECT_EQ(box->text(), typed);
                EXPECT_EQ(QApplication::focusWidget(), box);
                for (int i = 1; i <= 4; ++i) EXPECT_EQ(p.n().PipeInts(i, pi::GlobalRevised), 0) << i;
            } else {
                EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
                EXPECT_EQ(box->text().toStdString(), shownFor(r.b.shown, o.slot, box));
                QTest::mouseClick(w.Command2, Qt::LeftButton);
                // A box left empty changes nothing.
                if (r.b.shown[std::size_t(o.slot)]) { EXPECT_NEAR(r.kept(p, w), number(shownFor(r.b.shown, o.slot, box)), 1e-4); }
            }
            w.close();
        }
    });
}

// A number with a comma in Global changes' new length, left with Tab and
// applied: where the locale groups thousands with a comma, "2,500" is told
// naming both readings and nothing is applied; "1,500.0" is 1500, brought
// to the length's 999.9; where the comma is the decimal mark it is read so.
TEST(NumberBoxes, GlobalChangesReadACommaAsTheLocaleWritesNumbersOrTellIt) {
    forEachCommaEntry([](const CommaCase& c) {
        CheckerProject p;
        p.ui.host.allowUnscripted = true;
        p.lines({"100 110 50 3 E 1 0", "110 120 50 3 E 1 0"});
        ASSERT_TRUE(p.check());
        p.ui.host.clear();
        for (int i = 1; i <= 2; ++i) p.n().PipeInts(i, pi::GroupSelected) = 1;
        Trapped trapped(p.s());
        QORF19 w(p.s());
        showActive(w);
        w.SSTab1->setCurrentIndex(2);
        QLineEdit* box = w.tb[gbox::NewLength];
        enterComma(box, c);
        QTest::keyClick(box, Qt::Key_Tab);
        if (c.reading.kind != CommaReading::Number) {
            ASSERT_EQ(p.ui.host.messages.size(), 1u) << all(p.ui.host);
            const MessageRequest& m = p.ui.host.messages[0];
            if (c.reading.kind == CommaReading::InDoubt) {
                EXPECT_EQ(m.title, "Thousands or decimals?");
                EXPECT_EQ(m.text.rfind(commaInDoubtMessage(c, "the new length"), 0), 0u) << m.text;
            } else {
                EXPECT_EQ(m.title, "Not a number");
                if (c.entry.misgrouped) {
                    EXPECT_EQ(m.text.rfind(misgroupedMessage(c, "the new length"), 0), 0u) << m.text;
                }
            }
            if (c.reading.kind == CommaReading::InDoubt) { EXPECT_EQ(box->text(), c.entry.text); }
            EXPECT_EQ(QApplication::focusWidget(), box);
            QTest::mouseClick(w.Command2, Qt::LeftButton);
            EXPECT_EQ(p.ui.host.messages.size(), 2u) << "Apply tells it again";
            for (int i = 1; i <= 2; ++i) EXPECT_EQ(p.n().PipeInts(i, pi::GlobalRevised), 0) << i;
        } else {
            EXPECT_TRUE(p.ui.host.messages.empty()) << all(p.ui.host);
            const double kept = std::min(c.value(), 999.9);
            EXPECT_EQ(box->text().toStdString(), cFormat("%.3f", kept));
            QTest::mouseClick(w.Command2, Qt::LeftButton);
            EXPECT_NEAR(p.n().PipeFloats(1, pf::HorizontalLength), kept, 1e-3);
        }
        w.close();
    });
}

// A number with a comma pasted into a box of digits (the pipe record
// form's hydrant flow) enters its whole part as read in the locale: where
// the comma is in doubt nothing enters, never the 2 of 2.5 nor 2500; "٢٬٥"
// enters as "2 5", never 25.
TEST(NumberBoxes, ACommaInDoubtPastedIntoABoxOfDigitsEntersNothing) {
    forEachCommaEntry([](const CommaCase& c) {
        if (c.road != Road::Pasted) return;
        CheckerProject p;
        p.ui.host.allowUnscripted = true;
        p.lines({" 100 101 25 3 E 1 0"});
        ASSERT_TRUE(p.check());
        p.ui.host.clear();
        Trapped trapped(p.s());
        QORF38 w(p.s());
        showActive(w);
        QLineEdit* box = w.et[rec::HydrantFlow];
        enterComma(box, c);
        // A grouping mark before other than three digits enters as it
        // stands, the box to tell it when read, never the digits joined.
        const std::string entered = c.reading.kind == CommaReading::Number ? cFormat("%.0f", std::floor(c.value()))
                                    : c.entry.misgrouped                   ? std::string(c.entry.misgrouped)
                                    : c.overSelection                      ? std::string("7") // untouched
                                                                           : std::string();
        EXPECT_EQ(box->text().toStdString(), entered);
        EXPECT_TRUE(p.ui.host.messages.empty()) << all(p.ui.host);
    });
}

TEST_F(TreeCommitTest, TheTreePlannerReadsEachBoxWholeOrTellsIt) {
    const struct Row {
        LeftBox b;
        int slot; // its input, kept by OK
    } rows[] = {
        {{treebox::MainLength, Keys::Point, "the main length", {"99.900", "2.500", "99.900", "12.000"}}, sdv::TreeMainLength},
        {{treebox::MainDirection, Keys::Point, "the main direction", {"400", "3", "400", "12"}}, sdv::TreeMainDirection},
        {{treebox::RangeSpacing, Keys::Point, "the range spacing", {"6.100", "2.500", "6.100", "6.100"}}, sdv::TreeRangeSpacing},
        {{treebox::FirstNode, Keys::Point, "the first node", {"1400", "3", "1235", "12"}}, sdv::TreeFirstNode},
        {{treebox::RangeDirection, Keys::Point, "the range direction", {"359", "3", "359", "12"}}, sdv::TreeRangeDirection},
        {{treebox::HeadSpacing, Keys::Point, "the head spacing", {"6.100", "2.500", "6.100", "6.100"}}, sdv::TreeHeadSpacing},
        {{treebox::RangeSlope, Keys::Point, "the range slope", {"45.0", "2.5", "45.0", "12.0"}}, sdv::TreeRangeSlope},
        {{treebox::VerticalHeight, Keys::Point, "the vertical height", {"4.000", "2.500", "4.000", "4.000"}}, sdv::TreeVerticalHeight},
        {{treebox::FirstPipe, Keys::Point, "the first pipe", {"2.000", "2.000", "2.000", "2.000"}}, sdv::TreeFirstPipe},
        {{treebox::HeadRise, Keys::Point, "the head rise or drop", {"3.000", "2.500", "3.000", "3.000"}}, sdv::TreeHeadRise},
    };
    const std::vector<std::string> lines = {" 90 100 50 3 E 1 0"};
    forEachEntry([&](const EntryCase& c) {
        const NumberEntry& e = c.entry;
        const Road road = c.road;
        for (const Row& r : rows) {
            SCOPED_TRACE(r.b.words);
            p.lines(lines);
            ASSERT_TRUE(p.check());
            treeInput(p.s(), r.slot) = "1";
            p.ui.host.clear();
            const int lastLine = p.s().IntVars[iv::LastProjectLine];
            Trapped trapped(p.s());
            QORF37 w(p.s());
            showActive(w);
            QLineEdit* box = w.tb1[std::size_t(r.b.box)];
            enterAndLeave(box, e, road);
            const Outcome o = outcomeOf(e, r.b.keys, road);
            if (o.fault != TypedFault::None) {
                expectTold(p.ui.host, 0, box, r.b.words, o.fault);
                // OK, clicked from the box, tells it again, once.
                QTest::mouseClick(w.Command1, Qt::LeftButton);
                expectTold(p.ui.host, 1, box, r.b.words, o.fault);
                EXPECT_NE(w.result(), QDialog::Accepted);
                EXPECT_EQ(treeInput(p.s(), r.slot), "1");
                EXPECT_EQ(p.s().IntVars[iv::LastProjectLine], lastLine);
            } else {
                EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
                EXPECT_EQ(box->text().toStdString(), shownFor(r.b.shown, o.slot, box));
                QTest::mouseClick(w.Command1, Qt::LeftButton);
                EXPECT_EQ(w.result(), QDialog::Accepted);
                EXPECT_EQ(treeInput(p.s(), r.slot), shownFor(r.b.shown, o.slot, box));
                EXPECT_GT(p.s().IntVars[iv::LastProjectLine], lastLine);
            }
        }
    });
}

TEST(NumberBoxes, ThePipeRecordFormReadsEachFieldWholeOrTellsIt) {
    const LeftBox rows[] = {
        // Left empty, a field reads 0 and shows its range's lowest.
        {rec::StartNode, Keys::Digits, "the start node", {"1400", "25", "9998", "12", "2", "1234", "1"}},
        {rec::EndNode, Keys::Digits, "the end node", {"1400", "25", "9999", "12", "2", "1234", "2"}},
        {rec::Size, Keys::Digits, "the size", {"900", "25", "900", "12", "2", "900", "0"}},
        {rec::Length, Keys::Point, "the length", {"999.990", "2.500", "999.990", "12.000"}},
        {rec::PipeType, Keys::Digits, "the pipe type (PT)", {"2", "2", "2", "2", "2", "2", "1"}},
        {rec::ValveType, Keys::Digits, "the valve type (VT)", {"4", "4", "4", "4", "2", "4", "0"}},
        {rec::HeadCode, Keys::Digits, "the head code (HC)", {"3", "3", "3", "3", "2", "3", ""}},
        {rec::HeadArea, Keys::Point, "the head area", {"50.000", "2.500", "50.000", "12.000"}},
        {rec::AddedElbows, Keys::Point, "the added elbows (AE)", {"25", "3", "25", "12"}},
        {rec::AddedTees, Keys::Point, "the added tees (AT)", {"25", "3", "25", "12"}},
        {rec::AddedLength, Keys::Digits, "the added length (AL)",
         {"996.900", "25.000", "996.900", "12.000", "2.000", "996.900", ""}},
        {rec::VjCouplings, Keys::Digits, "the couplings (VJ)", {"99", "25", "99", "12", "2", "99", ""}},
        {rec::HydrantFlow, Keys::Digits, "the hydrant flow (HY)", {"1400", "25", "12345", "12", "2", "1234", ""}},
        {rec::OrificeK, Keys::Digits, "the orifice plate K (OP)", {"1400", "25", "9999", "12", "2", "1234", ""}},
        {rec::HeadDensity, Keys::Point, "the head density (DD)", {"100.00", "2.50", "100.00", "12.00"}},
        {rec::ExtraDrop, Keys::Point, "the pressure drop (PD)", {"9.999", "2.500", "9.999", "9.999"}},
        {rec::AbFlow, Keys::Digits, "the building flow (AB)", {"1400", "25", "12345", "12", "2", "1234", ""}},
        {rec::AbPressure, Keys::Point, "the building pressure (AB)", {"9.000", "2.500", "9.000", "9.000"}},
        {rec::AbArea, Keys::Point, "the building area (AB)", {"1000.0", "2.5", "1000.0", "12.0"}},
    };
    const std::string first = " 100  101  25   3.000 E           1  0   1  9.000 AB   100 1.500   10.0";
    forEachEntry([&](const EntryCase& c) {
        const NumberEntry& e = c.entry;
        const Road road = c.road;
        for (const LeftBox& r : rows) {
            SCOPED_TRACE(r.words);
            CheckerProject p;
            p.ui.host.allowUnscripted = true;
            p.lines({first, " 101 102 25 3 E 1 0"});
            ASSERT_TRUE(p.check());
            p.ui.host.clear();
            const std::string stored = p.line(hl::FirstPipeLine);
            Trapped trapped(p.s());
            QORF38 w(p.s());
            showActive(w);
            QLineEdit* box = w.et[std::size_t(r.box)];
            enterAndLeave(box, e, road);
            const Outcome o = outcomeOf(e, r.keys, road);
            if (o.fault != TypedFault::None) {
                expectTold(p.ui.host, 0, box, r.words, o.fault);
                // Next, clicked from the field, tells it again, once, writes nothing and stays.
                QTest::mouseClick(w.Command3, Qt::LeftButton);
                expectTold(p.ui.host, 1, box, r.words, o.fault);
                EXPECT_EQ(p.line(hl::FirstPipeLine), stored);
                EXPECT_EQ(p.s().IntVars[iv::ListPipe], 1);
            } else {
                EXPECT_TRUE(p.ui.host.messages.empty()) << p.ui.host.messages.front().text;
                const std::string shown = shownFor(r.shown, o.slot, box);
                EXPECT_EQ(box->text().toStdString(), shown);
                QTest::mouseClick(w.Command3, Qt::LeftButton);
                EXPECT_EQ(p.s().IntVars[iv::ListPipe], 2);
                const PipeRecordFields f = recordFieldsOfLine(p.line(hl::FirstPipeLine));
                EXPECT_NEAR(number(f[std::size_t(r.box)]), number(shown), 0.051)
                    << p.line(hl::FirstPipeLine);
            }
            w.hide();
        }
    });
}

// The search asks for an end node in an input box: its reply is read as a
// box's text is.
TEST(NumberBoxes, ThePipeRecordSearchReadsTheReplyWholeOrTellsIt) {
    forEachEntry([](const EntryCase& c) {
        const NumberEntry& e = c.entry;
        const Road road = c.road;
        CheckerProject p;
        p.lines({" 100 101 25 3 E 1 0", " 101 12 25 3 E 1 0", " 12 1234 25 3 E 1 0"});
        ASSERT_TRUE(p.check());
        p.ui.host.clear();
        p.ui.host.allowUnscripted = true;
        Trapped trapped(p.s());
        QORF38 w(p.s());
        p.ui.host.inputs = {e.text.toStdString()};
        w.Command8->click();
        const Outcome o = outcomeOf(e, Keys::Any, road);
        if (o.fault != TypedFault::None) {
            ASSERT_EQ(p.ui.host.messages.size(), 1u);
            EXPECT_EQ(p.ui.host.messages[0].title, typedNumberTitle(o.fault));
            EXPECT_NE(p.ui.host.messages[0].text.find("in the end node number"), std::string::npos);
            EXPECT_EQ(p.s().IntVars[iv::ListPipe], 1);
        } else {
            EXPECT_TRUE(p.ui.host.messages.empty());
            // 2.5 rounds to a node no pipe ends at; 1234.5, read whole, to
            // pipe 3's end; 12 is pipe 2's.
            const int found[4] = {0, 1, 3, 2};
            EXPECT_EQ(p.s().IntVars[iv::ListPipe], found[o.slot]);
        }
        w.hide();
    });
}

// The Quick Grid window's fixture; each case starts from the remembered
// inputs again.
class QuickGridBoxes : public QuickGridWindow {
protected:
    void SetUp() override {
        QuickGridWindow::SetUp();
        ui.host.allowUnscripted = true;
    }
};

TEST_F(QuickGridBoxes, EachBoxIsReadWholeOrTold) {
    const LeftBox rows[] = {
        {qg::Density, Keys::Point, "the density", {"100.000", "2.500", "100.000", "12.000"}},
        {qg::DesignArea, Keys::Point, "the design area (AMAO)", {"1400.000", "9.000", "1234.500", "12.000"}},
        {qg::RangeCount, Keys::Point, "the number of ranges", {"100", "4", "100", "12"}},
        {qg::HeadsPerRange, Keys::Point, "the number of heads per range", {"40", "3", "40", "12"}},
        {qg::Length, Keys::Point, "the length", {"300.000", "12.000", "300.000", "12.000"}},
        {qg::Width, Keys::Point, "the width", {"150.000", "12.000", "150.000", "12.000"}},
        {qg::EavesHeight, Keys::Point, "the height to the eaves", {"100.000", "2.500", "100.000", "12.000"}},
        {qg::ApexHeight, Keys::Point, "the height to the apex", {"150.000", "3.000", "150.000", "12.000"}},
        {qg::RiserDistance, Keys::Point, "the distance to the riser", {"40.000", "2.500", "40.000", "12.000"}},
        {qg::FirstHeadDistance, Keys::Point, "the distance to the first head", {"100.000", "2.500", "100.000", "12.000"}},
        {qg::MainsInside, Keys::Point, "the mains inside the building", {"1.500", "1.500", "1.500", "1.500"}},
        {qg::MainsUnderRoof, Keys::Point, "the mains under the roof", {"2.000", "2.000", "2.000", "2.000"}},
        {qg::RiserSize, Keys::Point, "the riser size", {"450", "65", "450", "65"}},
        {qg::RangeSize, Keys::Point, "the range size", {"100", "25", "100", "25"}},
        {qg::FrontTrackSize, Keys::Point, "the front track size", {"250", "50", "250", "50"}},
        {qg::BackTrackSize, Keys::Point, "the back track size", {"250", "50", "250", "50"}},
    };
    forEachEntry([&](const EntryCase& c) {
        const NumberEntry& e = c.entry;
        const Road road = c.road;
        for (const LeftBox& r : rows) {
            SCOPED_TRACE(r.words);
            remember();
            ui.host.clear();
            Trapped trapped(s);
            QORF13 w(s);
            showActive(w);
            QLineEdit* box = w.tq[std::size_t(r.box)];
            enterAndLeave(box, e, road);
            const Outcome o = outcomeOf(e, r.keys, road);
            if (o.fault != TypedFault::None) {
                const std::string remembered = s.sd[QuickGridBox + r.box];
                expectTold(ui.host, 0, box, r.words, o.fault);
                // OK, clicked from the box, tells it again, once, and keeps nothing.
                QTest::mouseClick(w.Command1, Qt::LeftButton);
                expectTold(ui.host, 1, box, r.words, o.fault);
                EXPECT_NE(w.result(), QDialog::Accepted);
                EXPECT_EQ(s.sd[QuickGridBox + r.box], remembered);
                EXPECT_EQ(s.sd[sdv::ProjectFilePath], "[Untitled]");
            } else {
                EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
                EXPECT_EQ(box->text().toStdString(), shownFor(r.shown, o.slot, box));
                // OK keeps what the box shows, whatever becomes of the layout.
                QTest::mouseClick(w.Command1, Qt::LeftButton);
                EXPECT_EQ(s.sd[QuickGridBox + r.box], shownFor(r.shown, o.slot, box));
            }
            w.hide();
        }
    });
}

// The node dialogs keep their own messages for a number out of range; a
// text that is no number of theirs is told by the reader.
class NodeBoxes : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(config.dir / "qor"); }
    void open(CheckerProject& p) {
        SaveIniSetting(p.s(), "RenumberNodes", "StartNode", "100");
        SaveIniSetting(p.s(), "RenumberNodes", "Increment", "10");
        p.lines({" 5 7 50 3 E 1 0", " 7 40 25 2 N 1 0 1 9"});
        ASSERT_TRUE(p.check());
        p.ui.host.clear();
        p.ui.host.allowUnscripted = true;
    }
    std::pair<int, int> firstPipe(CheckerProject& p) {
        return {p.n().PipeInts(1, pi::StartNode), p.n().PipeInts(1, pi::EndNode)};
    }
    ScopedConfigHome config;
};

TEST_F(NodeBoxes, TheRenumberDialogReadsTheNewNumberWholeOrTellsIt) {
    // Pipe 1's nodes after OK for each number: 12345 is out of range; the
    // box left empty renumbers nothing.
    const std::pair<int, int> renumbered[7] = {{5, 1400}, {5, 25}, {5, 7}, {5, 12}, {5, 2}, {5, 1234}, {5, 7}};
    forEachEntry([&](const EntryCase& c) {
        const NumberEntry& e = c.entry;
        const Road road = c.road;
        CheckerProject p;
        open(p);
        Trapped trapped(p.s());
        p.s().IntVars[iv::SelectedPipe] = 1; // ends at node 7
        frmRenumberNode w(p.s());
        showActive(w);
        enterAndLeave(w.txtNewNodeNumber, e, road);
        const Outcome o = outcomeOf(e, Keys::Digits, road);
        if (o.fault != TypedFault::None) {
            expectTold(p.ui.host, 0, w.txtNewNodeNumber, "the new node number", o.fault);
            QTest::mouseClick(w.cmdReNoOk, Qt::LeftButton);
            expectTold(p.ui.host, 1, w.txtNewNodeNumber, "the new node number", o.fault);
            EXPECT_NE(w.result(), QDialog::Accepted);
            EXPECT_EQ(firstPipe(p), std::make_pair(5, 7));
        } else {
            if (o.slot == 2) EXPECT_EQ(p.ui.host.texts().at(0), "The node number must be between 1 and 9999");
            else EXPECT_TRUE(p.ui.host.messages.empty());
            QTest::mouseClick(w.cmdReNoOk, Qt::LeftButton);
            EXPECT_EQ(firstPipe(p), renumbered[o.slot]);
        }
    });
}

TEST_F(NodeBoxes, TheResequenceDialogReadsItsBoxesWholeOrTellsThem) {
    const struct Row {
        int box;
        const char* words;
        std::array<std::pair<int, int>, 7> renumbered; // pipe 1's nodes after OK
        int toldOnLeaving;                             // the slots its own check tells
    } rows[] = {
        // 12345 leaves 1..9999 however it is stepped: refused at OK. An empty
        // box is told it needs a number; OK with it renumbers nothing.
        {reseq::StartNode, "the new start node",
         {{{1400, 1410}, {25, 35}, {5, 7}, {12, 22}, {2, 12}, {1234, 1244}, {5, 7}}}, 1 << 2 | 1 << 6},
        // Steps beyond 100 are told on leaving, and OK, which checks the box
        // it finds the focus in as leaving it does, renumbers nothing.
        {reseq::Increment, "the increment",
         {{{5, 7}, {100, 125}, {5, 7}, {100, 112}, {100, 102}, {5, 7}, {5, 7}}},
         1 << 0 | 1 << 2 | 1 << 5 | 1 << 6},
    };
    forEachEntry([&](const EntryCase& c) {
        const NumberEntry& e = c.entry;
        const Road road = c.road;
        for (const Row& r : rows) {
            SCOPED_TRACE(r.words);
            CheckerProject p;
            open(p);
            Trapped trapped(p.s());
            frmResequenceNodes w(p.s());
            showActive(w);
            QLineEdit* box = w.ot[std::size_t(r.box)];
            enterAndLeave(box, e, road);
            const Outcome o = outcomeOf(e, Keys::Digits, road);
            if (o.fault != TypedFault::None) {
                expectTold(p.ui.host, 0, box, r.words, o.fault);
                QTest::mouseClick(w.cmdOK, Qt::LeftButton);
                expectTold(p.ui.host, 1, box, r.words, o.fault);
                EXPECT_NE(w.result(), QDialog::Accepted);
                EXPECT_EQ(firstPipe(p), std::make_pair(5, 7));
            } else {
                EXPECT_EQ(p.ui.host.messages.size(), (r.toldOnLeaving >> o.slot & 1) ? 1u : 0u) << all(p.ui.host);
                if (o.slot == 6) {
                    EXPECT_EQ(p.ui.host.texts().at(0), "You must enter a number");
                }
                QTest::mouseClick(w.cmdOK, Qt::LeftButton);
                EXPECT_EQ(firstPipe(p), r.renumbered[std::size_t(o.slot)]);
            }
        }
    });
}

} // namespace
} // namespace qor::test
