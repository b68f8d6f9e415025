// countHeads: compacts the head-code table to the codes in use.
#include "projectfiles/head_code_compaction.h"

#include <variant>
#include <vector>

#include "core/app_services.h"
#include "core/error_log.h"
#include "core/head_code_record.h"
#include "platform/errors.h"
#include "core/session.h"
#include "core/value_bag.h"
#include "platform/numbers.h"
#include "projectfiles/project_file.h"

namespace qor {

namespace {
// Shows the error report for this step, then writes the same error to the error log; the caller
// decides whether to go on.
void reportFailure(Session& s, const std::exception& e, int step) {
    showErrorReport(s, e, "Open_Save", "countHeads", step);
    WriteErrorLog(s, errorDescription(e), "countHeads", errorNumber(e), nullptr);
}
} // namespace

std::string compactedHeadCodeRecord(int i, const std::string& old) { return headCodeRenumbered(i, old); }

void countHeads(Session& s, const PipeLineComposer& compose) {
    auto& heads = s.net.HeadFloats;
    int headCount = s.IntVars[iv::HeadCount];
    // The stored count is capped at the table's rows, so no head loop reads past the table.
    if (headCount > heads.rowsTop()) headCount = heads.rowsTop();

    // Step 1: the codes in use.
    CBag bag;
    // A failure here is reported as step 1, and the later steps still run with whatever codes the
    // bag already holds.
    try {
        for (int h = 1; h <= headCount; ++h)
            if (heads(h, hf::HeadCodeRow) > 0) bag.AddItem(BagValue(heads(h, hf::HeadCodeRow)));
    } catch (const std::exception& e) {
        reportFailure(s, e, 1);
    }

    // Step 2.
    bag.sort();
    const long n = bag.count();
    // When no head uses a code, the function returns before anything has changed.
    if (n <= 0) return;
    std::vector<int> codes(std::size_t(n) + 1, 0);
    try {
        if (n > MaxHeadCodeRecords)
            throw QorError(err::SubscriptOutOfRange, "QOR", "Subscript out of range");
        // The heads would be renumbered without their stored lines following.
        if (!compose)
            throw QorError(5, "QOR.countHeads", "The pipe-line composer is not available");
        // Example: sorted codes 3, 7, 12 give codes[1]=3, codes[2]=7, codes[3]=12; slot 0 stays
        // unused.
        for (long i = 1; i <= n; ++i) codes[std::size_t(i)] = int(roundHalfEven(std::get<double>(bag.Item(i))));
    } catch (const std::exception& e) {
        reportFailure(s, e, 2);
        return;
    }

    // Step 3: renumber the references; codes ascend, so c >= i.
    for (int i = 1; i <= n; ++i) {
        try {
            const int c = codes[std::size_t(i)];
            // A code already equal to its new number needs no pass. Since each later code c is at
            // least its own index, it is above i, so a head set to i is never renumbered again.
            if (c == i) continue;
            for (int h = 1; h <= headCount; ++h)
                if (heads(h, hf::HeadCodeRow) == c) heads(h, hf::HeadCodeRow) = i;
        } catch (const std::exception& e) {
            reportFailure(s, e, 3);
        }
    }

    // Step 4: the new records.
    std::vector<std::string> work(std::size_t(n) + 1);
    for (int i = 1; i <= n; ++i) {
        const int c = codes[std::size_t(i)];
        // A code outside 1..MaxHeadCodeRecords gives an empty old record.
        const std::string old = c >= 1 && c <= MaxHeadCodeRecords ? s.HeadCodeTable[c] : std::string();
        work[std::size_t(i)] = compactedHeadCodeRecord(i, old);
    }

    // Step 5: every pipe's line with the new numbers, into ProjectLines.
    const std::string composeOnly = s.sd[sdv::ComposeOnlyTag];
    // The tag is empty while the lines are composed and is put back afterwards. A pipe that fails
    // is reported and the rest still run.
    s.sd[sdv::ComposeOnlyTag].clear();
    for (int p = 1; p <= s.IntVars[iv::PipeCount]; ++p) {
        try {
            compose(s, p);
        } catch (const std::exception& e) {
            reportFailure(s, e, 5);
        }
    }
    s.sd[sdv::ComposeOnlyTag] = composeOnly;

    // Step 6.
    for (auto& r : s.HeadCodeTable) r.clear();
    // Slot 0 gets work[0], which is empty.
    for (int i = 0; i <= n; ++i) s.HeadCodeTable[i] = work[std::size_t(i)];
    s.IntVars[iv::HeadCodeCount] = int(n);

    // Step 7.
    app(s).setViewMode();
    app(s).drawView();
}

} // namespace qor
