/*
 * Tests CShell, which turns mail, address, folder, document, program and properties requests into
 * ShellRequest values (verb, target, arguments, folder, wait). It hands each request to an opener
 * function and maps the opener's numeric result to a QorError from "QOR.CShell". Recorder supplies
 * an opener that records every request and answers with a chosen code. Requests on files test that
 * the file exists before any request is made. The last test uses the real desktopOpener against
 * files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/errors.h"
#include "platform/cshell.h"
#include "support/test_paths.h"

using namespace qor;
namespace fs = std::filesystem;

namespace {

// Records every request and answers with a fixed code.
struct Recorder {
    std::vector<ShellRequest> requests;
    long code = shellCode::Ok;
    // Each CShell made here captures this Recorder. Every copy therefore shares one requests list
    // and one code, a change to code affects the next call, and the Recorder must outlive the
    // shells.
    CShell shell() {
        return CShell([this](const ShellRequest& r) {
            requests.push_back(r);
            return code;
        });
    }
};

// The error number an operation raised, nullopt when it raised none.
template <class F>
std::optional<int> raised(F&& f) {
    // Only a QorError is caught, and its source is checked as well. Any other exception leaves
    // raised and fails the test.
    try {
        f();
    } catch (const QorError& e) {
        EXPECT_EQ(e.source(), "QOR.CShell");
        return e.number();
    }
    return std::nullopt;
}

} // namespace

// mapShellResult has two groups: the full set (true) and a short set (false). A code either group
// does not name passes without an error. For example, 2 gives 18041 in the full set only, 8 gives
// 18044 in both, and 31 gives 18051 in the full set only.
TEST(CShellResults, EachGroupMapsItsOwnCodesAndPassesTheRestQuietly) {
    struct Case {
        long code;
        std::optional<int> full, shortSet;
    };
    const Case cases[] = {
        {0, {}, {}},        {1, {}, {}},         {2, 18041, {}},     {3, 18042, {}},     {4, {}, {}},
        {5, 18041, {}},     {6, {}, {}},         {8, 18044, 18044},  {11, 18052, {}},    {12, {}, {}},
        {25, {}, {}},       {26, 18046, 18046},  {27, 18047, {}},    {28, 18048, 18048}, {29, 18049, 18049},
        {30, 18050, 18050}, {31, 18051, {}},     {32, 18045, {}},    {33, {}, {}},       {42, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(raised([&] { mapShellResult(c.code, true); }), c.full) << c.code;
        EXPECT_EQ(raised([&] { mapShellResult(c.code, false); }), c.shortSet) << c.code;
    }
    try {
        mapShellResult(28, false);
    } catch (const QorError& e) {
        EXPECT_EQ(e.description(), "DDE timeout");
    }
}

// Only non-empty fields are added, in the order cc, subject, body; with none, the target is just
// "mailto:r". In the subject, ":", "&", "," and blanks are percent-encoded ("A & B" becomes
// "A%20%26%20B"), so "&" cannot start a new field.
TEST(CShellMail, FieldsInOrderEachEncodedSoNoneAddsAnother) {
    Recorder r;
    r.shell().CreateNewMailMessage("r", "c", "", "b");
    r.shell().CreateNewMailMessage("support@maker.example", "", "QOR Support Request for user: A & B, 12", "");
    r.shell().CreateNewMailMessage("r", "", "", "");
    ASSERT_EQ(r.requests.size(), 3u);
    EXPECT_EQ(r.requests[0].target, "mailto:r?cc=c&body=b");
    EXPECT_EQ(r.requests[0].verb, "open");
    EXPECT_EQ(r.requests[1].target,
              "mailto:support@maker.example?subject=QOR%20Support%20Request%20for%20user%3A%20A%20%26%20B%2C%2012");
    EXPECT_EQ(r.requests[2].target, "mailto:r");
    // Mail belongs to the short group: 31 passes, 28 is reported.
    r.code = 31;
    EXPECT_EQ(raised([&] { r.shell().CreateNewMailMessage("r", "", "s", ""); }), std::nullopt);
    r.code = 28;
    EXPECT_EQ(raised([&] { r.shell().CreateNewMailMessage("r", "", "s", ""); }), 18048);
}

TEST(CShellUrls, AnAddressWithoutSchemeIsOpenedAsHttps) {
    Recorder r;
    r.shell().OpenUrl("support.maker.example/QORhelp/index.htm?context=700");
    r.shell().OpenUrl("https://www.maker.example/");
    ASSERT_EQ(r.requests.size(), 2u);
    EXPECT_EQ(r.requests[0].target, "https://support.maker.example/QORhelp/index.htm?context=700");
    EXPECT_EQ(r.requests[1].target, "https://www.maker.example/");
    EXPECT_EQ(CShell::webAddress("maker.example:8443/x"), "https://maker.example:8443/x");
    EXPECT_EQ(CShell::webAddress("javascript:alert(1)"), "javascript:alert(1)"); // left for the opener to refuse
    // No handler: quiet for an address, an error for a folder.
    r.code = 31;
    EXPECT_EQ(raised([&] { r.shell().OpenUrl("www.maker.example"); }), std::nullopt);
    EXPECT_EQ(raised([&] { r.shell().OpenFolder("/tmp"); }), 18051);
    EXPECT_EQ(raised([&] { r.shell().ExploreFolder("/tmp"); }), 18051);
    EXPECT_EQ(r.requests.back().verb, "explore");
}

TEST(CShellFiles, MissingTargetsFailBeforeTheDesktopIsAsked) {
    test::TempDir tmp;
    Recorder r;
    const std::string missing = (tmp / "none.pdf").string();
    // Each of the three calls raises 18041 for a missing file, and none reaches the opener, so no
    // request is recorded.
    EXPECT_EQ(raised([&] { r.shell().OpenDocument(missing); }), 18041);
    EXPECT_EQ(raised([&] { r.shell().LaunchProgram(missing); }), 18041);
    EXPECT_EQ(raised([&] { r.shell().ShowProperties(missing); }), 18041);
    EXPECT_TRUE(r.requests.empty());

    // A folder passes the existence test; wildcards find files.
    test::writeFile(tmp / "Report.PDF", "x");
    EXPECT_TRUE(CShell::FileFound(tmp.str()));
    // Wildcards match regardless of case: "*.pdf" finds "Report.PDF". Likewise, "report.pdf" on
    // the next lines passes the existence test and is opened.
    EXPECT_TRUE(CShell::FileFound((tmp / "*.pdf").string()));
    EXPECT_FALSE(CShell::FileFound((tmp / "*.txt").string()));
    EXPECT_NO_THROW(r.shell().OpenDocument((tmp / "report.pdf").string()));
    ASSERT_EQ(r.requests.size(), 1u);
    EXPECT_EQ(r.requests[0].verb, "open");

    // For ShowProperties, a result of 0 is mapped to 18054.
    r.code = 0; // no properties sheet on this desktop
    EXPECT_EQ(raised([&] { r.shell().ShowProperties((tmp / "Report.PDF").string()); }), 18054);
}

TEST(CShellPrograms, ArgumentsStayAListAndTheProgramRunsInItsFolder) {
    test::TempDir tmp;
    const fs::path prog = tmp / "tool";
    test::writeFile(prog, "x");
    Recorder r;
    // With no folder given, the request's folder is the program's own folder and wait is false.
    // The second argument stays one list element, blanks and ";" included.
    r.shell().LaunchProgram(prog.string(), {"-QOR", "a b; rm -rf x"});
    ASSERT_EQ(r.requests.size(), 1u);
    EXPECT_EQ(r.requests[0].verb, "launch");
    EXPECT_EQ(r.requests[0].arguments, (std::vector<std::string>{"-QOR", "a b; rm -rf x"}));
    EXPECT_EQ(r.requests[0].folder, tmp.str());
    EXPECT_FALSE(r.requests[0].wait);

    r.code = 0;
    // With wait true and folder "/", code 0 maps to 18053, and the given folder replaces the
    // program's folder.
    EXPECT_EQ(raised([&] { r.shell().LaunchProgram(prog.string(), {}, true, "/"); }), 18053);
    EXPECT_EQ(r.requests.back().folder, "/");
    r.code = 11;
    EXPECT_EQ(raised([&] { r.shell().LaunchProgram(prog.string()); }), 18052);

    // An opener that throws is reported as 18055 rather than letting its exception escape.
    CShell failing([](const ShellRequest&) -> long { throw std::runtime_error("boom"); });
    EXPECT_EQ(raised([&] { failing.OpenUrl("https://x.example"); }), 18055);
}

TEST(CShellDesktop, RealOpenerStartsProgramsWithoutAShellAndRefusesOthers) {
    test::TempDir tmp;
    // A program that writes its arguments, one a line: a blank or ";" in an
    // argument is never split or run.
    const fs::path script = tmp / "echo args.sh";
    // The script writes each argument on its own line into out.txt in its working folder. Reading
    // out.txt back therefore shows both how arguments were passed and which folder the script ran
    // in.
    test::writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$PWD/out.txt\"\n");
    fs::permissions(script, fs::perms::owner_all);
    // The output holds exactly the two arguments, and no file "pwned" appears, so ";" is passed as
    // text and the second command is never run.
    CShell().LaunchProgram(script.string(), {"-QOR", "x; touch pwned"}, true, tmp.str());
    EXPECT_EQ(test::readFile(tmp / "out.txt"), "-QOR\nx; touch pwned\n");
    EXPECT_FALSE(fs::exists(tmp / "pwned"));

    // desktopOpener tells a missing file in an existing folder (FileNotFound) from a missing
    // folder (PathNotFound). Here it answers NoAssociation for both http and file: addresses.
    EXPECT_EQ(desktopOpener({"open", (tmp / "none.pdf").string(), {}, {}, false}), shellCode::FileNotFound);
    EXPECT_EQ(desktopOpener({"open", (tmp / "no folder/none.pdf").string(), {}, {}, false}), shellCode::PathNotFound);
    EXPECT_EQ(desktopOpener({"open", "http://maker.example", {}, {}, false}), shellCode::NoAssociation);
    EXPECT_EQ(desktopOpener({"open", "file:///etc/passwd", {}, {}, false}), shellCode::NoAssociation);
    EXPECT_EQ(desktopOpener({"properties", script.string(), {}, {}, false}), 0);
    // A stored Windows path is a path, not an address.
    EXPECT_EQ(desktopOpener({"open", "C:\\Jobs\\none.pdf", {}, {}, false}), shellCode::PathNotFound);
    // A file that is not a program.
    test::writeFile(tmp / "data.exe", "MZ");
    // A file named .exe whose content is only "MZ" is answered with BadFormat rather than being
    // run.
    EXPECT_EQ(desktopOpener({"launch", (tmp / "data.exe").string(), {}, {}, false}), shellCode::BadFormat);
}
