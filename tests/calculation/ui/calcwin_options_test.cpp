// frmCalc driven as the user drives it: typed limits and their corrections,
// the most remote head node, the water supply and the comment, and the ways
// out of the dialog during a real run.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>

#include "calculation/calc_run.h"
#include "calculation/ui/frm_calc.h"
#include "calcwin_support.h"
#include "core/ini_file.h"
#include "core/last_state.h"
#include "core/ui/last_trap.h"
#include "platform/text_encoding.h"
#include "support/ui/entry_roads.h"
#include "support/ui/number_entries.h"
#include "support/user_locale.h"
#include "support/ui/screenshots.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

std::unique_ptr<WitnessedSession> optionsSession() {
    auto s = newCalcSession();
    loadNetwork(*s, headsOnBranches(3)); // heads 1..3 at nodes 3..5, node 2 carries none
    s->IntVars[iv::LowestNodeNumber] = 1;
    s->IntVars[iv::HighestNodeNumber] = 5;
    return s;
}

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
// On the box itself: the check boxes carry their captions in labels beside them.
void click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// The options window as F12 shows it, a first limit typed so that OK gets
// as far as the texts.
void showOptions(frmCalc& dialog) {
    dialog.Form_Load();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.ot[0]->setText("2");
}

// The one refusal told: the box named, nothing changed.
void expectHeaderTextRefused(const ScopedScriptedUi& ui, const std::string& box) {
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Calculate - Options");
    EXPECT_EQ(ui.host.messages[0].text, "The field \"" + box +
                                            "\" cannot hold the text END alone: the project file would end "
                                            "there.\r\nNothing has been changed.");
}

// The options window's session with its hosts; the window is the test's.
struct OptionsWindow {
    ScopedScriptedUi ui;
    ScopedSettingsFolder settings;
    CalcWinApp app;
    std::unique_ptr<WitnessedSession> s = optionsSession();
    std::unique_ptr<frmCalc> dialog;
    OptionsWindow() {
        ui.attach(*s);
        app.attach(*s);
    }
};

// The options window loaded on a project of 36 m2 of heads whose area
// reference, design density and design area are given.
struct DesignLoaded : OptionsWindow {
    DesignLoaded(const char* density, const char* area) {
        qor::test::setHeader(*s, hl::AreaReference, "Area 1");
        qor::test::storeAsRead(*s, hl::DesignDensity, density);
        qor::test::storeAsRead(*s, hl::DesignArea, area);
        s->FloatVars[fv::TotalHeadArea] = 36;
        dialog = std::make_unique<frmCalc>(*s);
        EXPECT_NO_THROW(dialog->Form_Load());
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
    }
};

// The options window with the three warning limits typed and OK clicked.
struct LimitsTyped : OptionsWindow {
    LimitsTyped(const char* min, const char* max, const char* drop) {
        dialog = std::make_unique<frmCalc>(*s);
        dialog->Form_Load();
        dialog->show();
        dialog->ot[calcbox::MinVelocity]->setText(min);
        dialog->ot[calcbox::MaxVelocity]->setText(max);
        dialog->ot[calcbox::MaxPipeLoss]->setText(drop);
        click(dialog->cmbOK);
    }
};

TEST(CalcwinOptions, LimitsAreStoredAsTypedThenCorrected) {
    struct Case {
        const char* min;
        const char* max;
        const char* drop;
        double minAfter, maxAfter, dropAfter;
    };
    const Case cases[] = {
        {"2", "1", "1", 0, 1, 1},          // minimum above maximum
        {"3", "3", "0.5", 3, 3, 0.5},      // equal values stand
        {"-1", "6", "1", -1, 6, 1},        // -1 switches the warning off
        {"0", "6", "0.05", 0, 6, 0.1},     // pressure drop at least 0.1
        {"0", "6", "0", 0, 6, 0.1},
        {"", "7.25", "2", 0, 7.25, 2},      // an empty box reads 0
    };
    for (const Case& c : cases) {
        LimitsTyped typed(c.min, c.max, c.drop);
        const auto& s = typed.s;
        EXPECT_FALSE(typed.dialog->isVisible()) << c.min;
        EXPECT_EQ(s->IntVars[iv::CancelRequested], 0);
        EXPECT_FLOAT_EQ(float(s->FloatVars[fv::MinVelocity]), float(c.minAfter)) << c.min << " " << c.max;
        EXPECT_FLOAT_EQ(float(s->FloatVars[fv::MaxVelocity]), float(c.maxAfter)) << c.max;
        EXPECT_FLOAT_EQ(float(s->FloatVars[fv::MaxPressureDrop]), float(c.dropAfter)) << c.drop;
        // The settings file keeps what was typed, before the corrections.
        EXPECT_EQ(GetIniSetting(*s, "CalcOptions", "minVel", ""), *c.min ? c.min : "0");
        EXPECT_EQ(GetIniSetting(*s, "CalcOptions", "maxPD", ""), std::string(c.drop));
    }
}

