// One fuzz input run through the checker: line 1 picks the mode (its first
// byte), lines 2-5 become header lines 8, 12, 14 and the head-code count,
// lines 6-8 head-code records 1-3, every further line a pipe line. The
// check runs, every pipe read is composed again, and a full check follows.
// Used by the fuzz target and by the tests that replay what it found.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "checker/checker.h"
#include "checker/pipe_line.h"
#include "core/session.h"
#include "platform/numbers.h"
#include "support/header_lines_in.h"
#include "support/project_lines_in.h"

namespace qor::fuzz {

inline void pipeData(Session& s) {
    PipeDataTables& t = s.pipeData;
    const int sizes[] = {20, 25, 32, 40, 50, 65, 80, 100, 150};
    const double bores[] = {21.6, 27.3, 36.0, 41.9, 53.0, 68.8, 80.8, 105.1, 155.4};
    for (int k = 1; k <= 9; ++k) {
        t.NominalSizes[std::size_t(k)][0] = sizes[k - 1];
        t.NominalSizes[std::size_t(k)][1] = sizes[k - 1] + 1;
        t.BoreTable[1][std::size_t(k)] = bores[k - 1];
        if (k % 2) t.BoreTable[2][std::size_t(k)] = bores[k - 1] - 1;
        for (int v = 1; v <= 4; ++v) t.EqLengthTable[0][std::size_t(v)][std::size_t(k)] = 0.3 * v + 0.1 * k;
    }
    t.PipeMaterialTable[1] = {120, 1, 1, 0.046};
    t.PipeMaterialTable[2] = {150, 1, 2, 0.0015};
    t.PipeTypeNames[1] = {"MS", "Medium steel"};
    t.PipeTypeNames[2] = {"CP", "CPVC"};
    s.IntVars[iv::PipeTypeCount] = 2;
    s.IntVars[iv::PipeSizeCount] = 9;
    s.IntVars[iv::ValveTypeCount] = 4;
}

inline std::vector<std::string> splitLines(const uint8_t* data, size_t size) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        const char c = char(data[i]);
        if (c == '\n') lines.emplace_back();
        else if (c != '\r') lines.back() += c;
    }
    return lines;
}

// Runs the input on the session given (its hosts as the caller set them).
inline void runCheckerInput(const uint8_t* data, size_t size, Session& s) {
    const std::vector<std::string> in = splitLines(data, size);
    qor::test::setHeader(s, hl::ProjectName, "Fuzz");
    qor::test::setHeader(s, hl::DesignAuthority, "BS EN 12845");
    s.designAuth.rows = {{"BS EN 12845", "10P2", "1", "1", "0"}};
    s.sd[sdv::ProjectFilePath] = "[Untitled]";
    pipeData(s);

    const int mode = in[0].empty() ? 1 : (unsigned char)in[0][0] % 5;
    auto at = [&](std::size_t i) { return i < in.size() ? in[i] : std::string(); };
    qor::test::storeAsRead(s, hl::WeldedElbowsFrom, at(1));
    qor::test::storeAsRead(s, hl::InstallationNumbers, at(2));
    qor::test::storeAsRead(s, hl::DesignDensity, at(3));
    double codes = 0;
    try {
        codes = Val(at(4).substr(0, 6));
    } catch (const std::exception&) {
    }
    s.IntVars[iv::HeadCodeCount] = codes < 0 ? -1 : int(std::min(codes, 30000.0));
    for (int k = 1; k <= 3; ++k) s.HeadCodeTable[std::size_t(k)] = at(4 + std::size_t(k));

    int line = hl::FirstPipeLine;
    for (std::size_t i = 8; i < in.size() && line <= MaxProjectLines; ++i) qor::test::setBodyLine(s, line++, in[i]);
    s.IntVars[iv::LastProjectLine] = line - 1;

    checkPrjData(s, static_cast<CheckMode>(mode));
    // Compose every pipe read and read the composed lines back.
    const int pipes = s.IntVars[iv::PipeCount];
    for (int p = 1; p <= pipes; ++p) {
        const int row = s.net.PipeInts(p, pi::ProjectLineNo);
        if (row >= hl::FirstPipeLine && row <= MaxProjectLines) makePipeLine(s, p);
    }
    checkPrjData(s, CheckMode::Full);
}

// The session of the fuzz target: one for the run, given back for each input
// what a new session holds. Copying a blank session over it reuses the
// storage of its tables; making a new one for every input cost as much as
// the check itself.
inline Session& checkerSession() {
    static const Session blank;
    static Session s;
    static_cast<SessionState&>(s) = blank;
    qor::test::noLinesAsRead(s); // the lines, through the reader's door
    return s;
}

inline void runCheckerInput(const uint8_t* data, size_t size) { runCheckerInput(data, size, checkerSession()); }

} // namespace qor::fuzz
