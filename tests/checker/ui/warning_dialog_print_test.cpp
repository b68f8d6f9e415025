// The wrapped text printout behind the warning dialog's Print button.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <filesystem>

#include "checker/ui/print_wrapped_text.h"
#include "core/session.h"
#include "core/startup_defaults.h"
#include "platform/text_encoding.h"
#include "platform/print_surface.h"
#include "platform/ui/qt_print_surface.h"
#include "support/scripted_uihost.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

// Checks PrintWrappedText, which prints the text held in a session register after a four-line
// heading and ends with an empty line. The heading is the company name, a single blank, the
// register's timestamp line and an empty line. The body is wrapped or numbered by form. The
// fixture fills those registers and records the pages on a RecordingPrintSurface. Its print helper
// writes the lines into the body register, runs the printout, and checks and strips the heading.
// The tests pin the page length, the cut points, the forms, which text counts as a line, what a
// printer failure leaves, and a real PDF printout.
class WrappedTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.NewLine = "\r\n";
        s.sd[sdv::UserCompanyName] = "Acme Sprinklers Ltd";
        s.sd[sdv::PrintTextBuffer] = "Error message printout at 10:42 on 12/12/2026";
    }
    // Prints the lines (each ended by a line break) and returns the body:
    // every printed line after the four heading lines, page by page.
    std::vector<std::vector<std::string>> print(const std::vector<std::string>& lines, int form) {
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        s.sd[sdv::PrintBodyText] = text;
        PrintWrappedText(s, printer, sdv::PrintBodyText, form);
        // A copy, so stripping the heading leaves the printer's own record whole.
        auto pages = printer.pages;
        // With no page printed there is no heading to check or strip.
        if (!pages.empty()) {
            EXPECT_GE(pages[0].size(), 4u);
            EXPECT_EQ(pages[0][0], "Acme Sprinklers Ltd");
            EXPECT_EQ(pages[0][1], " ");
            EXPECT_EQ(pages[0][2], "Error message printout at 10:42 on 12/12/2026");
            EXPECT_EQ(pages[0][3], "");
            // Removes the heading so that index 0 is the first body line.
            pages[0].erase(pages[0].begin(), pages[0].begin() + 4);
        }
        return pages;
    }

    WitnessedSession s;
    RecordingPrintSurface printer;
    // Declared after s, since members are built in declaration order and this one is handed s.
    ScopedScriptedUi ui{s};
};

// Company details saved as UTF-8 in QOR_install.ini (what a Linux editor
// writes) print as the same letters as the Windows-1252 file of before,
// never as the bytes of their UTF-8 form ("\xC3\x85ngstr\xC3\xB6m").
TEST_F(WrappedTextTest, TheCompanyNamePrintsAlikeFromAUtf8OrAWindowsInstallFile) {
    // The name as Windows-1252 bytes; the loop saves it once converted to UTF-8 and once as it is.
    const std::string name = "\xC5ngstr\xF6m Brandschutz GmbH & Co. KG \x96 S\xFC" "d-West";
    TempDir prog;
    for (const std::string& saved : {cp1252ToUtf8(name), name}) {
        SCOPED_TRACE(saved);
        writeFile(prog / "QOR_install.ini", "[Company]\r\nName=" + saved + "\r\n");
        WitnessedSession r;
        ScopedScriptedUi shown{r};
        r.ProgramFolder = prog.str();
        // Reads the install file found in ProgramFolder into the session's registers, among them
        // the company name that heads the printout.
        StartUpfrm(r);
        r.sd[sdv::PrintBodyText] = "line 1\r\n";
        RecordingPrintSurface page;
        PrintWrappedText(r, page, sdv::PrintBodyText, -1);
        ASSERT_FALSE(page.pages.empty());
        ASSERT_FALSE(page.pages[0].empty());
        // Both saved forms must print as the same Windows-1252 bytes.
        EXPECT_EQ(page.pages[0][0], name);
        // Nothing may be reported to the user on the way, neither at startup nor while printing.
        EXPECT_TRUE(shown.host.messages.empty());
    }
}