// A limit the last-state file could not keep, once corrected, is refused as
// a node without a head is: a message, the box emptied for retyping and the
// dialog open, with nothing stored. What OK takes is written at the close
// and read back at the next start.
TEST(CalcwinOptions, ALimitTheLastStateFileCannotKeepIsRefusedAndWhatOkTakesReadsBack) {
    struct Refused {
        const char* min;
        const char* max;
        const char* drop;
        int box;
        const char* says;
    };
    const Refused refused[] = {
        {"-2000", "6", "1", calcbox::MinVelocity,
         "The minimum velocity -2000 lies outside -1000 to 1000 m/s - please retype"},
        {"1e-40", "6", "1", calcbox::MinVelocity, "The minimum velocity 1e-40 is too small to be told from 0"},
        {"0", "1001", "1", calcbox::MaxVelocity,
         "The maximum velocity 1001 lies outside -1000 to 1000 m/s - please retype"},
        {"0", "6", "5000", calcbox::MaxPipeLoss,
         "The maximum pressure drop 5000 lies outside 0 to 1000 bar - please retype"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.says);
        ScopedScriptedUi ui;
        ScopedSettingsFolder settings;
        CalcWinApp app;
        auto s = optionsSession();
        ui.attach(*s);
        app.attach(*s);
        const std::string supply = s->ProjectLines[hl::WaterSupply];
        frmCalc dialog(*s);
        dialog.Form_Load();
        dialog.show();
        dialog.ComWaterSupply->setEditText("Town main");
        dialog.ot[calcbox::MinVelocity]->setText(c.min);
        dialog.ot[calcbox::MaxVelocity]->setText(c.max);
        dialog.ot[calcbox::MaxPipeLoss]->setText(c.drop);
        click(dialog.cmbOK);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_NE(ui.host.messages[0].text.find(c.says), std::string::npos) << ui.host.messages[0].text;
        EXPECT_EQ(ui.host.messages[0].title, "Incorrect limit for warning messages");
        EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::Information);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.ot[c.box]->text(), "");
        for (int i = 0; i < calcbox::LimitCount; ++i) {
            if (i != c.box) {
                EXPECT_FALSE(dialog.ot[i]->text().isEmpty()) << i;
            }
        }
        EXPECT_EQ(s->IntVars[iv::CancelRequested], 1);
        EXPECT_DOUBLE_EQ(s->FloatVars[fv::MinVelocity], 0);
        EXPECT_DOUBLE_EQ(s->FloatVars[fv::MaxVelocity], 6);
        EXPECT_DOUBLE_EQ(s->FloatVars[fv::MaxPressureDrop], 1);
        EXPECT_EQ(s->ProjectLines[hl::WaterSupply], supply);
        EXPECT_EQ(settings.iniText().find("minVel"), std::string::npos) << settings.iniText();
    }

    struct Taken {
        const char* min;
        const char* max;
        const char* drop;
        double minAfter, maxAfter, dropAfter;
    };
    const Taken taken[] = {
        {"5000", "6", "1", 0, 6, 1},              // a minimum above the maximum becomes 0
        {"0", "-5", "-5", 0, -5, 0.1},            // any maximum velocity; a drop below 0.1 becomes 0.1
        {"-1000", "1000", "1000", -1000, 1000, 1000},
        {"-1", "-1000", "0.05", 0, -1000, 0.1},
    };
    for (const Taken& c : taken) {
        SCOPED_TRACE(std::string(c.min) + " " + c.max + " " + c.drop);
        LimitsTyped typed(c.min, c.max, c.drop);
        const auto& s = typed.s;
        EXPECT_TRUE(typed.ui.host.messages.empty());
        EXPECT_FALSE(typed.dialog->isVisible());
        EXPECT_FLOAT_EQ(float(s->FloatVars[fv::MinVelocity]), float(c.minAfter));
        EXPECT_FLOAT_EQ(float(s->FloatVars[fv::MaxVelocity]), float(c.maxAfter));
        EXPECT_FLOAT_EQ(float(s->FloatVars[fv::MaxPressureDrop]), float(c.dropAfter));
        WitnessedSession next;
        EXPECT_EQ(readLastStateText(next, lastStateText(*s, "10:00", "01/01/2026")), "");
        EXPECT_FLOAT_EQ(float(next.FloatVars[fv::MinVelocity]), float(c.minAfter));
        EXPECT_FLOAT_EQ(float(next.FloatVars[fv::MaxVelocity]), float(c.maxAfter));
        EXPECT_FLOAT_EQ(float(next.FloatVars[fv::MaxPressureDrop]), float(c.dropAfter));
    }
}

TEST(CalcwinOptions, LoadShowsTheLimitsAndATypedCommaEntersAPoint) {
    ScopedScriptedUi ui;
    ScopedSettingsFolder settings;
    CalcWinApp app;
    auto s = optionsSession();
    ui.attach(*s);
    app.attach(*s);
    frmCalc dialog(*s);
    dialog.Form_Load();
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Calculate - Options");
    EXPECT_EQ(dialog.ot[calcbox::MinVelocity]->text(), "0.00");
    EXPECT_EQ(dialog.ot[calcbox::MaxVelocity]->text(), "6.00");
    EXPECT_EQ(dialog.ot[calcbox::MaxPipeLoss]->text(), "1.00");
    EXPECT_EQ(s->IntVars[iv::CancelRequested], 1) << "any way out but OK cancels";
    EXPECT_EQ(app.status[1], "Click on 'OK' to begin the hydraulic balancing of your system");

    dialog.ot[calcbox::MinVelocity]->setFocus();
    dialog.ot[calcbox::MinVelocity]->selectAll();
    QTest::keyClicks(dialog.ot[calcbox::MinVelocity], "2,5");
    EXPECT_EQ(dialog.ot[calcbox::MinVelocity]->text(), "2.5");
    click(dialog.cmbOK);
    EXPECT_FLOAT_EQ(float(s->FloatVars[fv::MinVelocity]), 2.5f);
    EXPECT_EQ(GetIniSetting(*s, "CalcOptions", "maxVel", ""), "6");
}

