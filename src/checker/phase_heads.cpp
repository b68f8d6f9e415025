// Heads: the head fields of each pipe line with the code, area and K checks,
// and phase "duplicate heads" (two heads on one node).
#include "checker/phase_heads.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "checker/reference_data.h"
#include "core/format.h"
#include "core/head_code_record.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace qor {

namespace {
// True when the line has ended or its tokens are used up; either way no further head field can be
// read from it.
bool noTokenLeft(const LineTokens& t) { return t.ended() || t.exhausted(); }
} // namespace

HeadFieldsEnd readHeadFields(CheckRun& run, LineTokens& tokens, int line, int p, int startNode, int endNode,
                             double density, bool deviceLine, int& errorCode) {
    Session& s = run.s;
    NetworkTables& n = run.net;
    // Returns false when the run is already cancelled or the text reads as a number; otherwise
    // sets the line's error code, reports the field and returns true only if that report cancelled
    // the run, so a bad number is named and reading still goes on.
    auto noNumber = [&](const std::string& text, const char* field, double value, const KeptNumber& kept) {
        if (run.cancelled()) return false;
        const auto fault = numberFault(text, kept);
        if (!fault) return false;
        errorCode = CheckRun::NotANumberCode;
        run.reportField(*fault, line, p, field, text, value);
        return run.cancelled();
    };
    // A line with no eighth field has no head: the pipe keeps no head row.
    if (noTokenLeft(tokens)) return HeadFieldsEnd::Next;
    const std::string codeText = tokens.next();
    const KeptNumber code = keptFieldVal(codeText, FieldKind::Whole);
    int c = toInt16(code.value);
    // An output device's code is given by the line itself, so only a typed code is checked as a
    // number.
    if (!deviceLine && noNumber(codeText, "head code", c, code)) return HeadFieldsEnd::Stop;
    // Code 0 means no head, and nothing of the area field is read.
    if (c == 0) return HeadFieldsEnd::Next;

    const std::string pipe = "Pipe" + numText(startNode) + numText(endNode);
    // Example: with three head codes, a code of 5 is reported with the list of 1 to 3 and reading
    // goes on with code 1, so the head still gets a row.
    if (c < 1 || c > run.headCodeCount) {
        std::string codes;
        for (int k = 1; k <= run.headCodeCount; ++k) codes += " " + numText(k);
        run.summaryLine = pipe + " Head code =" + numText(c);
        run.problem = "[Error 10] Head code given as" + numText(c);
        run.reason = "But this number was not specified in the list of head codes =" + codes;
        run.correction = "This head code has been changed to 1";
        run.report();
        errorCode = 10;
        c = 1;
    }

    const std::string areaText = noTokenLeft(tokens) ? std::string() : tokens.next();
    const KeptNumber area = keptFieldVal(areaText, FieldKind::Single);
    const double areaRead = area.value;
    // The area is kept as its size, whatever its sign.
    double a = std::fabs(areaRead);
    if (noNumber(areaText, "head area", a, area)) return HeadFieldsEnd::Stop;
    // Below 0 the area is read as its size, which the composed line would
    // write in its place.
    if (areaRead < 0 && !area.beyond && isWholeNumber(areaText)) {
        errorCode = CheckRun::NotANumberCode;
        run.reportField(FieldFault::Negative, line, p, "head area", areaText, a < 0.1 ? 0 : a);
        if (run.cancelled()) return HeadFieldsEnd::Stop;
    }
    // A head row is taken only here, after code and area are read; once the rows reach
    // HeadRowsTop, each further head is written into the last row.
    run.headsRead = std::min(run.headsRead + 1, HeadRowsTop);
    const int h = run.headsRead;
    if (a < 0.1) a = 0;
    // The limit rises to each area reported, so a run of areas is named only where it grows: with
    // a limit of 31, areas 40, 35 and 45 give reports for 40 and 45.
    if (!run.hasTag("-AC") && a > run.largestHeadArea) {
        run.summaryLine = pipe + " Head area =" + fmtNum(a, 9, 3) + "sq.m";
        run.problem = "[Error 11] Area given as" + fmtNum(a, 9, 3) + " sq.m for head code" + numText(c);
        run.reason = "Maximum of 31 sq.m (You can switch this checking off in the Project Data).";
        run.correction = "The entered value will be used in the calculations";
        run.report();
        run.largestHeadArea = a;
    }
    if (run.cancelled()) return HeadFieldsEnd::Stop;

    const double k = n.HeadCodeStats(c, hcs::KFactor);
    const double largest = n.HeadCodeStats(c, hcs::LargestArea);
    int& highK = s.IntVars[iv::HighKHeadClass];
    // Set by the first head that fits and left alone after: the code's largest area here is the
    // one before this head is counted, and an area from 7.4 to 9.3 sets no class.
    if (highK <= 0 && k > 200 && largest > 3.0 && a < 7.4) highK = 1;
    if (highK <= 0 && k > 200 && largest > 3.0 && a > 9.3) highK = 2;

    // The row is cleared except for the AB pressure it already holds, which would otherwise be
    // lost.
    const double keptAbPressure = n.HeadFloats(h, hf::AbPressure);
    for (int col = 0; col < HeadFloatCols; ++col) n.HeadFloats(h, col) = 0;
    n.HeadFloats(h, hf::AbPressure) = keptAbPressure;
    n.HeadFloats(h, hf::HeadArea) = a;
    n.HeadFloats(h, hf::KFactor) = k;
    n.HeadFloats(h, hf::HeadMinPressure) = n.HeadCodeStats(c, hcs::MinPressure);
    n.HeadFloats(h, hf::HeadOrifice) = n.HeadCodeStats(c, hcs::Orifice);
    n.HeadFloats(h, hf::HeadDensity) = density;
    n.HeadFloats(h, hf::HeadPipe) = p;
    n.HeadFloats(h, hf::HeadCodeRow) = c;

    // Only this head's row takes 1.0; the code's statistics keep the K that was read.
    if (k < 0.01) {
        // What the code's record holds, when it is not a plain 0, so that the
        // designer sees the value that was taken for none.
        const std::string kText = headCodeFigures(refdata::headCodeRecord(s, c), c).kFactor.text;
        bool beyondK = false;
        // The message says "zero" when the record's text is empty or a whole number reading as 0
        // within range; any other text is quoted with the value it was read as.
        const bool plainZero =
            kText.empty() || (headCodeColumnNumber(kText, beyondK) == 0 && !beyondK && isWholeNumber(kText));
        run.summaryLine = pipe + " Head code k factor =" + numText(k);
        run.problem = "[Error 12] Head code" + numText(c) + " has a 'k' factor of " +
                      (plainZero ? std::string("zero") : "\"" + kText + "\", read as" + numText(k) + ",") + " so" +
                      " will require an infinite pressure!";
        run.reason = "Perhaps the wrong head code has been given or the 'k' factor is wrong";
        run.correction = "This has been changed to 1.0";
        run.report();
        n.HeadFloats(h, hf::KFactor) = 1.0;
    }
    if (run.cancelled()) return HeadFieldsEnd::Stop;
    // Records moved or renumbered by hand would give the heads another
    // code's values without a word: named at the first head of the code.
    if (const std::string& rec = refdata::headCodeRecord(s, c);
        n.HeadCodeStats(c, hcs::HeadCount) == 0 && !headCodeInPlace(rec, c)) {
        const std::string written = headCodeWrittenNumber(rec);
        const std::string shown = written.size() > 10 ? written.substr(0, 10) + "..." : written;
        // The report names the code rather than the line; the line's location is put back so that
        // later reports of this line keep it.
        const std::string lineLocation = run.location;
        run.location = "Head code" + numText(c);
        run.summaryLine = "Head code" + numText(c) + " is the record numbered " + shown;
        run.problem = "[Error 17] The head-code record in place" + numText(c) + " of the list is numbered \"" + shown +
                      "\": \"" + RTrim(headCodeCut(rec, HeadCodeRecordWidth)) + "\"";
        run.reason = "Heads take the record in their code's place in the list; the records may have been moved or "
                     "renumbered by hand";
        run.correction = "Its values are used for the heads of code" + numText(c);
        run.report();
        run.location = lineLocation;
        if (run.cancelled()) return HeadFieldsEnd::Stop;
    }
    // A head with no area carries no density.
    if (a < 0.1) n.HeadFloats(h, hf::HeadDensity) = 0;
    n.PipeInts(p, pi::HeadRow) = h;

    n.HeadCodeStats(c, hcs::HeadCount) += 1;
    // Per-code smallest and largest areas and the run's lowest and highest codes are widened from
    // whatever they held before this head.
    if (a < n.HeadCodeStats(c, hcs::SmallestArea)) n.HeadCodeStats(c, hcs::SmallestArea) = a;
    if (a > n.HeadCodeStats(c, hcs::LargestArea)) n.HeadCodeStats(c, hcs::LargestArea) = a;
    if (c < s.IntVars[iv::LowestHeadCodeUsed]) s.IntVars[iv::LowestHeadCodeUsed] = c;
    if (c > s.IntVars[iv::HighestHeadCodeUsed]) s.IntVars[iv::HighestHeadCodeUsed] = c;

    // The code's record is stamped in place after every check of this head has passed or been
    // reported.
    std::string& record = refdata::headCodeRecord(s, c);
    record = headCodeStamped(record, c, s.sd[sdv::ProjectFilePath]);
    return HeadFieldsEnd::Next;
}

