#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/app_settings.h"
#include "platform/errors.h"
#include "core/ini_file.h"
#include "reports/pdf_settings.h"
#include "reports/printout_options.h"
#include "reports_fixture.h"

namespace qor::test {
namespace {

class PdfSettings : public ReportsTest {
protected:
    // The PDF printer set up by the options window for /jobs/site.QOR, with
    // one line printed.
    std::unique_ptr<PrintSurface> openSitePdf() {
        s->PrinterName = PdfPrinterName;
        s->sd[sdv::ProjectFilePath] = "/jobs/site.QOR";
        PreparePdfPrinter(*s);
        auto surface = openProgramPrinter(*s, printoutPdfPath(*s));
        if (surface) surface->printLine("page");
        return surface;
    }
    std::string kind(const std::string& name) {
        std::string k;
        RegistryGetValue(HKEY_CURRENT_USER_KEY, PdfDriverKey, name, &k);
        return k;
    }
};

TEST_F(PdfSettings, ThePdfRouteOfTheOptionsWindowWritesTheDriverValues) {
    // Left over from an earlier job: mail and security on.
    SetPdfDriverValue("EmailPDF", "1");
    SetPdfDriverValue("EmailPDF_ToAddress", "x@y.example");
    SetPdfDriverValue("addSecurity", "1");
    s->sd[sdv::ProjectFilePath] = "/jobs/site.QOR";
    PreparePdfPrinter(*s);
    const std::vector<std::pair<std::string, std::string>> want = {
        {"ViewPDF", "1"},        {"BypassSaveAS", "1"},      {"outputfile", "/jobs/FR-site.pdf"},
        {"EmailPDF", "0"},       {"EmailPDF_ToAddress", ""}, {"EmailPDF_NoteText", ""},
        {"EmailPDF_Subject", ""}, {"addSecurity", "0"},       {"masterPassword", ""}};
    for (const auto& [name, value] : want) {
        EXPECT_EQ(pdfDriverValue(name), value) << name;
        EXPECT_EQ(kind(name), "sz") << name;
    }
}

TEST_F(PdfSettings, PathsAreStoredAsWrittenExpandableOnlyWithTwoPercentSigns) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"%HOME%/jobs/FR-a.pdf", "expand_sz"}, {"/jobs/%%/a.pdf", "sz"}, {"/jobs/100%/a.pdf", "sz"},
        {"/jobs/a%b%c.pdf", "expand_sz"},      {"/jobs/a.pdf", "sz"}};
    for (const auto& [path, k] : cases) {
        SetPdfOutput(path, false, true);
        EXPECT_EQ(pdfDriverValue("outputfile"), path); // never expanded
        EXPECT_EQ(kind("outputfile"), k) << path;
    }
    EXPECT_EQ(pdfDriverValue("BypassSaveAS"), "0");
    EXPECT_EQ(pdfDriverValue("ViewPDF"), "0");
}

TEST_F(PdfSettings, TheLeftMarginGoesOnlyIntoAnExistingKey) {
    ApplyPdfLeftMargin(*s);
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER_KEY, PdfDriverKey));
    ResetPdfDriverSettings();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "30"}, {"25", "25"}, {"24.5", "24"}, {"25.5", "26"}, {"wide", "30"}, {" 12 ", "12"}, {"1e12", "30"}};
    for (const auto& [ini, stored] : cases) {
        SaveIniSetting(*s, "MorvexPDF", "LeftMargin", ini);
        ApplyPdfLeftMargin(*s);
        EXPECT_EQ(pdfDriverValue("LeftMargin"), stored) << ini;
        EXPECT_EQ(kind("LeftMargin"), "dword");
    }
    // The margin that is no number is named with its key and file, once.
    ASSERT_EQ(ui.host.messages.size(), 1u);
    EXPECT_NE(ui.host.messages[0].text.find("Type mismatch: the setting [MorvexPDF] LeftMargin in " + iniSettingsPath() +
                                            " holds \"wide\"; the default 30 is used"),
              std::string::npos)
        << ui.host.messages[0].text;
}

TEST_F(PdfSettings, AStoreThatCannotBeWrittenRaisesTheRegistryError) {
    // The store's place is taken by a folder: nothing can be written there.
    std::filesystem::create_directories(settingsStorePath());
    try {
        SetPdfDriverValue("outputfile", "/jobs/a.pdf");
        FAIL() << "no error";
    } catch (const QorError& e) {
        EXPECT_EQ(e.number(), 26001);
        EXPECT_EQ(e.source(), ".cRegistry");
        EXPECT_EQ(e.description(), "Failed to set registry value Key: '-2147483647',Section: 'Software\\MorvexPDF',"
                                   "Key: 'outputfile' to value: '/jobs/a.pdf'");
    }
    // The reset stops at its first value.
    EXPECT_THROW(ResetPdfDriverSettings(), QorError);
}