// A limit typed, pasted, dropped or committed by an input method passes the
// boxes' one key filter: what the box shows is what OK keeps and writes to
// the settings file (with its point), in every locale.
TEST(CalcwinOptions, ALimitEnteredByAnyRoadIsWhatOkKeeps) {
    const struct {
        int box;
        const char* entered;
        const char* shown;
        int slot;
        float kept;
        const char* key;
    } cases[] = {
        {calcbox::MaxVelocity, "6,5", "6.5", fv::MaxVelocity, 6.5f, "maxVel"},
        {calcbox::MaxVelocity, "0,75", "0.75", fv::MaxVelocity, 0.75f, "maxVel"},
        {calcbox::MaxPipeLoss, "0,5", "0.5", fv::MaxPressureDrop, 0.5f, "maxPD"},
    };
    for (const char* locale : TableLocales) {
        ScopedUserLocale user(locale);
        for (Road road : Roads) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(locale) + ", " + roadName(road) + " \"" + c.entered + "\"");
                ScopedScriptedUi ui;
                ScopedSettingsFolder settings;
                CalcWinApp app;
                auto s = optionsSession();
                ui.attach(*s);
                app.attach(*s);
                frmCalc dialog(*s);
                dialog.Form_Load();
                dialog.show();
                QLineEdit* box = dialog.ot[std::size_t(c.box)];
                enterByRoad(box, QString::fromUtf8(c.entered), road);
                // Where the desktop groups thousands with a comma the comma
                // stays for the reader; the file keeps the number's point.
                std::string shown = c.shown;
                if (commaGroupsIn(locale)) std::replace(shown.begin(), shown.end(), '.', ',');
                EXPECT_EQ(box->text().toStdString(), shown);
                click(dialog.cmbOK);
                for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
                EXPECT_FLOAT_EQ(float(s->FloatVars[std::size_t(c.slot)]), c.kept);
                EXPECT_EQ(GetIniSetting(*s, "CalcOptions", c.key, ""), c.shown);
            }
        }
    }
}

TEST(CalcwinOptions, NodeZeroMeansNoMostRemoteHeadAndNoSearch) {
    ScopedScriptedUi ui;
    ScopedSettingsFolder settings;
    CalcWinApp app;
    auto s = optionsSession();
    ui.attach(*s);
    app.attach(*s);
    frmCalc dialog(*s);
    dialog.Form_Load();
    dialog.show();
    EXPECT_TRUE(dialog.chkFind_MRH->isChecked());
    EXPECT_FALSE(dialog.ot[calcbox::RemoteHeadNode]->isEnabled());
    click(dialog.chkNo_MRH);
    EXPECT_TRUE(dialog.chkNo_MRH->isChecked());
    EXPECT_FALSE(dialog.chkFind_MRH->isChecked());
    EXPECT_EQ(dialog.ot[calcbox::RemoteHeadNode]->text(), "0");
    EXPECT_FALSE(dialog.ot[calcbox::RemoteHeadNode]->isEnabled());
    click(dialog.cmbOK);
    EXPECT_TRUE(ui.host.messages.empty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(s->IntVars[iv::RemoteHeadGiven], 0);
    EXPECT_EQ(s->sd[sdv::RemoteHeadNodeText], "0");
    EXPECT_EQ(s->IntVars[iv::CancelRequested], 0);

    // The next showing keeps "0", with the search box ticked and the node
    // box disabled.
    frmCalc again(*s);
    again.Form_Load();
    again.show();
    EXPECT_TRUE(again.chkFind_MRH->isChecked());
    EXPECT_FALSE(again.ot[calcbox::RemoteHeadNode]->isEnabled());
    EXPECT_EQ(again.ot[calcbox::RemoteHeadNode]->text(), "0");
    click(again.cmbOK);
    EXPECT_EQ(s->sd[sdv::RemoteHeadNodeText], "0");

    // Ticking the search again empties the box: the run searches.
    frmCalc third(*s);
    third.Form_Load();
    third.show();
    click(third.chkNo_MRH); // ticked: "0", and the search is unticked
    EXPECT_FALSE(third.chkFind_MRH->isChecked());
    click(third.chkNo_MRH); // unticked: neither box ticked, the node can be typed
    EXPECT_TRUE(third.ot[calcbox::RemoteHeadNode]->isEnabled());
    EXPECT_EQ(third.ot[calcbox::RemoteHeadNode]->text(), "");
    click(third.chkFind_MRH);
    EXPECT_FALSE(third.ot[calcbox::RemoteHeadNode]->isEnabled());
    EXPECT_FALSE(third.chkNo_MRH->isChecked());
    click(third.cmbOK);
    EXPECT_EQ(s->sd[sdv::RemoteHeadNodeText], "");
}

TEST(CalcwinOptions, ANodeWithoutAHeadKeepsTheDialogOpen) {
    ScopedScriptedUi ui;
    ScopedSettingsFolder settings;
    CalcWinApp app;
    auto s = optionsSession();
    ui.attach(*s);
    app.attach(*s);
    s->sd[sdv::RemoteHeadNodeText] = "4";
    // Heads 2 and 3 both at node 4: the later row is the one named.
    s->net.HeadFloats(3, hf::HeadPipe) = 3;
    frmCalc dialog(*s);
    dialog.Form_Load();
    dialog.show();
    EXPECT_TRUE(dialog.ot[calcbox::RemoteHeadNode]->isEnabled());
    EXPECT_FALSE(dialog.chkFind_MRH->isChecked());

    dialog.ot[calcbox::RemoteHeadNode]->setText("2"); // the main's end node: no head
    dialog.ot[calcbox::MaxVelocity]->setText("7");
    click(dialog.cmbOK);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].text, "The node number 2 has not been specified - please retype");
    EXPECT_EQ(ui.host.messages[0].title, "Incorrect most remotest head node number");
    EXPECT_EQ(ui.host.messages[0].icon, MsgIcon::Information);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.unloaded());
    EXPECT_EQ(dialog.ot[calcbox::RemoteHeadNode]->text(), "");
    EXPECT_EQ(s->IntVars[iv::CancelRequested], 1);
    // What came before the node check stays written.
    EXPECT_FLOAT_EQ(float(s->FloatVars[fv::MaxVelocity]), 7.0f);
    EXPECT_EQ(s->sd[sdv::RemoteHeadNodeText], "2");

    dialog.ot[calcbox::RemoteHeadNode]->setText("4");
    click(dialog.cmbOK);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(s->IntVars[iv::RemoteHeadGiven], 3);
    EXPECT_EQ(s->IntVars[iv::CancelRequested], 0);
    EXPECT_EQ(ui.host.messages.size(), 1u);
}

