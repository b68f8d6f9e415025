#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QStandardPaths>
#include <QStringList>
#include <QTime>
#include <ctime>
#include <functional>

#include "grids/summary_grids.h"
#include "platform/print_engine.h"
#include "platform/ui/qt_print_surface.h"
#include "reports/full_report.h"
#include "reports/summary_printout.h"
#include "reports_fixture.h"
#include "support/pdf_layout.h"
#include "support/user_locale.h"

namespace qor::test {
namespace {

using PrintoutDates = ReportsTest;

// Every printout written as a PDF prints today's date in the system's long
// form, every letter of it: the text goes to the printer whole, not through
// Windows-1252 (Russian, Arabic and Persian dates printed as "???????????,
// 14 ??????? 2026 ?."). Each day of one week, by the session's clock: the
// day's names differ. The page holds what it shows, the letters: a format
// character is never drawn, it is seen by the forms of the letters beside
// it (the Persian Tuesday's zero-width non-joiner between سه and شنبه).
TEST_F(PrintoutDates, EveryPdfPrintsTheLongDateWithEveryLetterInEveryLocale) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const std::pair<const char*, std::function<void()>> printouts[] = {
        {"summary",
         [&] {
             PrintSummary(*s, "Source flow rate: 400 L/min\r\n", "Calculations summary for ", "Mill Lane Warehouse",
                          "Area 2 racking", "");
         }},
        {"project data", [&] { printQorData(*s); }},
        {"full report", [&] { fullReport(*s); }},
        {"head grid", [&] { printSummaryGrid(*s, headSummaryGrid(*s), HeadGridPrint, "example.com"); }},
        {"pipe grid", [&] { printSummaryGrid(*s, pipeSummaryGrid(*s), PipeGridPrint, "example.com"); }},
    };
    writeFile(s->sd[sdv::ProjectFilePath], "Mill Lane Warehouse\r\nMill Lane, Leeds\r\nEND\r\n");
    std::time_t today = 0;
    s->hosts.clock = [&] { return today; };
    for (const char* locale : TableLocales) {
        SCOPED_TRACE(locale);
        ScopedUserLocale user(locale);
        const QString name = QString::fromLatin1(locale).section('.', 0, 0);
        for (int day = 13; day <= 19; ++day) {
            const QDate given(2026, 12, day); // Sunday to Saturday
            SCOPED_TRACE(given.toString(Qt::ISODate).toStdString());
            today = QDateTime(given, QTime(11, 30)).toSecsSinceEpoch();
            QString full = QLocale(name).toString(given, QLocale::LongFormat);
            full.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
            const QStringList date = full.split(' ');
            for (const auto& [what, print] : printouts) {
                SCOPED_TRACE(what);
                printer.shown.clear();
                print();
                ASSERT_EQ(printer.shown.size(), 1u);
                const std::string pdf = (tmp.path() / "jobs" / "dated.pdf").string();
                {
                    QtPrintSurface surface("", pdf);
                    renderDocument(printer.shown.back(), surface);
                    surface.endDoc();
                }
                const std::vector<PdfPage> pages = pdfWords(pdf);
                ASSERT_FALSE(pages.empty());
                const std::vector<PdfWord>& words = pages[0].words;
                QStringList all;
                for (const PdfWord& w : words) all << w.text;
                const std::string shown = all.join(' ').toStdString();
                EXPECT_FALSE(all.join(' ').contains('?')) << shown;
                if (QLocale(name).textDirection() == Qt::LeftToRight) {
                    // The date's words side by side on one line.
                    bool found = false;
                    for (std::size_t i = 0; i + std::size_t(date.size()) <= words.size() && !found; ++i) {
                        found = true;
                        for (qsizetype k = 0; k < date.size() && found; ++k)
                            found = words[i + std::size_t(k)].text == date[k] &&
                                    std::abs(words[i + std::size_t(k)].yMin - words[i].yMin) < 1;
                    }
                    EXPECT_TRUE(found) << date.join(' ').toStdString() << " not in: " << shown;
                } else {
                    // Right to left the page holds the letters in the order they
                    // are seen, in their joined forms: each letter of the date
                    // is there as often as the date holds it.
                    QString page = all.join(QString()).normalized(QString::NormalizationForm_KC);
                    for (const QChar c : date.join(QString()).normalized(QString::NormalizationForm_KC)) {
                        const qsizetype at = page.indexOf(c);
                        EXPECT_GE(at, 0) << "the letter " << QString(c).toStdString() << " of "
                                         << date.join(' ').toStdString() << " is not in: " << shown;
                        if (at >= 0) page.remove(at, 1);
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace qor::test