// A PDF that could not be written (a full disk) is not opened: the viewer
// would show the older report, or nothing, as if it were the new one; the
// printouts end a failed document once more, and that ending opens nothing.
TEST_F(PdfSettings, APdfThatCouldNotBeWrittenIsNotOpened) {
    struct FullDisk final : ForwardingPrintSurface {
        RecordingPrintSurface pages;
        bool ended = false;
        FullDisk() : ForwardingPrintSurface(pages) {}
        void endDoc() override {
            if (ended) return;
            ended = true;
            throw QorError(61, "QOR.Printer", "The PDF file could not be written to /jobs/FR-site.pdf: Disk full");
        }
    };
    struct Host final : PrintHost {
        std::vector<std::string> opened;
        std::unique_ptr<PrintSurface> openPrinter(const std::string&, const std::string&) override {
            return std::make_unique<FullDisk>();
        }
        void openFile(const std::string& path) override { opened.push_back(path); }
    } host;
    s->hosts.print = &host;
    auto surface = openSitePdf();
    ASSERT_TRUE(surface);
    EXPECT_THROW(surface->endDoc(), QorError);
    surface->endDoc();
    EXPECT_TRUE(host.opened.empty());
}

TEST_F(PdfSettings, ThePdfPrinterWritesTheNamedFileAndOpensItWhenAsked) {
    {
        auto surface = openSitePdf();
        ASSERT_TRUE(surface);
        surface->endDoc();
    }
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].pdfFile, "/jobs/FR-site.pdf");
    EXPECT_TRUE(printer.asked.empty());
    EXPECT_EQ(printer.opened, std::vector<std::string>{"/jobs/FR-site.pdf"});

    // Asked for a name: the answer is used; no viewer without ViewPDF.
    SetPdfOutput("/jobs/FR-site.pdf", false, true);
    printer.answers = {std::string("/jobs/other.pdf")};
    openProgramPrinter(*s, "/jobs/FR-site.pdf")->endDoc();
    EXPECT_EQ(printer.asked.back(), "/jobs/FR-site.pdf");
    EXPECT_EQ(printer.jobs.back().pdfFile, "/jobs/other.pdf");
    EXPECT_EQ(printer.opened.size(), 1u);

    // Cancelled: no printer.
    printer.answers = {std::nullopt};
    EXPECT_EQ(openProgramPrinter(*s), nullptr);
    EXPECT_EQ(printer.jobs.size(), 2u);

    // Another printer prints on itself.
    s->PrinterName = "Plotter";
    openProgramPrinter(*s);
    EXPECT_EQ(printer.jobs.back().printer, "Plotter");
    EXPECT_EQ(printer.jobs.back().pdfFile, "");
}

// The stored file belongs to the report the options window set it up for:
// only that report writes it unasked. Any other report on the PDF printer is
// asked for its file, offered its own file or, without one, the stored
// file's folder; a cancelled question prints nothing.
TEST_F(PdfSettings, OnlyTheReportWhoseFileIsStoredWritesItUnasked) {
    struct Case {
        const char* what;
        std::string reportFile;
        bool askForFile;
        std::optional<std::string> asked; // the suggestion, nullopt: not asked
        std::string written;
    };
    const std::vector<Case> cases = {
        {"the calculation printout of the project", "/jobs/FR-site.pdf", false, std::nullopt, "/jobs/FR-site.pdf"},
        {"a report without a file of its own", "", false, "/jobs/", "/jobs/answer.pdf"},
        {"the printout of another project", "/other/FR-mill.pdf", false, "/other/FR-mill.pdf", "/jobs/answer.pdf"},
        {"the printout asked to ask", "/jobs/FR-site.pdf", true, "/jobs/FR-site.pdf", "/jobs/answer.pdf"},
    };
    s->PrinterName = PdfPrinterName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPdfDriverSettings();
        SetPdfOutput("/jobs/FR-site.pdf", true, c.askForFile);
        printer.asked.clear();
        printer.answers = {std::string("/jobs/answer.pdf")};
        auto surface = openProgramPrinter(*s, c.reportFile);
        ASSERT_TRUE(surface);
        surface->endDoc();
        EXPECT_EQ(printer.asked.empty() ? std::nullopt : std::optional<std::string>(printer.asked[0]), c.asked);
        EXPECT_EQ(printer.jobs.back().pdfFile, c.written);
        EXPECT_EQ(printer.opened.back(), c.written);
        if (!c.asked) continue;
        printer.answers = {std::nullopt};
        EXPECT_EQ(openProgramPrinter(*s, c.reportFile), nullptr);
    }
}

} // namespace
} // namespace qor::test