TEST(CalcwinOptions, ANodeOutsideTheNetworkIsNoNode) {
    for (const char* typed : {"6", "32767", "-3", "-32767"}) {
        ScopedScriptedUi ui;
        ScopedSettingsFolder settings;
        CalcWinApp app;
        auto s = optionsSession();
        ui.attach(*s);
        app.attach(*s);
        s->sd[sdv::RemoteHeadNodeText] = "5";
        frmCalc dialog(*s);
        dialog.Form_Load();
        dialog.show();
        dialog.ot[calcbox::RemoteHeadNode]->setText(typed);
        click(dialog.cmbOK);
        EXPECT_TRUE(ui.host.messages.empty()) << typed;
        EXPECT_EQ(s->IntVars[iv::RemoteHeadGiven], 0) << typed;
        EXPECT_EQ(s->IntVars[iv::CancelRequested], 0) << typed;
    }
}

// What designers type or paste into the four boxes, in their locales: a
// number a box holds whole is what OK reads (then corrected, or refused by
// the dialog's own rules as typed numbers are); beyond what the limit or the
// node can take, or a grouped number, is told in the box, which keeps the
// focus, and nothing is stored: no limit cut short, no "inf" in the
// settings file, nothing for the last trap.
TEST(CalcwinOptions, WhatEntersALimitOrTheNodeIsReadWholeOrTold) {
    constexpr double Refused = std::numeric_limits<double>::quiet_NaN();
    // OK's outcome for the numbers the entries hold, 2.5, 12 and 1234.5:
    // the register (or the head found for the node), NaN for the dialog's
    // own refusal of a typed number.
    struct Box {
        int box;
        const char* words; // how a message names it
        int slot;          // -1: the node box
        const char* key;
        double after[3];
    };
    const Box boxes[] = {
        {calcbox::MinVelocity, "the minimum velocity", fv::MinVelocity, "minVel", {2.5, 0, 0}}, // above the maximum
        {calcbox::MaxVelocity, "the maximum velocity", fv::MaxVelocity, "maxVel", {2.5, 12, Refused}},
        {calcbox::MaxPipeLoss, "the maximum pressure drop", fv::MaxPressureDrop, "maxPD", {2.5, 12, Refused}},
        // Node 2 carries no head; 12 and 1234 are no node of the network.
        {calcbox::RemoteHeadNode, "the node number", -1, nullptr, {Refused, 0, 0}},
    };
    const double held[3] = {2.5, 12, 1234.5};
    const char* written[3] = {"2.5", "12", "1234.5"};
    auto* app = QorApplication::instance();
    ASSERT_NE(app, nullptr);

    // Enters the text into the box, clicks OK and checks what came of it.
    auto enter = [&](const char* locale, const Box& b, const QString& text, Road road, std::optional<double> number,
                     const char* title) {
        ScopedScriptedUi ui;
        ui.host.allowUnscripted = true;
        ScopedSettingsFolder settings;
        CalcWinApp recording;
        auto s = optionsSession();
        ui.attach(*s);
        recording.attach(*s);
        winhelp::LastTrapReports reports(*s);
        const int untrapped = app->untrapped();
        s->sd[sdv::RemoteHeadNodeText] = "3"; // the node box open, naming head 1
        frmCalc dialog(*s);
        dialog.Form_Load();
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QLineEdit* target = dialog.ot[b.box];
        enterByRoad(target, text, road);
        const QString shown = target->text();
        SCOPED_TRACE(std::string(locale) + ", " + roadName(road) + ", " + b.words + ": \"" + shown.toStdString() +
                     "\"");
        click(dialog.cmbOK);
        EXPECT_EQ(app->untrapped(), untrapped);
        const auto& said = ui.host.messages;
        if (!number) {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0].title, title);
            EXPECT_NE(said[0].text.find("\"" + shortForMessage(shown.toStdString()) + "\" in " + b.words + " "),
                      std::string::npos)
                << said[0].text;
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(target->hasFocus());
            EXPECT_EQ(target->text(), shown);
            EXPECT_DOUBLE_EQ(s->FloatVars[fv::MinVelocity], 0);
            EXPECT_DOUBLE_EQ(s->FloatVars[fv::MaxVelocity], 6);
            EXPECT_DOUBLE_EQ(s->FloatVars[fv::MaxPressureDrop], 1);
            EXPECT_EQ(s->sd[sdv::RemoteHeadNodeText], "3");
            EXPECT_EQ(s->IntVars[iv::CancelRequested], 1);
            EXPECT_EQ(settings.iniText().find("CalcOptions"), std::string::npos) << settings.iniText();
            return;
        }
        const int k = int(std::find(held, held + 3, *number) - held);
        ASSERT_LT(k, 3);
        if (std::isnan(b.after[k])) {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said[0].title, "Number too large");
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(s->IntVars[iv::CancelRequested], 1);
            return;
        }
        for (const auto& m : said) ADD_FAILURE() << m.text;
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(s->IntVars[iv::CancelRequested], 0);
        if (b.slot < 0) {
            EXPECT_EQ(s->IntVars[iv::RemoteHeadGiven], int(b.after[k]));
            EXPECT_EQ(s->sd[sdv::RemoteHeadNodeText], shown.toStdString());
        } else {
            EXPECT_FLOAT_EQ(float(s->FloatVars[std::size_t(b.slot)]), float(b.after[k]));
            EXPECT_EQ(GetIniSetting(*s, "CalcOptions", b.key, ""), written[k]);
        }
    };

    forEachEntry([&](const EntryCase& c) {
        const char* title = c.entry.name == "grouped" ? "Not a number" : "Number too large";
        for (const Box& b : boxes) enter(c.locale, b, c.entry.text, c.road, c.entry.held, title);
    });
    // Beyond what one box can take, and words: told the same way.
    const struct {
        int box;
        const char* text;
        const char* title;
    } told[] = {
        {calcbox::MaxVelocity, "1e39", "Number too large"},   {calcbox::MaxVelocity, "-2e38", "Number too large"},
        {calcbox::MaxPipeLoss, "1e999", "Number too large"},  {calcbox::RemoteHeadNode, "99999", "Number too large"},
        {calcbox::RemoteHeadNode, "1e30", "Number too large"}, {calcbox::MinVelocity, "abc", "Not a number"},
        {calcbox::MaxVelocity, "7.25x", "Not a number"},
    };
    for (const auto& c : told) enter("the run's locale", boxes[c.box], c.text, Road::Typed, std::nullopt, c.title);
}

