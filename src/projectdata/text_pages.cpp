// Page fill, pages back to pipe lines, and the page size warnings.
#include "projectdata/text_pages.h"

#include "core/header_lines.h"
#include "core/session.h"
#include "platform/text.h"
#include "platform/uihost.h"
#include "projectfiles/project_file.h"
#include "projectfiles/project_reader.h"

namespace qor {

namespace {

// The end line, which Apply writes itself after the pipe lines. A line
// that only looks like it ("end", "End of main") is a line of the user's:
// it stays on the page, and the check names it.
bool isEndLine(const std::string& line) { return endsProjectLines(line); }

// length is the count shown to the user, and second picks the wording: two tabs and page N/P2 when
// true, three tabs and page N/P3 when false.
void warnA(const Session& s, int length, bool second) {
    std::string t = "You now have typed in " + std::to_string(length) + " characters - " +
                    "please click on 'Apply changes now' to save this data and draw " +
                    "out your scheme at the next convenient moment. When you return to ";
    t += second ? "this option, there will be 2 TABS shown so you can continue to enter "
                  "the rest of your nodes/pipes on the second page N/P2."
                : "this option, there will be 3 TABS shown so you can continue to enter "
                  "the rest of your nodes/pipes on the third page N/P3.";
    msgBox(s, t, MsgButtons::OK, MsgIcon::None, "You are getting near the limit of input data!");
}

void warnB(const Session& s, bool second) {
    std::string t = "Please click on 'Apply changes now' at the next convenient moment. When you "
                    "return to this option, you can continue to enter the rest of your data ";
    t += second ? "in the text box on the second tab N/P2." : "in the text box on the third tab N/P3.";
    msgBox(s, t, MsgButtons::OK, MsgIcon::None, "You are getting near the limit for this text box!");
}

} // namespace

// A page closes only after a line takes it past PageCloseLength, so a closed page keeps that line
// and may pass 60000. Lines totalling 130000 characters give pages of about 60000, 60000 and
// 10000, with complete ending at 2.
PageFill fillTextPages(const Session& s, bool atOpening) {
    PageFill r;
    std::string buffer;
    int complete = 0;
    // The lesser bound keeps i inside ProjectLines when LastProjectLine runs past its end.
    const int last = std::min(s.IntVars[iv::LastProjectLine], int(s.ProjectLines.size()) - 1);
    for (int i = hl::FirstPipeLine; i <= last; ++i) {
        const std::string& line = s.ProjectLines[std::size_t(i)];
        if (line.compare(0, 4, "Z!Z!") == 0) continue;
        if (atOpening && isEndLine(line)) continue;
        buffer += line;
        buffer += "\r\n";
        // The fourth page takes whatever is left, however long.
        if (int(buffer.size()) > PageCloseLength && complete < TextPageCount - 1) {
            r.pages[std::size_t(complete++)] = std::move(buffer);
            // A moved-from string has no set value, so it is cleared before taking the next line.
            buffer.clear();
        }
    }
    r.pages[std::size_t(complete)] = std::move(buffer);
    // With complete at 2, the tabs of pages 2 and 3 show.
    for (int k = 1; k <= complete; ++k) r.tabShown[std::size_t(k)] = true;
    r.tooBig = int(r.pages[TextPageCount - 1].size()) > PageCloseLength;
    return r;
}

std::vector<std::string> pageLines(const std::array<std::string, TextPageCount>& pages) {
    std::vector<std::string> out;
    for (const std::string& page : pages) {
        std::size_t pos = 0;
        while (pos < page.size()) {
            // A lone CR or LF ends a line too, and a CR followed by LF counts once, so "a\r\nb\rc"
            // gives a, b and c.
            const std::size_t br = page.find_first_of("\r\n", pos);
            if (br == std::string::npos) {
                const std::string rest = Trim(page.substr(pos));
                if (!rest.empty() && !isEndLine(rest)) out.push_back(rest);
                break;
            }
            const std::string line = page.substr(pos, br - pos);
            if (!isEndLine(line)) out.push_back(Trim(line));
            pos = br + 1;
            if (page[br] == '\r' && pos < page.size() && page[pos] == '\n') ++pos;
        }
    }
    return out;
}

int maxPipeLines() { return MaxProjectLines - hl::Last - 1; }

void pageSizeCheck(Session& s, PageTrigger trigger, const std::array<int, TextPageCount>& lengths) {
    auto& iv = s.IntVars;
    // Every call counts one edit, warning or not.
    ++iv[iv::ProjectDataEdits];
    if (trigger == PageTrigger::Page4) {
        // Page 4 has its own flag, so its warning leaves the other pages' flag unused.
        if (iv[iv::Page4LimitWarned] == 0 && lengths[3] > PageWarnLength) {
            msgBox(s, "Please click on 'Apply changes now' at the next convenient moment.", MsgButtons::OK,
                   MsgIcon::None, "You are getting near the limit for this program!");
            iv[iv::Page4LimitWarned] = 1;
        }
        return;
    }
    // Zero-based: Page1 tests lengths[0] against lengths[1], Page2 and Page3 test lengths[1]
    // against lengths[2], and TabStrip tests lengths[3] against lengths[1]; second is false only
    // for Page2 and Page3.
    int tested = 0, next = 1, reported = 0;
    bool second = true;
    switch (trigger) {
    case PageTrigger::Page1: break;
    case PageTrigger::Page2:
    case PageTrigger::Page3: tested = 1, next = 2, reported = 1, second = false; break;
    case PageTrigger::TabStrip: tested = 3, next = 1, reported = 0; break;
    default: break;
    }
    int& warned = iv[iv::PageLimitWarned];
    // A next page under 4 characters is all but empty, so warnA asks to apply for a new tab; over
    // 4 it holds data, and warnB points to it. One shared flag lets only one of them show: Page2
    // with {60100, 63500, 0, 0} gives warnA with 63500 and the N/P3 wording.
    if (warned == 0 && lengths[std::size_t(tested)] > PageWarnLength && lengths[std::size_t(next)] < 4) {
        warnA(s, lengths[std::size_t(reported)], second);
        warned = 1;
    }
    if (warned == 0 && lengths[std::size_t(tested)] > PageWarnLength && lengths[std::size_t(next)] > 4) {
        warnB(s, second);
        warned = 1;
    }
}

} // namespace qor
