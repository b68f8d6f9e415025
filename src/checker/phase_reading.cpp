// Phase "reading in pipes": every pipe line becomes a row of the pipe tables,
// with its node, length, direction, type and size checks, the geometry of
// its end node, its keyword fields and its head; then phase "xyz" shifts the
// network to positive coordinates and places the heads in plan.
#include <cmath>
#include <unordered_map>
#include <vector>

#include "checker/node_limits.h"
#include "checker/phase_heads.h"
#include "checker/phases.h"
#include "checker/pipe_line.h"
#include "checker/pipe_line_door.h"
#include "checker/pipe_run.h"
#include "checker/reference_data.h"
#include "core/format.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/uihost.h"

namespace qor {

namespace {

// Per-run lookups that keep the line loop linear: the first row of each
// start/end pair (repeated pipes) and the latest row ending at each node.
struct ReadIndex {
    std::unordered_map<long long, int> firstOfPair;
    std::vector<int> latestEnding = std::vector<int>(NodeNumberTop + 1, 0);
    static long long key(int a, int b) { return (long long)a * 100000 + b; }
};

enum class LineEnd { Next, Stop };

// The line's error code (the pipe's mark) for a valve type the file lacks.
constexpr int ValveNotHeldCode = 18;

class LineReader {
public:
    LineReader(CheckRun& run, ReadIndex& index, int lineIndex)
        : run_(run), s_(run.s), n_(run.net), index_(index), i_(lineIndex),
          line_(s_.ProjectLines[std::size_t(lineIndex)]), tokens_(line_) {}

    LineEnd read();

private:
    bool stop() const { return run_.cancelled(); }
    // A numeric field: its value as the line gives it, and a text that is
    // no number, or a number beyond what the field keeps, named. An absent
    // field (the line ended) and a keyword where the line's keyword fields
    // begin are not.
    bool noteNumber(const std::string& text, const char* field, double value, const KeptNumber& kept) {
        if (stop()) return false;
        const auto fault = numberFault(text, kept);
        if (!fault) return false;
        noteField(*fault, text, field, value);
        return true;
    }
    // A field the line gives in a form the composed line would not keep: its
    // text stays as typed, marked, in a full check.
    void noteField(FieldFault fault, const std::string& text, const char* field, double value) {
        errorCode_ = CheckRun::NotANumberCode;
        run_.reportField(fault, i_, p_, field, text, value);
        noNumberCancelled_ = stop();
    }
    double numberField(const char* field, FieldKind kind) {
        const std::string t = tokens_.next();
        const KeptNumber k = keptFieldVal(t, kind);
        fieldNamed_ = noteNumber(t, field, k.value, k);
        fieldText_ = t;
        return k.value;
    }
    int intField(const char* field) { return toInt16(numberField(field, FieldKind::Whole)); }
    // A node number written otherwise than in digits ("15.0", "+5") is named:
    // read rounded, it would join the pipe where the text does not say, and
    // such a line is no pipe line to the project file's reader either.
    int nodeField(const char* field) {
        const int node = intField(field);
        if (!fieldNamed_ && !stop() && plainNumberText(fieldText_) && !nodeNumberText(fieldText_)) {
            noteField(FieldFault::NotANode, fieldText_, field, node);
            fieldNamed_ = true;
        }
        return node;
    }
    double realField(const char* field) { return numberField(field, FieldKind::Single); }
    void directionNumbers(const std::string& token);
    void locationL1(int start) { run_.location = "Pipe" + numText(p_) + " start node" + numText(start); }
    void locationL2() { run_.location = "Pipe" + numText(p_) + " = start node " + numText(start_) + " end node " + numText(end_); }
    void reportError(int code, std::string summary, std::string problem, std::string reason,
                     std::string correction) {
        errorCode_ = code;
        run_.summaryLine = std::move(summary);
        run_.problem = std::move(problem);
        run_.reason = std::move(reason);
        run_.correction = std::move(correction);
        run_.report();
    }
    std::string nodeChanged(int node) const {
        return "Node number has been changed to" + numText(node) + " but this may cause" +
               " further errors if it has been used in a subsequent pipe" + CheckRun::redSuffix();
    }
    void sizeChecks();
    void slopeRules();
    void loopGeometry();
    void connectionWarning();
    void writeRow();
    void keywordFields();