// A number with a comma or a grouping mark as the maximum velocity, typed,
// pasted and pasted over a selection, then OK: where the desktop groups
// thousands with a comma (ar_EG and fa_IR among them) "2,500" is told naming
// both readings and the run keeps 6 m/s, never 2.5 in silence; "٢٬٥" is
// told as no number, never 25; one read above 1000 m/s is the dialog's own
// refusal.
TEST(CalcwinOptions, TheMaximumVelocityReadsACommaAndAGroupingMarkAsTheDesktopWritesOrTellsThem) {
    forEachCommaEntry([&](const CommaCase& c) {
        ScopedScriptedUi ui;
        ui.host.allowUnscripted = true;
        ScopedSettingsFolder settings;
        CalcWinApp recording;
        auto s = optionsSession();
        ui.attach(*s);
        recording.attach(*s);
        frmCalc dialog(*s);
        dialog.Form_Load();
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QLineEdit* box = dialog.ot[calcbox::MaxVelocity];
        enterComma(box, c);
        const QString shown = box->text();
        click(dialog.cmbOK);
        const auto& said = ui.host.messages;
        if (c.reading.kind == CommaReading::Number && c.value() <= 1000) {
            for (const auto& m : said) ADD_FAILURE() << m.text;
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_FLOAT_EQ(float(s->FloatVars[fv::MaxVelocity]), float(c.value()));
            return;
        }
        ASSERT_EQ(said.size(), 1u);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_DOUBLE_EQ(s->FloatVars[fv::MaxVelocity], 6) << "the run's limit as it was";
        if (c.reading.kind == CommaReading::InDoubt) {
            EXPECT_EQ(shown, c.entry.text);
            EXPECT_EQ(said[0].title, "Thousands or decimals?");
            EXPECT_EQ(said[0].text.rfind(commaInDoubtMessage(c, "the maximum velocity"), 0), 0u) << said[0].text;
        } else if (c.reading.kind == CommaReading::NoNumber) {
            EXPECT_EQ(said[0].title, "Not a number");
            if (c.entry.misgrouped) {
                EXPECT_EQ(shown.toStdString(), c.entry.misgrouped);
                EXPECT_EQ(said[0].text.rfind(misgroupedMessage(c, "the maximum velocity"), 0), 0u) << said[0].text;
            }
        }
    });
}

// The supply the project names is not stored on this machine: the dialog
// says under the box that the run will balance to the demand alone, and
// stops saying so once a stored supply (or none) is chosen.
TEST(CalcwinOptions, ASupplyNotStoredHereIsNamedUnderTheBox) {
    ScopedScriptedUi ui;
    ScopedSettingsFolder settings;
    CalcWinApp app;
    auto s = optionsSession();
    s->IntVars[iv::WaterSupplyCount] = 2;
    s->WaterSupplyNames[1][0] = "Pump A  ";
    s->WaterSupplyPoints[1][1] = 4.5; // a supply the run uses
    s->WaterSupplyNames[2][0] = "None";
    qor::test::setHeader(*s, hl::WaterSupply, "Town main");
    frmCalc dialog(*s);
    dialog.Form_Load();
    dialog.show();
    EXPECT_EQ(dialog.ComWaterSupply->currentText(), "Town main");
    EXPECT_TRUE(dialog.lblSupplyNote->isVisible());
    EXPECT_EQ(dialog.lblSupplyNote->text(), "Supply Town main not found: demand only");
    dialog.ComWaterSupply->setCurrentIndex(0);
    EXPECT_FALSE(dialog.lblSupplyNote->isVisible());
    dialog.ComWaterSupply->setCurrentIndex(1);
    EXPECT_FALSE(dialog.lblSupplyNote->isVisible());
    dialog.ComWaterSupply->setEditText("Tank B");
    EXPECT_EQ(dialog.lblSupplyNote->text(), "Supply Tank B not found: demand only");
    EXPECT_TRUE(dialog.lblSupplyNote->isVisible());
    dialog.grab().save(qor::test::screenshotPath("calc_options_supply_not_found.png"));
}

