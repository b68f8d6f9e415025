// A written PDF file read back word by word with pdftotext -bbox, and the
// checks every printout's pages must pass: each word inside the printable
// area, no two words over each other, a long value printed whole.
#pragma once
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace qor::test {

// One word of a PDF page as pdftotext -bbox gives it, in points from the
// paper's top-left corner.
struct PdfWord {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};
struct PdfPage {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
};

inline std::vector<PdfPage> pdfWords(const std::string& pdf) {
    QProcess p;
    p.start(QStandardPaths::findExecutable("pdftotext"), {"-bbox", QString::fromStdString(pdf), "-"});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(
        R"RE(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)RE");
    std::vector<PdfPage> pages;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        } else if (!pages.empty()) {
            QString t = m.captured(7);
            t.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'").replace("&amp;", "&");
            pages.back().words.push_back(
                {m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble(), m.captured(6).toDouble(), t});
        }
    }
    return pages;
}

// The printable area of the program's PDF printer: the paper less a quarter
// inch all round.
inline constexpr double PdfMarginPoints = 18.0;

// Every word of every page lies inside the printable area.
inline ::testing::AssertionResult insidePrintableArea(const std::vector<PdfPage>& pages) {
    const double m = PdfMarginPoints - 0.5;
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (const PdfWord& w : pages[i].words)
            if (w.xMin < m || w.yMin < m || w.xMax > pages[i].width - m || w.yMax > pages[i].height - m)
                return ::testing::AssertionFailure() << "page " << i + 1 << ": \"" << w.text.toStdString() << "\" at ("
                                                     << w.xMin << ", " << w.yMin << ")-(" << w.xMax << ", " << w.yMax
                                                     << ") of " << pages[i].width << " x " << pages[i].height;
    if (pages.empty()) return ::testing::AssertionFailure() << "no pages";
    return ::testing::AssertionSuccess();
}

// Words that touch by a hair are not overlap: the boxes pdftotext gives a
// word run from the font's ascent to its descent, a little higher than the
// glyphs, so lines set at 90 percent spacing (the full report's pipes table)
// and words that end where the next begins share up to three quarters of a
// point. Two words overlap when their boxes share more than that both
// across and down.
inline constexpr double WordOverlapTolerancePoints = 0.75;

// No two words of a page overlap (see the tolerance above).
inline ::testing::AssertionResult wordsApart(const std::vector<PdfPage>& pages) {
    const double t = WordOverlapTolerancePoints;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const auto& w = pages[i].words;
        for (std::size_t a = 0; a < w.size(); ++a)
            for (std::size_t b = a + 1; b < w.size(); ++b) {
                const double across = std::min(w[a].xMax, w[b].xMax) - std::max(w[a].xMin, w[b].xMin);
                const double down = std::min(w[a].yMax, w[b].yMax) - std::max(w[a].yMin, w[b].yMin);
                if (across > t && down > t)
                    return ::testing::AssertionFailure()
                           << "page " << i + 1 << ": \"" << w[a].text.toStdString() << "\" at (" << w[a].xMin << ", "
                           << w[a].yMin << ")-(" << w[a].xMax << ", " << w[a].yMax << ") and \""
                           << w[b].text.toStdString() << "\" at (" << w[b].xMin << ", " << w[b].yMin << ")-("
                           << w[b].xMax << ", " << w[b].yMax << ") overlap";
            }
    }
    return ::testing::AssertionSuccess();
}

// What every printout's pages must be: each word inside the printable area
// and no two words over each other.
inline ::testing::AssertionResult laidOutCleanly(const std::vector<PdfPage>& pages) {
    if (auto inside = insidePrintableArea(pages); !inside) return inside;
    return wordsApart(pages);
}

inline ::testing::AssertionResult laidOutCleanly(const std::string& pdf) { return laidOutCleanly(pdfWords(pdf)); }

// The lines of a page read down the page, each its words left to right
// with the blanks left aside.
inline std::vector<QString> pageLines(const PdfPage& page) {
    std::vector<PdfWord> words = page.words;
    std::stable_sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.yMin < b.yMin; });
    std::vector<std::vector<PdfWord>> lines;
    for (const PdfWord& w : words) {
        if (lines.empty() || w.yMin - lines.back().front().yMin > (w.yMax - w.yMin) / 2) lines.emplace_back();
        lines.back().push_back(w);
    }
    std::vector<QString> out;
    for (auto& line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
        QString text;
        for (const PdfWord& w : line) text += w.text;
        out.push_back(text);
    }
    return out;
}

// Whether a font of the system draws the character: one that none draws
// leaves a gap on the page, where a reading of it finds nothing (such as
// the letters of a temporary folder's name on a machine without their fonts).
inline bool drawable(char32_t c) {
    if (c < 0x80) return true;
    static std::map<char32_t, bool> known;
    if (const auto it = known.find(c); it != known.end()) return it->second;
    bool any = false;
    for (const QString& family : QFontDatabase::families())
        if ((any = QFontMetrics(QFont(family)).inFontUcs4(c))) break;
    return known[c] = any;
}

// Letters of a right-to-left script (Arabic, Hebrew): a reading of the page
// finds them as the shapes drawn, in the order drawn, so neither a value nor
// a page is read for them.
inline bool rightToLeft(char32_t c) {
    const QChar::Direction d = QChar::direction(c);
    return d == QChar::DirR || d == QChar::DirAL;
}

// A value as a reading of the page finds it: without its blanks and the
// letters no font of the system draws.
inline QString printedLetters(const std::string& value) {
    QString out;
    for (const char32_t c : QString::fromStdString(value).toUcs4())
        if (c != U' ' && drawable(c)) out += QString::fromUcs4(&c, 1);
    return out;
}

// Words or a value as a value is looked for among the page's words: without
// the letters of right-to-left scripts.
inline QString readableLine(const QString& line) {
    QString out;
    for (const char32_t c : line.toUcs4())
        if (!rightToLeft(c)) out += QString::fromUcs4(&c, 1);
    return out;
}

// How often a value is printed whole on a page: its characters, blanks left
// aside, in order among the page's words read line by line down the page and
// left to right (a value broken over lines, even inside a word, still counts).
inline int wholeCount(const PdfPage& page, const std::string& value) {
    QString all;
    for (const QString& line : pageLines(page)) all += readableLine(line);
    const QString want = readableLine(printedLetters(value));
    return want.isEmpty() ? 0 : int(all.count(want));
}

// Also a value that a page break parts: its start ends a line of one page
// and its rest begins a line of the next, what lies between (the foot of
// the one page, the head of the next) left aside.
inline int wholeCount(const std::vector<PdfPage>& pages, const std::string& value) {
    int n = 0;
    for (const PdfPage& p : pages) n += wholeCount(p, value);
    const QString want = readableLine(printedLetters(value));
    for (std::size_t i = 0; i + 1 < pages.size() && want.size() > 1; ++i) {
        std::vector<QString> before = pageLines(pages[i]), after = pageLines(pages[i + 1]);
        for (auto* lines : {&before, &after})
            for (QString& line : *lines) line = readableLine(line);
        QString head;
        bool found = false;
        for (std::size_t a = 0; a < before.size() && !found; ++a) {
            head += before[a];
            for (qsizetype k = 1; k < want.size() && !found; ++k) {
                if (!head.endsWith(want.left(k))) continue;
                const QString rest = want.mid(k);
                QString tail;
                for (std::size_t b = after.size(); b-- > 0 && !found;) {
                    tail = after[b] + tail;
                    found = tail.startsWith(rest);
                }
            }
        }
        if (found) ++n;
    }
    return n;
}

} // namespace qor::test
