// The project data window's opening, Apply and Cancel as logic.
#include "core/ini_file.h"
#include "core/supply_curve.h"
#include "projectdata/water_supplies.h"
#include "projectdata_fixture.h"
#include "support/composer_witness.h"

namespace qor::test {
namespace {

using OpenApply = ProjectDataFixture;

// Pipe lines as the reader keeps them: trimmed.
const std::vector<std::string> Pipes = {"1   10   80    3.000 E       1   0   0",
                                        "10   20   65    4.500 N       1   0   0",
                                        "20   30   25    3.000 E       1   0   1   12.000"};

// Seeds three pipe lines, three supplies and two head codes and raises every add, edit and
// limit-warning flag, so the test can check that the opening fills the form from the project and
// lowers each flag again.
TEST_F(OpenApply, TheOpeningShowsTheProjectAndCountsNoEdits) {
    project(Pipes);
    supplies({"None", "Town main", "Pump B"});
    s.HeadCodeTable[1] = "01 15.0  80.00   0.50 STD1        /jobs/a.QOR";
    s.HeadCodeTable[2] = "02 20.0 115.00   0.35 STD2";
    // A count of 2 makes the form list table rows 1 and 2; row 0 is not listed.
    s.IntVars[iv::HeadCodeCount] = 2;
    for (int r : {iv::SupplyAddMode, iv::SupplyEditMode, iv::SupplyEditRow, iv::HeadCodeAddMode, iv::PageLimitWarned,
                  iv::Page4LimitWarned})
        s.IntVars[r] = 1;
    ProjectDataForm f;
    openProjectData(s, f);

    EXPECT_EQ(f.caption, "QOR - Project and Design Area Information - ");
    EXPECT_EQ(services.status[1], "Amend input data as required and click on 'Apply' or 'Cancel' to proceed");
    // Every header field shows the project line that headerLineOfField maps it to, with the text
    // unchanged.
    for (int i = 0; i < HeaderFieldCount; ++i) EXPECT_EQ(f.fields[std::size_t(i)], line(headerLineOfField(i))) << i;
    EXPECT_EQ(f.comments, "Checked");
    // Page 0 holds the pipe lines in order, and each ends with CR LF, the last one included.
    EXPECT_EQ(f.pages.pages[0], Pipes[0] + "\r\n" + Pipes[1] + "\r\n" + Pipes[2] + "\r\n");
    EXPECT_TRUE(f.pagesEnabled);
    EXPECT_FALSE(f.newProjectFlag);
    EXPECT_EQ(f.headCodes, (std::vector<std::string>{s.HeadCodeTable[1], s.HeadCodeTable[2]}));
    // The head code boxes take the first entry's values, and the type name is padded to ten
    // characters ("STD1" plus six blanks).
    EXPECT_EQ(f.headCodeFields, (std::array<std::string, 4>{"15.0", "80.00", "0.50", "STD1      "}));
    EXPECT_EQ(f.supplies, (std::vector<std::string>{"None", "Town main", "Pump B"}));
    // selectedSupply is a zero-based list index, so 1 is "Town main", the entry after "None".
    EXPECT_EQ(f.selectedSupply, 1);
    EXPECT_EQ(f.supplyName, "Town main");
    EXPECT_EQ(f.supplyPoints[0], "   200");
    EXPECT_EQ(f.supplyPoints[1], "201.000");
    EXPECT_EQ(f.pumpAdjustment, "   1.5");
    EXPECT_EQ(f.supplyLabel, "Last used on /jobs/a.QOR");
    EXPECT_EQ(s.sd[sdv::DesignAuthAtOpen], line(5));
    // Listed authorities, the project's own among them, in table order.
    const auto& auth = f.lists[pf::DesignAuthority];
    EXPECT_NE(std::find(auth.begin(), auth.end(), "BS 9251 : Residential and domestic sprinklers"), auth.end());
    EXPECT_EQ(std::find(auth.begin(), auth.end(), "BS 8489 : Industrial and commercial watermist systems"), auth.end())
        << "an authority that is not shown is offered only to the project using it";
    const auto& pdt = f.lists[pf::PipeDataFile];
    EXPECT_NE(std::find(pdt.begin(), pdt.end(), "STD_PIPE.PDT"), pdt.end());
    // The edit counter is zeroed along with every flag raised above, so a session opens with no
    // edits counted.
    for (int r : {iv::ProjectDataEdits, iv::SupplyAddMode, iv::SupplyEditMode, iv::SupplyEditRow, iv::HeadCodeAddMode,
                  iv::PageLimitWarned, iv::Page4LimitWarned})
        EXPECT_EQ(s.IntVars[r], 0) << r;
}

// Apply stores a header field through the door every text passes, wherever
// the field's text came from (typed, a list, qor.ini, a default): a new text
// with a format character or a letter Windows-1252 lacks is refused before
// anything is stored; a line the file brought so stays as it came.
TEST_F(OpenApply, ApplyRefusesANewHeaderTextTheBoxesRefuseAndKeepsOneTheFileBrought) {
    // Each case gives a header field, a text typed into it, and the code point or letter that the
    // refusal message must name.
    const struct {
        int field;
        const char* text;
        const char* named;
    } cases[] = {
        {pf::PipeDataFile, "STD\u202EFDP.PDT", "U+202E"},
        {pf::PipeDataFile, "STD\u200B_PIPE.PDT", "U+200B"},
        {pf::PipeDataFile, "\uFF33\uFF34\uFF24_PIPE.PDT", "\uFF33"},
        {pf::DesignAuthority, "BS EN 12845\u202E", "U+202E"},
        {pf::ProjectName, "Hala \u0141\u00F3d\u017A", "\u0141"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        project(Pipes);
        const auto path = titled();
        const auto before = s.ProjectLines;
        ProjectDataForm f;
        openProjectData(s, f);
        f.fields[std::size_t(c.field)] = c.text;
        ui.host.clear();
        ui.host.replies = {MsgReply::OK};
        const ApplyResult r = applyProjectData(s, f);
        EXPECT_FALSE(r.applied);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        const std::string& text = ui.host.messages[0].text;
        // The message names the field by its caption in double quotes.
        EXPECT_NE(text.find(std::string("\"") + fieldCaption(c.field) + "\""), std::string::npos) << text;
        EXPECT_NE(text.find(c.named), std::string::npos) << text;
        // Neither the lines in memory nor the titled file on disk change, so the refusal comes
        // before anything is stored or saved.
        EXPECT_EQ(s.ProjectLines, before);
        EXPECT_EQ(readFile(path), "old contents\r\n");

        // The same text brought by the file is stored again as it came.
        putLine(headerLineOfField(c.field), c.text);
        // A fresh form opened after putLine shows the file's own text; applying it untouched must
        // succeed with no message at all.
        ProjectDataForm g;
        openProjectData(s, g);
        ui.host.clear();
        EXPECT_TRUE(applyProjectData(s, g).applied);
        // Any message here fails the test, and each one is reported with its text.
        for (const auto& m : ui.host.messages) ADD_FAILURE() << m.text;
        EXPECT_EQ(line(headerLineOfField(c.field)), c.text);
    }
}

TEST_F(OpenApply, TheOpeningNeverChangesTheWaterSupplyLine) {
    project(Pipes);
    supplies({"None", "Town main"});
    putLine(hl::WaterSupply, "Hydrant test 2019");
    ProjectDataForm f;
    openProjectData(s, f);
    EXPECT_EQ(line(hl::WaterSupply), "Hydrant test 2019");
    // -1 means no list entry matches, yet the name box still shows the line's own text.
    EXPECT_EQ(f.selectedSupply, -1);
    EXPECT_EQ(f.supplyName, "Hydrant test 2019");
    // Cancel leaves the line as it was, just as the opening did.
    cancelProjectData(s);
    EXPECT_EQ(line(hl::WaterSupply), "Hydrant test 2019");

    // A name that agrees in its first 26 characters, without regard to case,
    // is shown selected, and the line still keeps its own text.
    putLine(hl::WaterSupply, "TOWN MAIN");
    // The same form is opened again, which refills its selection from the new line.
    openProjectData(s, f);
    EXPECT_EQ(f.selectedSupply, 1);
    EXPECT_EQ(line(hl::WaterSupply), "TOWN MAIN");

    // Choosing a supply in the list makes it the project's supply at once.
    selectSupply(s, f, 0);
    // Row 0 is "None"; choosing it writes that name into the line and counts one edit.
    EXPECT_EQ(line(hl::WaterSupply), "None");
    EXPECT_EQ(s.IntVars[iv::ProjectDataEdits], 1);
    // With "None" chosen, the supply edit control is expected to be off.
    EXPECT_FALSE(f.supplyEditEnabled);
}

// Edit of the later of two supplies named alike may keep its name; the
// earlier one, which the project never finds, cannot be saved under it: the
// name would take the later one's curve.
TEST_F(OpenApply, AnEditedSupplyKeepsANameSharedOnlyWhenItIsTheOneTheNameFinds) {
    // row is the one-based stored row being edited; saved tells whether saveSupply must accept the
    // name typed.
    const struct {
        int row;
        const char* name;
        bool saved;
    } cases[] = {{3, "TWIN PUMP", true},  {3, "twin pump", true},    {2, "Twin pump", false},
                 {2, "TWIN PUMP", false}, {2, "Twin pump B", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.name);
        project(Pipes);
        // Rows 2 and 3 agree once case and trailing blanks are ignored; per the comment above, row
        // 3 is the one the name finds.
        supplies({"None", "Twin pump", "TWIN PUMP  "});
        const auto before = s.WaterSupplyPoints;
        ProjectDataForm f;
        openProjectData(s, f);
        // startSupplyEdit takes the zero-based list index and returns the stored row, which is one
        // more (list entry 1 is row 2).
        ASSERT_EQ(startSupplyEdit(s, f, c.row - 1), c.row);
        f.supplyName = c.name;
        f.supplyPoints = {"0", "5", "1000", "4"};
        ui.host.clear();
        EXPECT_EQ(saveSupply(s, f), c.saved);
        if (c.saved) {
            // A saved edit keeps the name as typed, case included, in column 0 of its row.
            EXPECT_EQ(s.WaterSupplyNames[std::size_t(c.row)][0], c.name);
            EXPECT_EQ(projectSupplyRow(s), c.row);
            continue;
        }
        // A refused save leaves every stored supply point as it was.
        EXPECT_EQ(s.WaterSupplyPoints, before);
        ASSERT_EQ(ui.host.messages.size(), 1u);
        // The message quotes the clashing stored name with its trailing blanks intact.
        EXPECT_NE(ui.host.messages[0].text.find("agrees with the stored supply \"TWIN PUMP  \""), std::string::npos)
            << ui.host.messages[0].text;
    }
}

TEST_F(OpenApply, ANewProjectTakesItsDefaultsFromTheSettings) {
    SaveIniSetting(s, "ProjData", "PLF", "Darcy-Weisbach");
    SaveIniSetting(s, "ProjData", "DWTemp", "15.6");
    SaveIniSetting(s, "ProjData", "PDT", "OTHER.PDT");
    // Setting the operation label to NewProjectLabel is what makes the opening treat the project
    // as new.
    s.sd[sdv::OperationLabel] = NewProjectLabel;
    ProjectDataForm f;
    openProjectData(s, f);
    EXPECT_TRUE(f.newProjectFlag);
    EXPECT_FALSE(f.pagesEnabled);
    // The fluid text comes from the PLF and DWTemp settings, because a new project has no fluid
    // line to read.
    EXPECT_EQ(f.fields[pf::Fluid], "DWF DENS=998.8 VISC=1.1");
    EXPECT_EQ(f.fields[pf::PipeDataFile], "OTHER.PDT");
    // The opening writes the authority flagged as default into the project line itself, not only
    // into the form.
    EXPECT_EQ(line(hl::DesignAuthority), "BS EN 12845 : Fixed firefighting systems - Automatic sprinkler systems")
        << "the authority flagged as default";
    EXPECT_EQ(f.fields[pf::DesignAuthority], line(hl::DesignAuthority));

    // A temperature not in the table proposes nothing; Apply then writes Water.
    SaveIniSetting(s, "ProjData", "DWTemp", "15.60");
    // DesignAth names the authority that the opening writes into a blank authority line.
    SaveIniSetting(s, "ProjData", "DesignAth", "BS 9251 : Residential and domestic sprinklers");
    putLine(hl::DesignAuthority, "");
    ProjectDataForm g;
    openProjectData(s, g);
    EXPECT_EQ(g.fields[pf::Fluid], "");
    EXPECT_EQ(line(hl::DesignAuthority), "BS 9251 : Residential and domestic sprinklers");
    // Because a new project is pending, Apply saves the chosen pipe data file and authority back
    // to the settings.
    s.IntVars[iv::NewProjectPending] = 1;
    g.fields[pf::PipeDataFile] = "STD_PIPE.PDT";
    applyProjectData(s, g);
    EXPECT_EQ(line(hl::FluidText), "Water");
    EXPECT_EQ(GetIniSetting(s, "ProjData", "PDT", ""), "STD_PIPE.PDT") << "the next new project's defaults";
    EXPECT_EQ(GetIniSetting(s, "ProjData", "DesignAth", ""), "BS 9251 : Residential and domestic sprinklers");
    // Apply clears the form's new-project flag.
    EXPECT_FALSE(g.newProjectFlag);
}

// The PLF setting is present, yet the fluid field keeps the project's "Foam" line.
TEST_F(OpenApply, AnExistingProjectReadsNoSetting) {
    project(Pipes);
    SaveIniSetting(s, "ProjData", "PLF", "Darcy-Weisbach");
    putLine(hl::FluidText, "Foam");
    ProjectDataForm f;
    openProjectData(s, f);
    EXPECT_EQ(f.fields[pf::Fluid], "Foam");
    EXPECT_EQ(f.fields[pf::PipeDataFile], "STD_PIPE.PDT");
}

TEST_F(OpenApply, ApplyOfEmptyFieldsWritesTheDefaults) {
    ProjectDataForm f;
    openProjectData(s, f);
    for (auto& field : f.fields) field.clear();
    f.fields[pf::Issue] = "   "; // blanks only count as empty
    applyProjectData(s, f);
    const char* expected[] = {"---", "---", "---",  "---",      "BS 9251", "---",  "Water", "0",   "STD_PIPE.PDT",
                              "None", "Most Unfavourable", "1", "Domestic", "0.00", "0",    "---", "---", "---"};
    for (int l = 1; l <= 18; ++l) EXPECT_EQ(line(l), expected[l - 1]) << l;
    const std::string file = readFile(repliesFile());
    // Each reply must sit on its own line as KEY=value, with CR LF on both sides.
    for (const char* r : {"PROJ=---", "ADDR=---", "PNUM=---", "DESI=---", "INSC=---", "FLUI=Water", "WELD=0",
                          "PIPE=STD_PIPE.PDT", "AREF=Most Unfavourable", "INST=1", "HAZC=Domestic", "DENS=0.00",
                          "AMAO=0", "DRGN=---", "ISSU=---"})
        EXPECT_NE(file.find(std::string("\r\n") + r + "\r\n"), std::string::npos) << r;
    // The replies file begins with this marker, so it is started fresh rather than added to.
    EXPECT_EQ(file.rfind("Started afresh\r\n", 0), 0u);
    EXPECT_EQ(line(19), "END");
    EXPECT_EQ(s.IntVars[iv::LastProjectLine], 19);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1) << "an untitled project is not saved";
}

TEST_F(OpenApply, FieldsAreTrimmedAndCommentsKeptAsTyped) {
    project(Pipes);
    rememberAll();
    ProjectDataForm f;
    openProjectData(s, f);
    f.fields[pf::ProjectName] = "  Site A  ";
    // Blanks are kept; only the CR LF pair is replaced, by two spaces.
    f.comments = "  see note \r\n2 ";
    applyProjectData(s, f);
    EXPECT_EQ(line(hl::ProjectName), "Site A");
    EXPECT_EQ(line(hl::Comments), "  see note   2 ") << "a header line never holds a line break";
    EXPECT_NE(readFile(repliesFile()).find("\r\nPROJ=Site A\r\n"), std::string::npos);
}

TEST_F(OpenApply, ApplyOfUnchangedPagesReproducesTheProject) {
    project(Pipes);
    rememberAll();
    const auto before = s.ProjectLines;
    const int last = s.IntVars[iv::LastProjectLine];
    const auto path = titled();
    ProjectDataForm f;
    openProjectData(s, f);
    const ApplyResult r = applyProjectData(s, f);
    EXPECT_TRUE(r.applied);
    EXPECT_EQ(s.ProjectLines, before);
    EXPECT_EQ(s.IntVars[iv::LastProjectLine], last);
    // Apply does not itself count edits, so with none made nothing calls for a save.
    EXPECT_EQ(s.IntVars[iv::ProjectDataEdits], 0);
    EXPECT_FALSE(r.backupMade);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(readFile(path), "old contents\r\n") << "nothing edited: no save";
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    // The second search starts just past the first "PROJ=", so finding none proves the reply was
    // written only once.
    EXPECT_EQ(readFile(repliesFile()).find("PROJ=", readFile(repliesFile()).find("PROJ=") + 1), std::string::npos)
        << "no reply added twice";
}

TEST_F(OpenApply, AnEditBacksUpAndSavesAndClearsDataChanged) {
    project(Pipes);
    rememberAll();
    const auto path = titled();
    ProjectDataForm f;
    openProjectData(s, f);
    // Adds a fourth pipe line to page 0; the form does not count this change, so the test raises
    // ProjectDataEdits itself.
    f.pages.pages[0] += "   30   40   25    3.000 N       1   0   1   12.000\r\n";
    ++s.IntVars[iv::ProjectDataEdits]; // the page change
    // These are the lines before Apply, which the composer checks compare against.
    const LinesBefore storedBefore(s.ProjectLines);
    const ApplyResult r = applyProjectData(s, f);
    // The pages' lines went in through the composer, as the commit took them
    // and as they stand.
    const ProjectLineSnapshot& committed = s.undo.UndoSnapshots[std::size_t(s.undo.cver)];
    // No line in the committed undo snapshot, nor in the live lines, got past the composer.
    EXPECT_EQ(linesPastTheComposer(storedBefore, committed, std::size_t(committed.count())), std::vector<std::string>{});
    EXPECT_EQ(linesPastTheComposer(storedBefore, s.ProjectLines, s.ProjectLines.size() - 1), std::vector<std::string>{});
    EXPECT_EQ(linesComposedSince(storedBefore, committed, std::size_t(committed.count())), 4);
    EXPECT_TRUE(r.backupMade);
    EXPECT_TRUE(r.saved);
    // The backup is the old file kept under the .QO! name.
    EXPECT_EQ(readFile(jobs / "job.QO!"), "old contents\r\n");
    const std::string saved = readFile(path);
    EXPECT_NE(saved.find("\r\n30   40   25    3.000 N"), std::string::npos);
    EXPECT_TRUE(services.statusShown("Backup File Created!"));
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
    EXPECT_EQ(line(23), "END");
    EXPECT_EQ(s.IntVars[iv::LastProjectLine], 23);
    EXPECT_EQ(s.sd[sdv::OperationLabel], "Data saved");
    EXPECT_GE(s.undo.cver, 1) << "the change can be undone";
}

TEST_F(OpenApply, NoBackupNoBackupMessage) {
    project(Pipes);
    titled();
    std::filesystem::remove(jobs / "job.QOR"); // moved away while the project was open
    ProjectDataForm f;
    openProjectData(s, f);
    f.fields[pf::ProjectName] = "Renamed";
    const ApplyResult r = applyProjectData(s, f);
    EXPECT_FALSE(r.backupMade);
    // A save still happens even when there is no file to back up.
    EXPECT_TRUE(r.saved) << "the project is written again";
    EXPECT_FALSE(services.statusShown("Backup File Created!"));
    EXPECT_NE(readFile(jobs / "job.QOR").find("Renamed"), std::string::npos);
}

TEST_F(OpenApply, AFailedSaveLeavesTheProjectMarkedChanged) {
    project(Pipes);
    titled();
    ProjectDataForm f;
    openProjectData(s, f);
    f.fields[pf::ProjectName] = "Renamed";
    // The hook fails every write to job.QOR with ENOSPC and lets all other files and steps
    // through.
    s.hosts.fileFault = [](FileStep step, const std::string& p, std::size_t) {
        return step == FileStep::Write && p.find("job.QOR") != std::string::npos ? ENOSPC : 0;
    };
    // Cancel answers the message raised by the failed save.
    ui.host.replies = {MsgReply::Cancel};
    const ApplyResult r = applyProjectData(s, f);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 1);
    // The edit stays in memory even though the file was not written.
    EXPECT_EQ(line(hl::ProjectName), "Renamed");
}

TEST_F(OpenApply, APendingNewProjectIsNeverSaved) {
    project(Pipes);
    const auto path = titled();
    s.IntVars[iv::NewProjectPending] = 1;
    ProjectDataForm f;
    openProjectData(s, f);
    f.fields[pf::ProjectName] = "New job";
    const ApplyResult r = applyProjectData(s, f);
    EXPECT_FALSE(r.backupMade);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(readFile(path), "old contents\r\n");
    EXPECT_FALSE(services.statusShown("Backup File Created!"));
}

TEST_F(OpenApply, ANewAuthorityOrPipeDataFileReadsThePipeDataAgain) {
    project(Pipes);
    rememberAll();
    for (int field : {pf::DesignAuthority, pf::PipeDataFile}) {
        // PipeSizeCount is set to 9 before each Apply, and Apply must drop it to 0.
        s.IntVars[iv::PipeSizeCount] = 9;
        ProjectDataForm f;
        openProjectData(s, f);
        // The pipe data file text carries a trailing blank, and the authority is the short "BS
        // 9251".
        f.fields[std::size_t(field)] = field == pf::PipeDataFile ? "STD_PIPE.PDT " : "BS 9251";
        applyProjectData(s, f);
        EXPECT_EQ(s.IntVars[iv::PipeSizeCount], 0) << field;
    }
}

TEST_F(OpenApply, PagesHoldingMoreLinesThanAProjectAreRefused) {
    project(Pipes);
    const auto before = s.ProjectLines;
    ProjectDataForm f;
    openProjectData(s, f);
    std::string page;
    // 5001 lines on one page make more lines than a project may hold.
    for (int i = 0; i < 5001; ++i) page += "   1 2 25 1.0 E\r\n";
    f.pages.pages[3] = page;
    f.fields[pf::ProjectName] = "Changed";
    // One OK reply is queued for the "Too many lines" box.
    ui.host.replies = {MsgReply::OK};
    const ApplyResult r = applyProjectData(s, f);
    EXPECT_FALSE(r.applied);
    EXPECT_EQ(s.ProjectLines, before);
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_EQ(ui.host.messages[0].title, "Too many lines");
}

TEST_F(OpenApply, AHeaderFieldReadingEndIsRefused) {
    project(Pipes);
    const auto before = s.ProjectLines;
    // HeaderFieldCount picks the comments box instead of a header field.
    for (int field : {pf::ProjectName, pf::Issue, HeaderFieldCount}) {
        ProjectDataForm f;
        openProjectData(s, f);
        // The comments text is padded with blanks and is still refused.
        if (field == HeaderFieldCount) f.comments = " END ";
        else f.fields[std::size_t(field)] = "END";
        ui.host.clear();
        ui.host.replies = {MsgReply::OK};
        EXPECT_FALSE(applyProjectData(s, f).applied) << field;
        EXPECT_EQ(s.ProjectLines, before) << field;
        ASSERT_EQ(ui.host.messages.size(), 1u);
        EXPECT_NE(ui.host.messages[0].text.find(field == HeaderFieldCount ? "\"Comments\"" : fieldCaption(field)),
                  std::string::npos);
    }
    ProjectDataForm f;
    openProjectData(s, f);
    // A text that only begins with "End" is accepted.
    f.fields[pf::ProjectName] = "End of the line";
    EXPECT_TRUE(applyProjectData(s, f).applied);
}

TEST_F(OpenApply, TheVerboseTraceMarksOpeningApplyAndCancel) {
    s.VerboseErrLog = true;
    project(Pipes);
    ProjectDataForm f;
    openProjectData(s, f);
    ApplyProjectData(s, f);
    cancelProjectData(s);
    const std::string log = readFile(std::filesystem::path(prog.str()) / "QOR_error.log");
    std::size_t at = 0;
    // Each entry is searched from where the last one was found, so the four must appear in this
    // order.
    for (const char* entry : {"Open Project Date --- in QORF02", "Start - Apply Project Date --- in QORF02",
                              "End - Apply Project Date --- in QORF02", "Calcel Project Date --- in QORF02"}) {
        at = log.find(entry, at);
        EXPECT_NE(at, std::string::npos) << entry;
    }
}

TEST_F(OpenApply, ShorterPagesLeaveNoStaleLinesBehind) {
    project(Pipes);
    ProjectDataForm f;
    openProjectData(s, f);
    f.pages.pages[0] = Pipes[0] + "\r\n";
    applyProjectData(s, f);
    EXPECT_EQ(line(20), "END");
    EXPECT_EQ(s.IntVars[iv::LastProjectLine], 20);
    EXPECT_EQ(line(21), "");
    EXPECT_EQ(line(22), "");
}

TEST_F(OpenApply, CancelOfANewProjectLeavesItUntitledAndUnchanged) {
    s.IntVars[iv::NewProjectPending] = 1;
    s.IntVars[iv::DataChanged] = 1;
    s.IntVars[iv::SaveWithoutPrompt] = 1;
    s.IntVars[iv::ZoomStage] = 3;
    s.sd[sdv::ProjectFilePath] = "/jobs/x.QOR";
    // Cancel of a pending new project clears every flag set above and resets the path to
    // "[Untitled]".
    cancelProjectData(s);
    EXPECT_EQ(s.IntVars[iv::NewProjectPending], 0);
    EXPECT_EQ(s.IntVars[iv::DataChanged], 0);
    EXPECT_EQ(s.IntVars[iv::SaveWithoutPrompt], 0);
    EXPECT_EQ(s.IntVars[iv::ZoomStage], 0);
    EXPECT_EQ(s.sd[sdv::ProjectFilePath], "[Untitled]");
    // Cancel draws exactly once.
    EXPECT_EQ(services.draws, 1);
}

} // namespace
} // namespace qor::test