// The stored supplies come from a file another hand may have written: a
// name holding a tab, DEL or ESC is offered as a paste of it would enter the
// box (a tab ends it, as a pasted row's first cell), or not at all, so that
// no pick by the Down arrow puts a control character into header line 10.
TEST(CalcwinOptions, AStoredSupplyIsOfferedAsAPasteOfItsNameWouldEnter) {
    OptionsWindow w;
    auto& s = w.s;
    s->IntVars[iv::WaterSupplyCount] = 4;
    s->WaterSupplyNames[1][0] = "Pump\tA";
    s->WaterSupplyNames[2][0] = "bell\x7F" "DEL";
    s->WaterSupplyNames[3][0] = "escape\x1B" "ESC";
    s->WaterSupplyNames[4][0] = "Tank B";
    qor::test::setHeader(*s, hl::WaterSupply, "None");
    std::vector<QString> offered;
    {
        frmCalc dialog(*s);
        showOptions(dialog);
        for (int k = 0; k < dialog.ComWaterSupply->count(); ++k) offered.push_back(dialog.ComWaterSupply->itemText(k));
    }
    EXPECT_EQ(offered, (std::vector<QString>{"Pump", "Tank B"}));
    for (std::size_t k = 0; k < offered.size(); ++k) {
        SCOPED_TRACE(offered[k].toStdString());
        frmCalc dialog(*s);
        showOptions(dialog);
        dialog.ComWaterSupply->setFocus();
        for (std::size_t down = 0; down <= k; ++down) QTest::keyClick(dialog.ComWaterSupply, Qt::Key_Down);
        EXPECT_EQ(dialog.ComWaterSupply->currentText(), offered[k]);
        click(dialog.cmbOK);
        EXPECT_TRUE(dialog.unloaded());
        EXPECT_EQ(s->ProjectLines[hl::WaterSupply], offered[k].toStdString());
    }
}

// A stored supply the name box would refuse typed is not offered: "END",
// which would end the project lines, and names from a UTF-8 file holding a
// letter Windows-1252 lacks or a format character (RLO, a zero-width space,
// a byte-order mark), which would reach header line 10 as bytes that read
// back as other letters. The Down arrow reaches only the names offered.
TEST(CalcwinOptions, AStoredSupplyTheBoxWouldRefuseTypedIsNotOffered) {
    OptionsWindow w;
    auto& s = w.s;
    const char* names[] = {"END", " END ", "RLO\xE2\x80\xAE" "evil", "zero\xE2\x80\x8Bwidth", "B\xEF\xBB\xBF" "OM",
                           "\xE8\xA8\xAD\xE5\x82\x99", "Tank B"};
    s->IntVars[iv::WaterSupplyCount] = int(std::size(names));
    for (std::size_t k = 0; k < std::size(names); ++k) s->WaterSupplyNames[k + 1][0] = names[k];
    qor::test::setHeader(*s, hl::WaterSupply, "None");
    frmCalc dialog(*s);
    showOptions(dialog);
    ASSERT_EQ(dialog.ComWaterSupply->count(), 1);
    EXPECT_EQ(dialog.ComWaterSupply->itemText(0), "Tank B");
    dialog.ComWaterSupply->setFocus();
    for (std::size_t down = 0; down < std::size(names); ++down) QTest::keyClick(dialog.ComWaterSupply, Qt::Key_Down);
    click(dialog.cmbOK);
    EXPECT_TRUE(dialog.unloaded());
    EXPECT_EQ(s->ProjectLines[hl::WaterSupply], "Tank B");
}