    CheckRun& run_;
    Session& s_;
    NetworkTables& n_;
    ReadIndex& index_;
    int i_;
    std::string line_;
    LineTokens tokens_;

    int p_ = 0;
    int errorCode_ = 0;
    int start_ = 0, end_ = 0, size_ = 0, sizeIndex_ = 0, type_ = 0, valve_ = 0;
    int upstream_ = 0, partner_ = 0;
    double L_ = 0, Le_ = 0, rise_ = 0, dir_ = 0, slope_ = 0;
    double dirRead_ = 0, slopeRead_ = 0;
    double density_ = 0;  // design density of the line's head
    bool device_ = false; // the line has an "AB" output device
    bool noNumberCancelled_ = false; // Cancel in the warning of a field that holds no number
    bool fieldNamed_ = false;        // the last field read was named as no number
    std::string fieldText_;          // and its text
    // Loop-closing geometry.
    bool fits_ = true;
    double h_ = 0;
    double A_[3] = {0, 0, 0}, B_[3] = {0, 0, 0};
};

LineEnd LineReader::read() {
    const int prevCount = run_.pipeIndex;
    p_ = std::min(prevCount + 1, PipeRowsTop);
    run_.pipeIndex = p_;

    // 1-3: start node.
    start_ = nodeField("start node");
    if (stop()) return LineEnd::Stop;
    if (p_ > 1 && start_ == s_.IntVars[iv::SourceNode]) {
        const int old = start_;
        start_ = n_.PipeInts(1, pi::EndNode);
        locationL1(old);
        reportError(1, "Start node" + numText(old) + " for pipe" + numText(p_) + " is wrong",
                    "[Error 1] Start node is the same as the first pipe",
                    "But they must be different to get the right flows and pressures in the system",
                    "It has been changed to" + numText(start_) + " (the end node of the first" +
                        " pipe) to allow you to continue" + CheckRun::redSuffix());
    }
    if (stop()) return LineEnd::Stop;
    if (start_ < LowestStartNode || start_ > HighestStartNode) {
        const int old = start_;
        start_ = start_ < LowestStartNode ? LowestStartNode : HighestStartNode;
        locationL1(old);
        reportError(2, "Start node" + numText(old) + " for pipe" + numText(p_) + " is wrong",
                    "[Error 2] Start node is incorrect", "It must be in the range of 1 to 9900",
                    nodeChanged(start_));
    }
    if (stop()) return LineEnd::Stop;

    // 4-6: end node.
    end_ = nodeField("end node");
    if (stop()) return LineEnd::Stop;
    locationL2();
    if (end_ < LowestEndNode || end_ > HighestEndNode) {
        const int old = end_;
        end_ = end_ < LowestEndNode ? LowestEndNode : HighestEndNode;
        reportError(3, "End node for pipe" + numText(start_) + numText(old) + " is wrong",
                    "[Error 3] End node is incorrect", "It must be in the range of 2 to 9901", nodeChanged(end_));
    }
    if (start_ == end_) {
        // Replacement numbers stay inside the node table.
        run_.replacementNode = std::min(run_.replacementNode + 1, NodeNumberTop);
        end_ = run_.replacementNode;
        reportError(4, "Pipe" + numText(p_) + " had same start/end nodes",
                    "[Error 4] The start and end node numbers of this pipe are the same",
                    "They must be different of course as otherwise this pipe doesn't go anywhere!",
                    "The end node has been changed to" + numText(end_) + " but this may cause" +
                        " further errors if it has been used in a subsequent pipe" + CheckRun::redSuffix());
    }
    if (stop()) return LineEnd::Stop;

    // 7-9: connection to the pipes before.
    if (p_ != 1 && n_.NodeUse(start_, nu::Ends) == 0) {
        const int old = start_;
        start_ = n_.PipeInts(p_ - 1, pi::EndNode);
        reportError(12, "Pipe" + numText(old) + numText(end_) + " start not a previous end",
                    "[Error 5] The start node of" + numText(old) + " has not been given previously as an end node",
                    std::string("This is an isolated pipe that does not connect into the rest. Perhaps position ") +
                        " or some previous start / end node numbers are wrong",
                    "It has been changed to the end node of the previous pipe of" + numText(start_) +
                        CheckRun::redSuffix());
    }
    if (stop()) return LineEnd::Stop;
    if (p_ == 1) s_.IntVars[iv::SourceNode] = start_;
    locationL2();

    // 10: a repeated pipe is dropped.
    if (p_ > 1) {
        auto it = index_.firstOfPair.find(ReadIndex::key(start_, end_));
        if (it != index_.firstOfPair.end() && it->second <= p_) {
            errorCode_ = 0;
            run_.summaryLine = "Pipe" + numText(start_) + numText(end_) + " is duplicated";
            run_.problem = "[Error 16] Pipe" + numText(start_) + numText(end_) + " at line" + numText(i_) + " is a repeat" +
                           " of pipe" + numText(start_) + numText(end_) + " given previously";
            run_.reason = "This will therefore have zero flow rate";
            run_.correction.clear();
            run_.report();
            run_.pipeIndex = prevCount;
            return LineEnd::Next;
        }
    }

    // 11: no loop back to the source.
    if (end_ == s_.IntVars[iv::SourceNode]) {
        const int old = end_;
        end_ = s_.IntVars[iv::SourceNode] + 1;
        reportError(3, "Pipe" + numText(start_) + numText(old) + " end node is wrong",
                    "[Error 3] The end node is the same as the original start node",
                    std::string("This is completely wrong as you cannot have a loop back") + " to the source.",
                    nodeChanged(end_));
    }

    // 12: node use and loops.
    ++n_.NodeUse(start_, nu::Starts);
    ++n_.NodeUse(end_, nu::Ends);
    if (n_.NodeUse(end_, nu::FirstEndPipe) == 0) n_.NodeUse(end_, nu::FirstEndPipe) = p_;
    upstream_ = n_.NodeUse(start_, nu::FirstEndPipe);
    if (n_.NodeUse(end_, nu::Ends) >= 2) {
        partner_ = n_.NodeUse(end_, nu::FirstEndPipe);
        run_.loopCount = std::min(run_.loopCount + 1, LoopRowsTop);
        n_.LoopPipes(run_.loopCount, lp::ClosingPipe) = p_;
        n_.LoopPipes(run_.loopCount, lp::PartnerPipe) = partner_;
    } else {
        partner_ = 0;
    }

    // 13: size and length.
    size_ = intField("size");
    if (stop()) return LineEnd::Stop;
    // The checks below leave a negative size as read, and the calculation
    // would take it for a pipe that is there.
    if (size_ < 0 && !fieldNamed_) noteField(FieldFault::Negative, fieldText_, "size", size_);
    if (stop()) return LineEnd::Stop;
    Le_ = realField("length");
    if (stop()) return LineEnd::Stop;
    // Below 0 the length is read as the shortest pipe, as 0 is, and the
    // composed line would keep only that.
    if (Le_ < 0 && !fieldNamed_) noteField(FieldFault::Negative, fieldText_, "length", 0.01);
    if (stop()) return LineEnd::Stop;
    if (Le_ < 0.01) Le_ = 0.01;
    if (Le_ > 999.9) {
        Le_ = 999.9;
        ++s_.IntVars[iv::CheckWarningCount];
        errorCode_ = 15;
        s_.sd[sdv::WarningsText] += "Pipe" + numText(start_) + numText(end_) + " length reduced to 999.9m" + s_.NewLine;
    }
    L_ = Le_;

    // 14: direction and slope.
    const std::string dirToken = tokens_.next();
    DirectionField df = readDirectionField(dirToken);
    directionNumbers(dirToken);
    if (stop()) return LineEnd::Stop;
    if (df.recognised) {
        dir_ = df.direction;
        slope_ = df.slope;
    } else {
        dir_ = 0;
        slope_ = 0;
        const std::string t = upperAscii(dirToken);
        reportError(5, "Pipe" + numText(start_) + numText(end_) + " direction = " + t,
                    "[Error 6] Direction code of " + t + " has not been recognised",
                    std::string("It must be one of N, NE, E, SE, S, SW, W, NW, U or D") +
                        " for points of the compass or up / down and it can" +
                        " can also be given as * then an angle eg. *64",
                    "It has been changed to *0@0 but this may cause the drawing to be completely wrong" +
                        CheckRun::redSuffix());
    }
    if (stop()) return LineEnd::Stop;
    dirRead_ = dir_;
    slopeRead_ = slope_;

    // 15: pipe type.
    type_ = tokens_.ended() ? 0 : intField("pipe type");
    if (stop()) return LineEnd::Stop;
    if (type_ == 0) type_ = p_ == 1 ? 1 : n_.PipeInts(p_ - 1, pi::PipeType);
    if (type_ < 1 || type_ > s_.IntVars[iv::PipeTypeCount]) {
        const int old = type_;
        type_ = 1;
        reportError(6, "Pipe" + numText(start_) + numText(end_) + " Pipe type =" + numText(old),
                    "[Error 7] Pipe type specified as" + numText(old),
                    "But only" + numText(s_.IntVars[iv::PipeTypeCount]) + " have been specified in " +
                        s_.sd[sdv::PipeDataFileName],
                    "It has been changed to pipe type 1 for now" + CheckRun::redSuffix());
    }
    if (stop()) return LineEnd::Stop;

    // 16-17: size index and the nearest size.
    sizeChecks();
    if (stop()) return LineEnd::Stop;

    // 18: valve.
    valve_ = tokens_.ended() ? 0 : intField("valve type");
    if (stop()) return LineEnd::Stop;
    // Read as no valve, which the composed line would write in its place.
    if (valve_ < 0) {
        if (!fieldNamed_) noteField(FieldFault::Negative, fieldText_, "valve type", 0);
        valve_ = 0;
    }
    if (stop()) return LineEnd::Stop;
    // A valve the pipe data file does not hold has no figures of its own:
    // its row holds nothing, or another file's.
    if (valve_ > s_.IntVars[iv::ValveTypeCount]) {
        const int old = valve_;
        valve_ = 0;
        reportError(ValveNotHeldCode, "Pipe" + numText(start_) + numText(end_) + " Valve type =" + numText(old),
                    "[Error 18] Valve type specified as" + numText(old) + " at line" + numText(i_),
                    "But only" + numText(s_.IntVars[iv::ValveTypeCount]) + " have been specified in " +
                        s_.sd[sdv::PipeDataFileName],
                    "It has been changed to 0 (no valve) for now" + CheckRun::redSuffix());
    }
    if (stop()) return LineEnd::Stop;
    const int positionalTaken = tokens_.taken();

    // 19: rise and horizontal run.
    const PipeRun stored = storedRun(L_, slope_);
    L_ = stored.run;
    rise_ = stored.rise;
    slopeRules();
    if (partner_ != 0) loopGeometry();

    // Coordinates and the row.
    if (partner_ != 0 && !fits_) connectionWarning();
    writeRow();
    keywordFields();

    if (noNumberCancelled_) return LineEnd::Stop;
    if (readHeadFields(run_, tokens_, i_, p_, start_, end_, density_, device_, errorCode_) == HeadFieldsEnd::Stop)
        return LineEnd::Stop;
    // Text after the fields would be lost when the line is composed again; a
    // line with a warning already keeps its text. An output device's
    // head-code field reads the "B" of "AB": its positional fields end with
    // the valve.
    if (errorCode_ == 0) {
        const std::string stray = strayText(line_, device_ ? positionalTaken : tokens_.taken());
        if (!stray.empty()) noteField(FieldFault::StrayText, stray, "text after the fields", 0);
        if (stop()) return LineEnd::Stop;
    }

    if (run_.fullCheck()) {
        if (errorCode_ == 0) {
            makePipeLine(s_, p_);
        } else {
            markLineInError(s_, i_);
        }
    }
    return LineEnd::Next;
}

// The numbers of a direction: the angle after "*" and the slope after "@".
void LineReader::directionNumbers(const std::string& token) {
    const std::size_t at = token.find('@', 1);
    auto noNumber = [](const std::string& text) { return !directionNumberTaken(text); };
    if (!token.empty() && token[0] == '*') {
        const std::string angle = token.substr(1, at == std::string::npos ? std::string::npos : at - 1);
        if (noNumber(angle)) {
            errorCode_ = CheckRun::NotANumberCode;
            run_.reportNotANumber(i_, p_, "direction angle", token, readDirectionField(token).direction);
            if (stop()) return;
        }
    }
    if (at != std::string::npos && noNumber(token.substr(at + 1))) {
        errorCode_ = CheckRun::NotANumberCode;
        run_.reportNotANumber(i_, p_, "slope", token, readDirectionField(token).slope);
    }
}

void LineReader::sizeChecks() {
    const int sizes = s_.IntVars[iv::PipeSizeCount];
    const int sizeLine = refdata::sizeLine(s_, type_);
    sizeIndex_ = 0;
    for (int k = 1; k <= sizes; ++k)
        if (refdata::nominalSize(s_, k, sizeLine) == size_ && refdata::bore(s_, type_, k) > 1.0) sizeIndex_ = k;
    if (size_ == 0) ++s_.IntVars[iv::UnsizedPipeCount];
    if (sizeIndex_ != 0 || size_ < 2) return;

    int best = 0;
    double bestDiff = 0;
    std::string offered;
    for (int k = 1; k <= sizes; ++k) {
        if (!(refdata::bore(s_, type_, k) > 1.0)) continue;
        const double nominal = refdata::nominalSize(s_, k, sizeLine);
        offered += numText(nominal) + " ";
        const double diff = std::fabs(nominal - size_);
        if (best == 0 || diff <= bestDiff) {
            best = k;
            bestDiff = diff;
        }
    }
    const std::string& NL = s_.NewLine;
    if (best == 0) {
        // The type has no size at all in the file: nothing nearer to take and
        // no bore to calculate with. The size stays for the designer to see.
        reportError(7, "Pipe" + numText(start_) + numText(end_) + " Size =" + numText(size_) + "mm",
                    "[Error 8] Pipe size of" + numText(size_) + "mm is not applicable to pipe type" + numText(type_),
                    "No size of " + NL + refdata::pipeTypeName(s_, type_) + NL + " has a bore in " +
                        s_.sd[sdv::PipeDataFileName] + " at line" + numText(i_),
                    "The size has been left as it is: the pipe cannot be calculated until it is given a pipe type"
                    " with sizes" + CheckRun::redSuffix());
        return;
    }
    const int old = size_;
    size_ = toInt16(refdata::nominalSize(s_, best, sizeLine));
    sizeIndex_ = best;
    reportError(7, "Pipe" + numText(start_) + numText(end_) + " Size =" + numText(old) + "mm",
                "[Error 8] Pipe size of" + numText(old) + "mm is not applicable to pipe type" + numText(type_),
                "This size is incorrect or cannot be found in the list for " + NL +
                    refdata::pipeTypeName(s_, type_) + NL + " which only contains :-" + NL + offered + "mm",
                "The size has been changed to" + numText(size_) + "mm as being the nearest" +
                    " which might be applicable" + CheckRun::redSuffix());
}

void LineReader::slopeRules() {
    const double rad = run_.degToRad;
    const int q = p_ - 1;
    const PipeBefore before{n_.PipeFloats(q, pf::Direction), n_.PipeFloats(q, pf::PipeFlow),
                            n_.PipeFloats(q, pf::StaticHead), n_.PipeInts(q, pi::EndNode)};
    const SlopeTags tags = slopeTags(s_);

    // A and B: a steep pipe, then one at a right angle to it.
    if (const double k = runPerRiseBefore(before, start_, dir_, slope_, tags.off); k != 0) {
        L_ = L_ + before.rise * k;
        rise_ = L_ * std::tan(slope_ * rad);
    }
    // C ("+WR"): move the previous pipe's end to meet this one.
    if (const std::optional<double> k = beforeRunPerRise(before, dir_, slope_, tags)) {
        const double len = n_.PipeFloats(q, pf::PipeLength);
        const double head = n_.PipeFloats(q, pf::StaticHead);
        const double h = std::sqrt(std::max(0.0, len * len - head * head));
        const double h2 = h + rise_ * *k;
        const double v2 = h2 * *k;
        const int up = n_.PipeInts(q, pi::UpstreamPipe);
        const double ux = n_.PipeFloats(up, pf::EndNodeX), uy = n_.PipeFloats(up, pf::EndNodeY),
                     uz = n_.PipeFloats(up, pf::EndNodeZ);
        n_.PipeFloats(q, pf::EndNodeX) = ux + h2 * std::sin(before.direction * rad);
        n_.PipeFloats(q, pf::EndNodeY) = uy + h2 * std::cos(before.direction * rad);
        n_.PipeFloats(q, pf::EndNodeZ) = uz + v2;
        n_.PipeFloats(q, pf::PipeLength) = std::sqrt(h2 * h2 + v2 * v2);
        n_.PipeFloats(q, pf::StaticHead) = v2;
    }
}

void LineReader::loopGeometry() {
    for (int c = 0; c < 3; ++c) {
        A_[c] = n_.PipeFloats(upstream_, pf::EndNodeX + c);
        B_[c] = n_.PipeFloats(partner_, pf::EndNodeX + c);
    }
    const ClosingRead read = readClosing(B_[0] - A_[0], B_[1] - A_[1], B_[2] - A_[2], dirRead_, slopeRead_, L_);
    const double dir = read.way.direction, h = read.way.length, newSlope = read.way.slope;
    rise_ = B_[2] - A_[2];
    fits_ = read.fits;
    h_ = h;
    dir_ = dir;
    slope_ = newSlope;
}

void LineReader::connectionWarning() {
    const std::string& NL = s_.NewLine;
    const int q = partner_;
    errorCode_ = 8;
    run_.summaryLine = "Pipe" + numText(start_) + numText(end_) + " didn't connect to" + numText(n_.PipeInts(q, pi::EndNode));
    run_.problem = "[Error 9]                              x        y        z" + NL + "Previous pipe" +
                   fmtNum(n_.PipeInts(q, pi::StartNode), 5, 0) + fmtNum(n_.PipeInts(q, pi::EndNode), 5, 0) +
                   " finished at" + fmtNum(B_[0], 9, 3) + fmtNum(B_[1], 9, 3) + fmtNum(B_[2], 9, 3) + " m" + NL +
                   "Start node" + fmtNum(start_, 8, 0) + " begins at       " + fmtNum(A_[0], 9, 3) +
                   fmtNum(A_[1], 9, 3) + fmtNum(A_[2], 9, 3) + " m" + NL + "Entered as length =" +
                   fmtNum(Le_, 9, 3) + " m direction =" + fmtNum(dirRead_, 5, 1) + " and" + " slope =" +
                   fmtNum(slopeRead_, 5, 1) + " deg" + NL;
    run_.reason = "It has been corrected to" + fmtNum(h_, 9, 3) + " m long at" + fmtNum(dir_, 6, 1) +
                  " deg and slope =" + fmtNum(slope_, 5, 1) + NL;
    run_.correction = std::string("This may indicate a noding or measuring error") + CheckRun::redSuffix();
    run_.report();
}

void LineReader::writeRow() {
    const double rad = run_.degToRad;
    const int p = p_;
    const double sx = n_.PipeFloats(upstream_, pf::EndNodeX), sy = n_.PipeFloats(upstream_, pf::EndNodeY),
                 sz = n_.PipeFloats(upstream_, pf::EndNodeZ);
    double L = L_, rise = rise_, ux = 0, uy = 0;
    if (dir_ == dir::Up) {
        rise = L;
        L = 0;
    } else if (dir_ == dir::Down) {
        rise = -L;
        L = 0;
    } else {
        ux = std::sin(dir_ * rad);
        uy = std::cos(dir_ * rad);
    }

    for (int c = 0; c < PipeIntCols; ++c)
        if (c != pi::GroupSelected) n_.PipeInts(p, c) = 0;
    n_.PipeInts(p, pi::OptimiserMark) = mark::OptimiserUntouched;
    n_.PipeInts(p, pi::UpstreamPipe) = upstream_;
    n_.PipeInts(p, pi::SizeIndex) = sizeIndex_;
    n_.PipeInts(p, pi::NominalSize) = size_;
    n_.PipeInts(p, pi::PipeType) = type_;
    n_.PipeInts(p, pi::ValveType) = valve_;
    n_.PipeInts(p, pi::StartNode) = start_;
    n_.PipeInts(p, pi::EndNode) = end_;
    n_.PipeInts(p, pi::LoopPartner) = partner_;
    n_.PipeInts(p, pi::PipeMark) = errorCode_;
    n_.PipeInts(p, pi::ProjectLineNo) = i_;
    n_.PipeInts(p, pi::LastFeedPipe) = index_.latestEnding[std::size_t(start_)];
    n_.PipeInts(p, pi::Unsized) = (sizeIndex_ == 0 && size_ == 0) ? 1 : 0;

    for (int c = 0; c < PipeFloatCols; ++c) n_.PipeFloats(p, c) = 0;
    n_.PipeFloats(p, pf::PipeFlow) = slope_;
    n_.PipeFloats(p, pf::EndNodeX) = sx + L * ux;
    n_.PipeFloats(p, pf::EndNodeY) = sy + L * uy;
    n_.PipeFloats(p, pf::EndNodeZ) = sz + rise;
    n_.PipeFloats(p, pf::PipeLength) = std::sqrt(L * L + rise * rise);
    n_.PipeFloats(p, pf::StaticHead) = rise;
    n_.PipeFloats(p, pf::Slope) = slope_;
    n_.PipeFloats(p, pf::HorizontalLength) = Le_;
    n_.PipeFloats(p, pf::Direction) = dir_;

    index_.firstOfPair.emplace(ReadIndex::key(start_, end_), p);
    index_.latestEnding[std::size_t(end_)] = p;
}

void LineReader::keywordFields() {
    const std::string u = upperAscii(line_);
    const int p = p_;
    double v = 0;
    // The value of a keyword, its text named when it begins with no number
    // (further digits after blanks belong to it, so only its first word counts).
    // A value no pipe can have (positive only) is named too: the composed
    // line would leave it out.
    std::string text; // the keyword's value as the line gives it
    bool named = false;
    auto keyword = [&](const char* kw, const char* field, bool positiveOnly = false,
                       FieldKind kind = FieldKind::Single) {
        KeptNumber kept;
        if (!keywordValue(u, kw, kept)) return false;
        if (kind == FieldKind::Whole && outsideWhole(kept.value)) kept = {0, false, true};
        v = kept.value;
        LineTokens after(line_);
        after.placeOn(u.find(kw) + 1);
        text = after.next();
        named = noteNumber(text, field, v, kept);
        if (!named && positiveOnly && v < 0 && !stop()) {
            noteField(FieldFault::Negative, text, field, v);
            named = true;
        }
        return true;
    };
    if (keyword("OP", "orifice plate K", true)) n_.PipeFloats(p, pf::OrificeK) = v;
    if (keyword("PD", "pressure drop", true)) n_.PipeFloats(p, pf::ExtraDrop) = v;
    if (keyword("AL", "added length")) n_.PipeFloats(p, pf::AddedLength) = v;
    if (keyword("AE", "added elbows", false, FieldKind::Whole)) n_.PipeInts(p, pi::AddedElbows) = toInt16(v);
    if (keyword("AT", "added tees", false, FieldKind::Whole)) n_.PipeInts(p, pi::AddedTees) = toInt16(v);
    if (keyword("VJ", "couplings", true, FieldKind::Whole)) n_.PipeInts(p, pi::VjCouplings) = toInt16(v);
    // A hydrant takes water out: a flow below 0 is named, and so is one the
    // composed line would leave out, which a save would lose.
    if (keyword("HY", "hydrant flow", true)) {
        if (!named && v > 0 && !hydrantFlowKept(v) && !stop()) noteField(FieldFault::NotKept, text, "hydrant flow", v);
        n_.PipeFloats(p, pf::HydrantFlow) = v;
        n_.PipeFloats(p, pf::AbFlow) = 0;
        n_.PipeFloats(p, pf::AbPressure) = 0;
        n_.PipeFloats(p, pf::AbArea) = 0;
    }
    // A density beyond a single is named once, with its header line.
    density_ = designDensityNumber(s_.ProjectLines[hl::DesignDensity]);
    if (keyword("DD", "design density", true)) density_ = v;

    const std::size_t ab = u.find("AB");
    if (ab == std::string::npos) return;
    // The character after "AB" is passed over; the three values follow.
    tokens_.placeOn(ab + 2);
    device_ = true;
    double flow = realField("device flow");
    double pressure = realField("device pressure");
    double area = realField("device area");
    if (flow < 10) flow = 10;
    if (pressure < 0.1) pressure = 0.1;
    if (area < 0) area = 0;
    n_.PipeFloats(p, pf::AbFlow) = flow;
    n_.PipeFloats(p, pf::AbPressure) = pressure;
    n_.PipeFloats(p, pf::AbArea) = area;
    n_.PipeFloats(p, pf::HydrantFlow) = 0;

    run_.headsRead = std::min(run_.headsRead + 1, HeadRowsTop);
    const int h = run_.headsRead;
    for (int c = 0; c < HeadFloatCols; ++c) n_.HeadFloats(h, c) = 0;
    n_.HeadFloats(h, hf::HeadArea) = area;
    n_.HeadFloats(h, hf::KFactor) = flow / std::sqrt(pressure);
    n_.HeadFloats(h, hf::HeadMinPressure) = pressure;
    n_.HeadFloats(h, hf::HeadDensity) = area > 1.0 ? flow / area : 0;
    n_.HeadFloats(h, hf::HeadPipe) = p;
    n_.HeadFloats(h, hf::AbPressure) = pressure;
    n_.HeadFloats(h, hf::HeadCodeRow) = hf::OutputDeviceCode;
    n_.PipeInts(p, pi::HeadRow) = h;
    // The head-code field is read from the "B" of "AB" on, so it gives no head.
    tokens_.placeOn(ab);
}

} // namespace

void phaseReadingInPipes(CheckRun& run) {
    Session& s = run.s;
    run.phase = "reading in pipes";
    ReadIndex index;
    index.firstOfPair.reserve(std::size_t(PipeRowsTop) * 2);
    const int last = std::min(s.IntVars[iv::LastProjectLine], int(s.ProjectLines.size()) - 1);
    for (int i = run.lineIndex; i <= last; ++i) {
        run.lineIndex = i;
        const std::string& text = s.ProjectLines[std::size_t(i)];
        const LineKind kind = pipeLineKind(text);
        if (kind == LineKind::End) break;
        // A line cut short holds too little to place a pipe: any pipe read
        // from it would be one the user never drew. It is named, and marked
        // as a line read with errors is.
        // So is a line that begins as the end line but is not it: a note
        // taken for the end would leave every pipe after it out.
        const bool notAPipe = kind == LineKind::NotAPipe;
        if (notAPipe || isPipeLineRemains(text)) {
            run.reportField(notAPipe ? FieldFault::NotAPipe : FieldFault::Remains, i, 0, "pipe line", text, 0);
            if (run.cancelled()) break;
            if (run.fullCheck()) markLineInError(s, i);
            continue;
        }
        if (kind != LineKind::Pipe) continue;
        s.sd[sdv::ProgressMessage] = numText((long long)run.pipeIndex) + " pipes and" +
                                   numText((long long)run.headsRead) + " heads";
        LineReader reader(run, index, i);
        if (reader.read() == LineEnd::Stop) break;
    }
}

void phaseXyz(CheckRun& run) {
    Session& s = run.s;
    NetworkTables& n = run.net;
    run.phase = "xyz";
    ui(s).yield();
    const int pipes = run.pipeIndex;
    double mins[3], maxs[3];
    for (int c = 0; c < 3; ++c) {
        mins[c] = run.bigValue;
        maxs[c] = -run.bigValue;
    }
    s.FloatVars[fv::ZOriginShift] = 0;
    for (int i = 0; i <= pipes; ++i)
        for (int c = 0; c < 3; ++c) {
            const double v = n.PipeFloats(i, pf::EndNodeX + c);
            if (v < mins[c]) mins[c] = v;
            if (v > maxs[c]) maxs[c] = v;
        }
    for (int c = 0; c < 3; ++c) {
        if (mins[c] < 0) {
            const double m = mins[c];
            for (int i = 0; i <= pipes; ++i) n.PipeFloats(i, pf::EndNodeX + c) -= m;
            maxs[c] -= m;
            mins[c] = 0;
            if (c == 2) s.FloatVars[fv::ZOriginShift] = m;
        }
    }
    s.FloatVars[fv::MinX] = mins[0];
    s.FloatVars[fv::MaxX] = maxs[0];
    s.FloatVars[fv::MinY] = mins[1];
    s.FloatVars[fv::MaxY] = maxs[1];
    s.FloatVars[fv::MinZ] = mins[2];
    s.FloatVars[fv::MaxZ] = maxs[2];

    for (int j = 1; j <= run.headsRead; ++j) {
        const int k = int(roundHalfEven(n.HeadFloats(j, hf::HeadPipe)));
        n.HeadFloats(j, hf::HeadPlanX) = n.PipeFloats(k, pf::EndNodeX) + 0.001;
        n.HeadFloats(j, hf::HeadPlanY) = n.PipeFloats(k, pf::EndNodeY) + 0.001;
    }
    s.IntVars[iv::PipeCount] = pipes;
    s.IntVars[iv::HeadCount] = run.headsRead;
    s.IntVars[iv::CheckWarningCount] = run.findingNumber;
    s.IntVars[iv::HeadCodesUsed] = run.headCodeCount;
}

} // namespace qor