TEST_F(WrappedTextTest, SixtyFourLinesAPage) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 70; ++i) lines.push_back("line " + std::to_string(i));
    const auto pages = print(lines, -1);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].size(), 64u);
    EXPECT_EQ(pages[0].front(), "line 1");
    EXPECT_EQ(pages[0].back(), "line 64");
    ASSERT_EQ(pages[1].size(), 7u); // lines 65 to 70 and the closing empty line
    EXPECT_EQ(pages[1][0], "line 65");
    EXPECT_EQ(pages[1][5], "line 70");
    EXPECT_EQ(pages[1][6], "");
    // A printout that gets through empties the register.
    EXPECT_TRUE(s.sd[sdv::PrintBodyText].empty());
    EXPECT_EQ(printer.endDocCount, 0); // the caller ends the document
}

TEST_F(WrappedTextTest, LongLinesAreCutAtABlank) {
    struct Case {
        const char* what;
        std::string line;
        std::vector<size_t> pieces; // lengths of the printed pieces
    };
    // 39 'a', a blank at position 40, then 39 'b': 79 characters, one more than the 78 that print
    // uncut.
    std::string blankAt40 = std::string(39, 'a') + " " + std::string(39, 'b');
    std::string everyTenth;
    // A blank at every tenth position and a letter everywhere else.
    for (int i = 1; i <= 500; ++i) everyTenth += (i % 10 == 0) ? ' ' : char('a' + i % 26);
    // The last case has no blank within its first 77 characters, so it is cut hard after 77; the
    // rest, three 'y' and " tail", makes 8.
    const Case cases[] = {
        {"78 characters", std::string(78, 'x'), {78}},
        {"79 characters, blank at 40", blankAt40, {40, 39}},
        {"500 characters, blank every tenth", everyTenth, {70, 70, 70, 70, 70, 150}},
        {"no blank in the first 77", std::string(80, 'y') + " tail", {77, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        printer.pages.clear();
        const auto pages = print({c.line}, -1);
        ASSERT_EQ(pages.size(), 1u);
        // One more line than pieces: the closing empty line.
        ASSERT_EQ(pages[0].size(), c.pieces.size() + 1);
        std::string joined;
        for (size_t k = 0; k < c.pieces.size(); ++k) {
            EXPECT_EQ(pages[0][k].size(), c.pieces[k]) << k;
            joined += pages[0][k];
        }
        EXPECT_EQ(joined, c.line); // nothing lost, nothing added
    }
    // The cut ends with the blank it was made at.
    printer.pages.clear();
    // Piece one is the 39 'a' plus the blank, 40 characters; the 39 'b' follow on their own.
    EXPECT_EQ(print({blankAt40}, -1)[0][0], std::string(39, 'a') + " ");
}

TEST_F(WrappedTextTest, NumberedAndIndentedForms) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 66; ++i) lines.push_back("L" + std::to_string(i));
    // Form 1 right-aligns each line's number in eight places, then adds ">" and three blanks. The
    // 66 lines fill 64 on page one and 2 on page two.
    auto pages = print(lines, 1);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0][0], "       1>   L1");
    EXPECT_EQ(pages[0][63], "      64>   L64");
    EXPECT_EQ(pages[1][0], "       1>   L65"); // numbering restarts on each page
    EXPECT_EQ(pages[1][1], "       2>   L66");

    printer.pages.clear();
    // Form 0 puts ten blanks before each line and does not wrap, even at 100 characters.
    pages = print({"abc", std::string(100, 'z')}, 0);
    EXPECT_EQ(pages[0][0], "          abc");
    EXPECT_EQ(pages[0][1], std::string(10, ' ') + std::string(100, 'z')); // not wrapped
}