TEST(CalcwinOptions, SupplyBoxAndCommentReachTheHeaderAndMarkTheProjectChanged) {
    ScopedScriptedUi ui;
    ScopedSettingsFolder settings;
    CalcWinApp app;
    auto s = optionsSession();
    ui.attach(*s);
    app.attach(*s);
    s->IntVars[iv::WaterSupplyCount] = 2;
    s->WaterSupplyNames[1][0] = "Pump A  ";
    s->WaterSupplyNames[2][0] = "Pump B";
    qor::test::setHeader(*s, hl::WaterSupply, "Town main");
    qor::test::setHeader(*s, hl::Comments, "  issued for tender ");

    // No stored supply has the project's name: the box shows the project's
    // own supply, and OK leaves it (and the changed flag) alone.
    {
        frmCalc dialog(*s);
        dialog.Form_Load();
        dialog.show();
        ASSERT_EQ(dialog.ComWaterSupply->count(), 2);
        EXPECT_EQ(dialog.ComWaterSupply->itemText(0), "Pump A");
        EXPECT_EQ(dialog.ComWaterSupply->currentText(), "Town main");
        EXPECT_EQ(dialog.txtComment->text(), "issued for tender");
        click(dialog.cmbOK);
        EXPECT_EQ(s->ProjectLines[hl::WaterSupply], "Town main");
        EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
        EXPECT_EQ(s->IntVars[iv::SelectedWaterSupply], 1);
        EXPECT_EQ(s->ProjectLines[hl::Comments], "issued for tender");
    }
    // Another supply chosen: header line 10 changes and the project is changed.
    {
        frmCalc dialog(*s);
        dialog.Form_Load();
        dialog.show();
        dialog.ComWaterSupply->setCurrentIndex(1);
        click(dialog.cmbOK);
        EXPECT_EQ(s->ProjectLines[hl::WaterSupply], "Pump B");
        EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
    }
    // A stored supply named by line 10 is shown as stored.
    s->IntVars[iv::DataChanged] = 0;
    qor::test::setHeader(*s, hl::WaterSupply, "Pump B");
    {
        frmCalc dialog(*s);
        dialog.Form_Load();
        dialog.show();
        EXPECT_EQ(dialog.ComWaterSupply->currentText(), "Pump B");
        dialog.txtComment->setText("issued for construction");
        click(dialog.cmbOK);
        EXPECT_EQ(s->ProjectLines[hl::WaterSupply], "Pump B");
        EXPECT_EQ(s->ProjectLines[hl::Comments], "issued for construction");
        EXPECT_EQ(s->IntVars[iv::DataChanged], 1) << "a new comment is a change";
    }
    // Cancel stores the comment too.
    s->IntVars[iv::DataChanged] = 0;
    {
        frmCalc dialog(*s);
        dialog.Form_Load();
        dialog.show();
        dialog.txtComment->setText("draft");
        click(dialog.cmbCancel);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(s->ProjectLines[hl::Comments], "draft");
        EXPECT_EQ(s->IntVars[iv::DataChanged], 1);
        EXPECT_EQ(s->IntVars[iv::CancelRequested], 1);
    }
}

// The comment becomes header line 18, where "END" alone would end the
// project lines of the saved file: OK, Cancel and the close box, which all
// store it, refuse it as the project data window refuses it, naming the
// box, and the dialog stays with nothing changed; a comment that only
// begins with END is taken.
TEST(CalcwinOptions, ACommentTheProjectFileCannotHoldIsRefusedOnEveryWayOut) {
    ScopedScriptedUi ui;
    ScopedSettingsFolder settings;
    CalcWinApp app;
    auto s = optionsSession();
    ui.attach(*s);
    app.attach(*s);
    qor::test::setHeader(*s, hl::Comments, "issued for tender");
    const std::function<void(frmCalc&)> ways[] = {
        [](frmCalc& d) { click(d.cmbOK); },
        [](frmCalc& d) { click(d.cmbCancel); },
        [](frmCalc& d) { d.close(); },
        [](frmCalc& d) { QTest::keyClick(&d, Qt::Key_Escape); },
    };
    const char* wayNames[] = {"OK", "Cancel", "close box", "Escape"};
    for (const char* typed : {"END", " END  "}) {
        for (int w = 0; w < 4; ++w) {
            SCOPED_TRACE(std::string(wayNames[w]) + ", \"" + typed + "\"");
            s->IntVars[iv::DataChanged] = 0;
            s->IntVars[iv::SelectedWaterSupply] = 0;
            s->FloatVars[fv::MinVelocity] = 0;
            ui.host.clear();
            frmCalc dialog(*s);
            showOptions(dialog);
            dialog.txtComment->setText(typed);
            ways[w](dialog);
            expectHeaderTextRefused(ui, "Report Comment");
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_FALSE(dialog.unloaded());
            EXPECT_EQ(s->ProjectLines[hl::Comments], "issued for tender");
            EXPECT_EQ(s->FloatVars[fv::MinVelocity], 0);
            EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
            EXPECT_EQ(s->IntVars[iv::SelectedWaterSupply], 0);
            EXPECT_EQ(s->IntVars[iv::CancelRequested], 1);
            // Mended, the same way out goes through.
            ui.host.clear();
            dialog.txtComment->setText("END of phase 1");
            ways[w](dialog);
            EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
            EXPECT_TRUE(dialog.unloaded());
            EXPECT_EQ(s->ProjectLines[hl::Comments], "END of phase 1");
            qor::test::setHeader(*s, hl::Comments, "issued for tender");
        }
    }
}

// The supply's name is stored at OK alone: there a name the project file
// cannot hold is refused, the box named and given the focus; Cancel stores
// nothing of it and goes.
TEST(CalcwinOptions, ASupplyNameTheProjectFileCannotHoldIsRefusedAtOk) {
    OptionsWindow w;
    auto& s = w.s;
    auto& ui = w.ui;
    qor::test::setHeader(*s, hl::WaterSupply, "None");
    for (const char* typed : {"END", "  END "}) {
        SCOPED_TRACE(typed);
        s->IntVars[iv::DataChanged] = 0;
        ui.host.clear();
        frmCalc dialog(*s);
        showOptions(dialog);
        dialog.ComWaterSupply->setEditText(typed);
        click(dialog.cmbOK);
        expectHeaderTextRefused(ui, "Water Supply");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.unloaded());
        EXPECT_EQ(QApplication::focusWidget(), dialog.ComWaterSupply);
        EXPECT_EQ(dialog.ComWaterSupply->lineEdit()->selectedText(), QString(typed));
        EXPECT_EQ(s->ProjectLines[hl::WaterSupply], "None");
        EXPECT_EQ(s->IntVars[iv::DataChanged], 0);
        ui.host.clear();
        click(dialog.cmbCancel);
        EXPECT_TRUE(ui.host.messages.empty()) << ui.host.messages.front().text;
        EXPECT_TRUE(dialog.unloaded());
        EXPECT_EQ(s->ProjectLines[hl::WaterSupply], "None");
    }
    // A name that only begins so is a name like any other.
    ui.host.clear();
    frmCalc dialog(*s);
    showOptions(dialog);
    dialog.ComWaterSupply->setEditText("END of the town main");
    click(dialog.cmbOK);
    EXPECT_TRUE(dialog.unloaded());
    EXPECT_EQ(s->ProjectLines[hl::WaterSupply], "END of the town main");
}