void phaseDuplicateHeads(CheckRun& run) {
    Session& s = run.s;
    NetworkTables& n = run.net;
    run.phase = "duplicate heads";
    const int heads = run.headsRead;

    // Heads grouped by their node, in head order, so that each pair is met
    // once and in the order of a plain double loop.
    std::vector<int> node(std::size_t(heads) + 1, 0);
    std::vector<std::vector<int>> atNode(NodeNumberTop + 1);
    for (int a = 1; a <= heads; ++a) {
        const int pipe = int(roundHalfEven(n.HeadFloats(a, hf::HeadPipe)));
        node[std::size_t(a)] = n.PipeInts(pipe, pi::EndNode);
        const int nd = node[std::size_t(a)];
        // Heads whose end node lies outside the node table are left out of the groups and are
        // skipped in the pairing below.
        if (nd >= 0 && nd <= NodeNumberTop) atNode[std::size_t(nd)].push_back(a);
    }
    // The last head is never the first of a pair. Example: heads 2, 5 and 7 ending at node 40 give
    // the reports (2,5), (2,7) and (5,7), each once.
    for (int a = 1; a < heads; ++a) {
        const int nd = node[std::size_t(a)];
        if (nd < 0 || nd > NodeNumberTop) continue;
        for (int b : atNode[std::size_t(nd)]) {
            if (b <= a) continue;
            const int pa = int(roundHalfEven(n.HeadFloats(a, hf::HeadPipe)));
            const int pb = int(roundHalfEven(n.HeadFloats(b, hf::HeadPipe)));
            run.location = "Head at end node" + numText(nd);
            run.summaryLine = "Head node" + numText(nd) + " is duplicated";
            run.problem = "[Error 13] Head number" + numText(a) + " in pipe" + numText(n.PipeInts(pa, pi::StartNode)) +
                          numText(nd) + " = head code" + numText(roundHalfEven(n.HeadFloats(a, hf::HeadCodeRow))) +
                          s.NewLine + "is the same end node as head number" + numText(b) + " in pipe" +
                          numText(n.PipeInts(pb, pi::StartNode)) + numText(nd);
            run.reason = "this is not right";
            run.correction.clear();
            run.report();
        }
        // Cancellation is looked at after all the pairs of one head have been reported.
        if (run.cancelled()) return;
    }

    // The length totals are cleared only as far as both the counts read and the table's tops
    // allow.
    const int types = std::min(s.IntVars[iv::PipeTypeCount], PipeTypeRowsTop);
    const int sizes = std::min(s.IntVars[iv::PipeSizeCount], SizeIndexTop);
    for (int t = 1; t <= types; ++t)
        for (int k = 0; k <= sizes; ++k) n.LengthByTypeSize(t, k) = 0;
}

} // namespace qor