TEST_F(WrappedTextTest, OnlyLinesEndedByALineBreakArePrinted) {
    // Three lines ended by a break, the second one empty, and a tail without a break.
    s.sd[sdv::PrintBodyText] = "first\r\n\r\nthird\r\nno line break";
    PrintWrappedText(s, printer, sdv::PrintBodyText, -1);
    ASSERT_EQ(printer.pages.size(), 1u);
    // The tail is dropped; the empty second line prints as an empty line.
    EXPECT_EQ(printer.pages[0],
              (std::vector<std::string>{"Acme Sprinklers Ltd", " ", "Error message printout at 10:42 on 12/12/2026", "",
                                        "first", "", "third", ""}));

    printer.pages.clear();
    s.sd[sdv::PrintBodyText].clear();
    PrintWrappedText(s, printer, sdv::PrintBodyText, -1);
    // Four heading lines and the closing empty line, with no body.
    EXPECT_EQ(printer.pages[0].size(), 5u); // heading and the closing empty line
    EXPECT_TRUE(s.sd[sdv::PrintBodyText].empty());
}

TEST_F(WrappedTextTest, APrinterFailureLeavesTheTextInItsRegister) {
    // Throws on the sixth line printed: the four heading lines and "a" go through, and "b" fails.
    struct Failing final : PrintSurface {
        int lines = 0;
        void setFont(const std::string&, double, bool) override {}
        double currentX() const override { return 0; }
        double currentY() const override { return 0; }
        void setCurrentX(double) override {}
        void setCurrentY(double) override {}
        void printLine(const std::string&) override {
            if (++lines == 6) throw std::runtime_error("Printer error");
        }
        void newPage() override {}
        void endDoc() override {}
        double pageWidth() const override { return 19; }
        double pageHeight() const override { return 27; }
    } failing;
    s.sd[sdv::PrintBodyText] = "a\r\nb\r\nc\r\n";
    EXPECT_THROW(PrintWrappedText(s, failing, sdv::PrintBodyText, -1), std::runtime_error);
    // The register is emptied only once the whole printout has got through, so the text is still
    // there to print again.
    EXPECT_EQ(s.sd[sdv::PrintBodyText], "a\r\nb\r\nc\r\n");
}

// The same text on the Qt printer surface, as a PDF file, read back with pdftotext.
TEST_F(WrappedTextTest, APdfPrintoutHoldsTheSameLines) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // Skipped where the tool that turns the PDF back into text is missing.
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    std::vector<std::string> lines;
    for (int i = 1; i <= 70; ++i) lines.push_back("Line " + std::to_string(i) + " of the warning text");
    // Longer than 78 characters, so this line is wrapped.
    lines.push_back("Problem  : [Error 27] Actual internal diameter (or bore) = 34.9 mm and a long tail to wrap it");
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";

    s.sd[sdv::PrintBodyText] = text;
    // A printout on the recording surface gives the lines that the PDF must hold.
    print(lines, -1);
    const std::vector<std::string> recorded = printer.allLines();

    TempDir dir;
    const std::string pdf = (dir / "warning.pdf").string();
    {
        QtPrintSurface surface(pdf);
        surface.setFont("Courier New", 10);
        // Filled again, since the first printout emptied the register.
        s.sd[sdv::PrintBodyText] = text;
        PrintWrappedText(s, surface, sdv::PrintBodyText, -1);
        // PrintWrappedText leaves ending the document to its caller.
        surface.endDoc();
    }
    ASSERT_TRUE(std::filesystem::exists(pdf));
    QProcess p;
    p.start(pdftotext, {"-layout", QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<std::string> fromPdf;
    // pdftotext marks each new page with a form feed, so the page count is one plus the form
    // feeds.
    int pages = 1;
    for (QString l : out.split('\n')) {
        pages += int(l.count('\f'));
        l.remove('\f');
        l = l.simplified(); // pdftotext does not keep runs of blanks exactly
        if (!l.isEmpty()) fromPdf.push_back(l.toStdString());
    }
    std::vector<std::string> expected;
    for (const auto& l : recorded) {
        // The expected lines are squeezed the same way and empty ones are dropped, so that both
        // sides compare alike.
        const QString t = QString::fromStdString(l).simplified();
        if (!t.isEmpty()) expected.push_back(t.toStdString());
    }
    EXPECT_EQ(fromPdf.size(), expected.size());
    for (size_t i = 0; i < std::min(fromPdf.size(), expected.size()); ++i) EXPECT_EQ(fromPdf[i], expected[i]) << i;
    // The 71 body lines exceed the 64 that a page holds.
    EXPECT_GE(pages, 2);
}

} // namespace
} // namespace qor::test