TEST(CalcwinOptions, DesignParametersWarnWhenTheHeadsCoverLessThanTheDesignArea) {
    ScopedScriptedUi ui;
    ScopedSettingsFolder settings;
    CalcWinApp app;
    auto s = optionsSession();
    ui.attach(*s);
    app.attach(*s);
    qor::test::setHeader(*s, hl::AreaReference, "Area 1");
    qor::test::setHeader(*s, hl::DesignDensity, "5");
    qor::test::setHeader(*s, hl::DesignArea, "100");
    s->FloatVars[fv::TotalHeadArea] = 36;
    frmCalc dialog(*s);
    dialog.Form_Load();
    EXPECT_EQ(dialog.Label5->text(), "  5.00 mm/min over 36.0 m2");
    EXPECT_EQ(dialog.Label6->text(), "But 100.0 m2 specified");
    EXPECT_EQ(dialog.Label6->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    s->FloatVars[fv::TotalHeadArea] = 150;
    s->IntVars[iv::HeadSelectionOn] = 1;
    s->FloatVars[fv::OperatingHeadArea] = 24;
    frmCalc chosen(*s);
    chosen.Form_Load();
    EXPECT_EQ(chosen.Label5->text(), "  5.00 mm/min over 24.000 m2");
    EXPECT_EQ(chosen.Label6->text(), "Area 1");
}

// A design area beyond the single every figure is kept as is read as 0, as
// the check names it: the window opens with the area reference, where its
// load ended in an overflow and Calculate in "Calculation Error".
TEST(CalcwinOptions, ADesignAreaBeyondASingleIsReadAsTheCheckReadsIt) {
    for (const char* area : {"1e308", "1E+99", "-1e39"}) {
        SCOPED_TRACE(area);
        const DesignLoaded loaded("5", area);
        EXPECT_EQ(loaded.dialog->Label5->text(), "  5.00 mm/min over 36.0 m2");
        EXPECT_EQ(loaded.dialog->Label6->text(), "Area 1");
    }
}

// The design density is shown as the check reads it and the run takes it:
// one beyond a single ("3.5e38") or too small for one ("1e-46") as 0, where
// the window's load ended in "Overflow"; "1d2" and "&H10" as the check
// names them.
TEST(CalcwinOptions, TheDesignDensityIsShownAsTheCheckReadsIt) {
    const struct {
        const char* density;
        const char* shown;
    } cases[] = {{"3.5e38", "  0.00 mm/min over 36.0 m2"},
                 {"1e-46", "  0.00 mm/min over 36.0 m2"},
                 {"1d2", "100.00 mm/min over 36.0 m2"},
                 {"&H10", " 16.00 mm/min over 36.0 m2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.density);
        const DesignLoaded loaded(c.density, "36");
        EXPECT_EQ(loaded.dialog->Label5->text().toStdString(), c.shown);
    }
}

TEST(CalcwinOptions, PartSaveHoldsAtOnceEvenWhenCancelled) {
    ScopedScriptedUi ui;
    ScopedSettingsFolder settings;
    CalcWinApp app;
    auto s = optionsSession();
    ui.attach(*s);
    app.attach(*s);
    frmCalc dialog(*s);
    dialog.Form_Load();
    dialog.show();
    EXPECT_FALSE(dialog.chkPartSave->isChecked());
    click(dialog.chkPartSave);
    EXPECT_TRUE(s->PartSaveOn);
    click(dialog.cmbCancel);
    EXPECT_TRUE(s->PartSaveOn);
}

// The dialog in a real run: the close box cancels the run and leaves the
// report menus; Cancel disables them.
TEST(CalcwinOptions, TheCloseBoxCancelsTheRunAndLeavesTheReportMenus) {
    for (bool viaCloseBox : {true, false}) {
        ScopedYieldingUi ui;
        ScopedSettingsFolder settings;
        CalcWinApp app;
        ScopedCalcWindows windows;
        auto s = optionsSession();
        ui.attach(*s);
        app.attach(*s);
        windows.attach(*s);
        qor::test::setHeader(*s, hl::Comments, "kept");
        windows.expect("frmCalc", [viaCloseBox](QDialog& d) {
            auto& dialog = static_cast<frmCalc&>(d);
            dialog.txtComment->setText("typed before closing");
            if (viaCloseBox) dialog.close();
            else click(dialog.cmbCancel);
        });
        const CalcOutcome out = RunHydraulicCalculation(*s, calcmode::Interactive);
        EXPECT_EQ(out.end, CalcEnd::Cancelled);
        EXPECT_EQ(s->IntVars[iv::CalcState], 1);
        EXPECT_EQ(s->FloatVars[fv::SourceFlow], 0);
        EXPECT_EQ(s->FloatVars[fv::SourcePressure], 0);
        EXPECT_EQ(s->ProjectLines[hl::Comments], "typed before closing") << "the comment is stored either way";
        if (viaCloseBox) {
            EXPECT_TRUE(app.menus.empty()) << "the close box leaves the report menus as they were";
        } else {
            EXPECT_EQ(app.menus, (std::map<std::string, bool>{
                                     {"Fdisp", false}, {"Fprint", false}, {"mnuCalcuationReport", false}}));
        }
    }
}

} // namespace
} // namespace qor::test
