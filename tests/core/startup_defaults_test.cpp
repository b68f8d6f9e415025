/*
 * Tests StartUpfrm, which resets a session to its start-up state. It clears the integer, float and
 * text register slots and the project lines, then sets defaults. It reads company details from
 * QOR_install.ini and the local printer switch from QOR_config.ini in the program folder, and sets
 * HavePrinter from the session's printerCount host. The fixture attaches a scripted UI host and a
 * temporary program folder to a heap-held witnessed session in SetUp, after all three members
 * exist. A failing step is expected to be shown once in an OK box while the remaining defaults are
 * still set.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/errors.h"
#include "core/startup_defaults.h"
#include "program_folder_env.h"
#include "support/scripted_uihost.h"
#include "support/project_lines_in.h"
#include "support/witnessed_session.h"

using namespace qor;

namespace {

class StartUpDefaults : public ::testing::Test {
protected:
    void SetUp() override {
        ui.attach(*s);
        folder.attach(*s);
    }
    // Each call overwrites QOR_config.ini, so cases run in a loop do not carry over.
    void writeConfig(const std::string& text) { test::writeFile(folder.dir / "QOR_config.ini", text); }

    test::ScopedProgramFolder folder;
    test::ScopedScriptedUi ui;
    std::unique_ptr<test::WitnessedSession> s = std::make_unique<test::WitnessedSession>();
};

} // namespace

TEST_F(StartUpDefaults, ClearsEverySlotAndSetsTheDefaults) {
    // Every slot gets a non-zero or non-empty value first, so the checks below prove that
    // StartUpfrm clears them.
    for (int i = 0; i < RegisterSlots; ++i) {
        s->IntVars[size_t(i)] = 77;
        s->FloatVars[size_t(i)] = 7.5;
        s->sd[size_t(i)] = "old";
    }
    // Header lines are written only through projectfiles, above this layer;
    // a new session's are empty.
    for (int i = hl::FirstPipeLine; i <= MaxProjectLines; ++i) qor::test::setBodyLine(*s, i, "old line");

    StartUpfrm(*s);

    // Colour of size index i+1 is stored at PipeSizeColours + i; for example, offset 2 holds 3 for
    // size index 3.
    const int colours[16] = {0, 0, 3, 4, 5, 1, 10, 11, 12, 13, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(s->IntVars[size_t(iv::PipeSizeColours + i)], colours[i]) << "size index " << i + 1;
    EXPECT_EQ(s->IntVars[iv::PipeSizeColours + 2], 3); // size index 3 drawn cyan
    EXPECT_EQ(s->IntVars[iv::PipeSizeColours + 5], 1); // size index 6 drawn blue

    EXPECT_EQ(s->IntVars[iv::WeldedElbowSize], 65);
    EXPECT_EQ(s->IntVars[iv::NfpaType], 1);
    EXPECT_EQ(s->IntVars[iv::CalcMenuLocked], 0);
    EXPECT_EQ(s->IntVars[iv::ConvertMenuOn], 0);
    EXPECT_EQ(s->IntVars[iv::SizingCriterion], 1);
    EXPECT_EQ(s->IntVars[iv::LargeGridLimitOn], 1);
    EXPECT_EQ(s->IntVars[iv::PipeDialogExtrasOn], 1);
    EXPECT_EQ(s->IntVars[iv::LastProjectLine], 0);
    EXPECT_EQ(s->IntVars[iv::CalcState], 0);

    EXPECT_DOUBLE_EQ(s->FloatVars[fv::HighVelocityLimit], 10.0);
    EXPECT_DOUBLE_EQ(s->FloatVars[fv::MinVelocity], 0.0);
    EXPECT_DOUBLE_EQ(s->FloatVars[fv::MaxVelocity], 6.0);
    EXPECT_DOUBLE_EQ(s->FloatVars[fv::MaxPressureDrop], 1.0);
    EXPECT_DOUBLE_EQ(s->FloatVars[fv::PageWidth], 19.7);
    EXPECT_DOUBLE_EQ(s->FloatVars[fv::PageHeight], 28.4);
    EXPECT_DOUBLE_EQ(s->FloatVars[fv::SizingMaxLossPerMetre], 50.0);
    EXPECT_DOUBLE_EQ(s->FloatVars[fv::SizingMaxLoss], 5.0);
    EXPECT_DOUBLE_EQ(s->FloatVars[fv::SizingMinSize], 25.0);
    EXPECT_DOUBLE_EQ(s->FloatVars[fv::SourceFlow], 0.0);

    EXPECT_EQ(s->sd[sdv::ProductTitle], "QOR");
    // Both pipe data folders default to the program folder.
    EXPECT_EQ(s->sd[sdv::PipeDataFolder], folder.dir.str());
    EXPECT_EQ(s->sd[sdv::PipeDataHomeFolder], folder.dir.str());
    EXPECT_EQ(s->sd[sdv::PipeDataFileName], "STD_PIPE.PDT");
    EXPECT_EQ(s->sd[sdv::ViewTitle], "Plan");
    EXPECT_EQ(s->sd[sdv::ReportFont], "Courier New");
    EXPECT_EQ(s->sd[sdv::ScreenFont], "Arial");
    EXPECT_EQ(s->sd[sdv::UserAddressLines + 5], "");
    EXPECT_EQ(s->sd[sdv::ProjectFilePath], "");
    EXPECT_EQ(s->sd[RegisterSlots - 1], "");
    EXPECT_EQ(s->NewLine, "\r\n");

    // Every slot not named above is cleared.
    const std::vector<int> setInts = {iv::WeldedElbowSize, iv::NfpaType, iv::SizingCriterion, iv::LargeGridLimitOn,
                                      iv::PipeDialogExtrasOn};
    for (int i = 0; i < RegisterSlots; ++i) {
        if ((i >= iv::PipeSizeColours && i < iv::PipeSizeColours + 16) || std::find(setInts.begin(), setInts.end(), i) != setInts.end()) continue;
        EXPECT_EQ(s->IntVars[size_t(i)], 0) << "IntVars " << i;
    }
    // Includes the lines that were set to 'old line' before the call.
    for (const auto& l : s->ProjectLines) EXPECT_EQ(l, "");
    EXPECT_TRUE(ui.host.messages.empty());
}

TEST_F(StartUpDefaults, CompanyDetailsFromTheInstallationFile) {
    // Address3 and Address4 are absent, so offsets 2 and 3 must come out empty; telephone and fax
    // are joined as 'Tel:' + telephone + ' Fax:' + fax.
    test::writeFile(folder.dir / "QOR_install.ini",
                    "[Company]\r\nName=Acme Sprinklers Ltd\r\nAddress1=1 High St\r\nAddress2=Town\r\n"
                    "Address5=Postcode\r\nTelephone=01234 567\r\nFax=01234 568\r\nUserNumber=U-42\r\n");
    StartUpfrm(*s);
    EXPECT_EQ(s->sd[sdv::UserCompanyName], "Acme Sprinklers Ltd");
    EXPECT_EQ(s->sd[sdv::UserAddressLines], "1 High St");
    EXPECT_EQ(s->sd[sdv::UserAddressLines + 1], "Town");
    EXPECT_EQ(s->sd[sdv::UserAddressLines + 2], "");
    EXPECT_EQ(s->sd[sdv::UserAddressLines + 4], "Postcode");
    EXPECT_EQ(s->sd[sdv::UserAddressLines + 5], "");
    EXPECT_EQ(s->sd[sdv::UserPhoneFax], "Tel:01234 567 Fax:01234 568");
    EXPECT_EQ(s->sd[sdv::UserNumber], "U-42");
}

TEST_F(StartUpDefaults, WithoutInstallationFileTheCompanyIsBlank) {
    StartUpfrm(*s);
    EXPECT_EQ(s->sd[sdv::UserCompanyName], "");
    // With no installation file the labels remain: 'Tel:' + '' + ' Fax:' + '' gives 'Tel: Fax:'.
    EXPECT_EQ(s->sd[sdv::UserPhoneFax], "Tel: Fax:");
}

TEST_F(StartUpDefaults, UseLocalPrinterMustBeExactlyTrue) {
    struct Case {
        const char* config;
        bool expected;
    };
    // The key must sit in the Config section, and only the value is compared with case, so 'true'
    // and 'TRUE' both give false.
    const Case cases[] = {
        {"[Config]\r\nUseLocalPrinter=True\r\n", true},
        {"[config]\r\nuselocalprinter=True\r\n", true}, // names compare without case, the value does not
        {"[Config]\r\nUseLocalPrinter=true\r\n", false},
        {"[Config]\r\nUseLocalPrinter=TRUE\r\n", false},
        {"[Config]\r\nOther=True\r\n", false},
        {"[Report]\r\nUseLocalPrinter=True\r\n", false},
    };
    for (const Case& c : cases) {
        writeConfig(c.config);
        // Preset to the opposite of the expected result, so each case proves that StartUpfrm set
        // the switch.
        s->LocalPrinterOn = !c.expected;
        StartUpfrm(*s);
        EXPECT_EQ(s->LocalPrinterOn, c.expected) << c.config;
    }
}

TEST_F(StartUpDefaults, MissingConfigKeepsTheLocalPrinterSwitch) {
    // Without QOR_config.ini the switch keeps its earlier value, checked in both directions.
    s->LocalPrinterOn = false;
    StartUpfrm(*s);
    EXPECT_FALSE(s->LocalPrinterOn);
    s->LocalPrinterOn = true;
    StartUpfrm(*s);
    EXPECT_TRUE(s->LocalPrinterOn);
}

TEST_F(StartUpDefaults, HavePrinterFollowsThePrinterList) {
    // HavePrinter is checked with a count of zero and with a count of two.
    s->hosts.printerCount = [] { return 0; };
    StartUpfrm(*s);
    EXPECT_FALSE(s->HavePrinter);
    s->hosts.printerCount = [] { return 2; };
    StartUpfrm(*s);
    EXPECT_TRUE(s->HavePrinter);
}

TEST_F(StartUpDefaults, AFailingStepIsReportedAndTheRestStillSet) {
    // printerCount throws error 482; only the start of the shown text is checked, since the line
    // number it ends with is not fixed here.
    s->hosts.printerCount = []() -> int { throw QorError(482, "QOR", "Printer error"); };
    writeConfig("[Config]\r\nUseLocalPrinter=True\r\n");
    StartUpfrm(*s);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    const MessageRequest& m = ui.host.messages[0];
    EXPECT_EQ(m.buttons, MsgButtons::OK);
    EXPECT_EQ(m.text.rfind("Printer error\nin QOR.Startup.StartUpfrm at line ", 0), 0u) << m.text;
    // The config switch and the pipe data default are still set despite the failed printer step.
    EXPECT_TRUE(s->LocalPrinterOn);
    EXPECT_EQ(s->sd[sdv::PipeDataFileName], "STD_PIPE.PDT");
}
