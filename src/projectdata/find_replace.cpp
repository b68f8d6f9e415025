// Find and replace on a text page.
#include "projectdata/find_replace.h"

#include "core/session.h"
#include "platform/numbers.h"
#include "platform/text_encoding.h"
#include "platform/uihost.h"

namespace qor {

namespace {

// Position from 1 of search in text at or after position from (from 1); 0 when none.
int instr(const std::string& text, const std::string& search, int from) {
    if (from < 1) from = 1;
    // A start past the end plus one finds nothing: for "abc", from 5 gives 4 > 3 and so 0, while
    // from 4 still searches from the end.
    if (std::size_t(from - 1) > text.size()) return 0;
    const auto p = text.find(search, std::size_t(from - 1));
    return p == std::string::npos ? 0 : int(p) + 1;
}

} // namespace

std::optional<PageSelection> pageFind(Session& s, const std::string& page) {
    const std::string& search = s.sd[sdv::SearchText];
    if (search.empty()) return std::nullopt;
    // Searching from position 1 finds the first occurrence on the page, whatever was found before.
    const int p = instr(page, search, 1);
    PageSelection sel;
    if (p == 0) {
        msgBox(s, "Find string was not in your data", MsgButtons::OK, MsgIcon::Information, utf8FromText(search) + " not found");
    } else {
        // The result counts from 1 and the selection from 0: for "xab" and search "ab", p is 2 and
        // the selection is {1, 2}.
        sel = {p - 1, int(search.size())};
    }
    s.FloatVars[fv::FindPosition] = p;
    // When nothing is found, the default {0, 0} is still returned rather than nothing, so the
    // caret goes to the top and FindPosition becomes 0.
    return sel;
}

std::optional<PageSelection> pageFindNext(Session& s, const std::string& page) {
    const std::string& search = s.sd[sdv::SearchText];
    const int last = int(s.FloatVars[fv::FindPosition]);
    if (search.empty() || last <= 0) return std::nullopt;
    // Starting one past the last find skips that occurrence but still finds an overlapping one: in
    // "aaa" with search "aa" and last 1, the next is found at 2.
    const int p = instr(page, search, last + 1);
    PageSelection sel;
    if (p == 0) {
        msgBox(s, "Find string was not in the rest of your data", MsgButtons::OK, MsgIcon::Information,
               utf8FromText(search) + " not found");
        // The last occurrence is selected again, and FindPosition is set to 0 below, so a further
        // F3 returns nothing until F2 runs.
        sel = {last - 1, int(search.size())};
    } else {
        sel = {p - 1, int(search.size())};
    }
    s.FloatVars[fv::FindPosition] = p;
    return sel;
}

PageReplacement replaceInText(const std::string& page, const std::string& search, const std::string& replace,
                              int from, int to) {
    PageReplacement r;
    if (search.empty()) {
        r.text = page;
        return r;
    }
    from = std::max(from, 0);
    to = std::min(to, int(page.size()));
    std::size_t done = 0;
    std::size_t pos = std::size_t(from);
    while (pos < std::size_t(std::max(to, 0))) {
        const auto p = page.find(search, pos);
        // An occurrence only has to begin before to, so it may run past the end of the selection.
        if (p == std::string::npos || p >= std::size_t(to)) break;
        r.text.append(page, done, p - done);
        r.text += replace;
        // Scanning resumes after the matched text, never inside replace: "aXa" with "a" replaced
        // by "aa" gives "aaXaa" and a count of 2.
        done = pos = p + search.size();
        ++r.count;
    }
    // With no match, done is still 0 and the whole page is copied unchanged.
    r.text.append(page, done, std::string::npos);
    return r;
}

std::optional<std::string> pageReplace(Session& s, const std::string& page, int selectionStart,
                                       int selectionLength) {
    const std::string& search = s.sd[sdv::SearchText];
    const std::string& replace = s.sd[sdv::ReplaceText];
    if (search.empty() || replace.empty()) return std::nullopt;
    s.FloatVars[fv::FindPosition] = 0;
    int from = 0, to = int(page.size());
    // An empty selection replaces across the whole page.
    if (selectionLength >= 1) {
        from = selectionStart;
        to = selectionStart + selectionLength;
    }
    PageReplacement r = replaceInText(page, search, replace, from, to);
    msgBox(s, numText((long long)r.count) + " changes made", MsgButtons::OK, MsgIcon::Information,
           utf8FromText("'" + search + "' replaced by '" + replace + "'"));
    // The count is reported even when it is 0, and then no new text is returned.
    if (r.count == 0) return std::nullopt;
    return std::move(r.text);
}

} // namespace qor
