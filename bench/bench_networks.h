// Networks at the model limits as stored project lines, for the benchmarks
// that run the checker and the calculate command on them.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "support/header_lines_in.h"
#include "support/project_lines_in.h"

namespace qor::bench {

inline void pipeData(Session& s) {
    PipeDataTables& t = s.pipeData;
    const int sizes[] = {20, 25, 32, 40, 50, 65, 80, 100, 150, 200};
    const double bores[] = {21.6, 27.3, 36.0, 41.9, 53.0, 68.8, 80.8, 105.1, 155.4, 206.5};
    for (int k = 1; k <= 10; ++k) {
        t.NominalSizes[std::size_t(k)][0] = sizes[k - 1];
        t.BoreTable[1][std::size_t(k)] = bores[k - 1];
        for (int v = 1; v <= 4; ++v) t.EqLengthTable[0][std::size_t(v)][std::size_t(k)] = 0.3 * v + 0.1 * k;
    }
    t.PipeMaterialTable[1] = {120, 1, 1, 0.046};
    t.PipeTypeNames[1] = {"MS", "Medium steel"};
    s.IntVars[iv::PipeTypeCount] = 1;
    s.IntVars[iv::PipeSizeCount] = 10;
    s.IntVars[iv::ValveTypeCount] = 4;
}

// A session with the header lines of a checkable project and no pipes.
inline std::unique_ptr<Session> emptyProject(const char* name) {
    auto sp = std::make_unique<Session>();
    Session& s = *sp;
    qor::test::storeAsRead(s, hl::ProjectName, name);
    qor::test::setHeader(s, hl::DesignAuthority, "BS EN 12845");
    qor::test::setHeader(s, hl::FluidText, "Water");
    qor::test::setHeader(s, hl::WeldedElbowsFrom, "65");
    qor::test::setHeader(s, hl::PipeDataFile, "STD_PIPE.PDT");
    qor::test::setHeader(s, hl::WaterSupply, "None");
    qor::test::setHeader(s, hl::DesignDensity, "5.0");
    s.sd[sdv::ProjectFilePath] = "[Untitled]";
    s.designAuth.rows = {{"BS EN 12845", "10P2", "1", "1", "0"}};
    s.HeadCodeTable[1] = "01 15.0    80.0  0.50  bench head";
    s.IntVars[iv::HeadCodeCount] = 1;
    pipeData(s);
    return sp;
}

// Appends pipe lines after the header and closes them with END.
struct LineWriter {
    Session& s;
    int line = 19;
    void pipe(int from, int to, int size, double length, const char* dir, const char* head = "") {
        qor::test::setBodyLine(s, line++, std::to_string(from) + " " + std::to_string(to) + " " +
                                              std::to_string(size) + " " + std::to_string(length) + " " + dir +
                                              " 1 0" + head);
    }
    void end() {
        qor::test::setBodyLine(s, line, "END");
        s.IntVars[iv::LastProjectLine] = line;
    }
};

// A ladder of 1000 loops (two rails joined by rungs), 1500 heads on branches
// hanging from one rail, and plain pipes up to the last line the project
// holds (5001 pipes).
inline std::unique_ptr<Session> ladderProject() {
    auto sp = emptyProject("Benchmark network");
    Session& s = *sp;
    int line = 19;
    int node = 1;
    auto add = [&](int a, int b, const char* size, const char* rest) {
        qor::test::setBodyLine(s, line++, std::to_string(a) + " " + std::to_string(b) + " " + size + " " + rest);
    };
    const int loops = 1000;
    std::vector<int> A(loops + 1), B(loops + 1);
    const int source = node++;
    A[0] = node++;
    B[0] = node++;
    add(source, A[0], "150", "5 E");
    add(A[0], B[0], "100", "3 S");
    for (int i = 0; i < loops; ++i) {
        A[i + 1] = node++;
        B[i + 1] = node++;
        add(A[i], A[i + 1], "100", "3 E");
        add(A[i + 1], B[i + 1], "80", "3 S");
        add(B[i], B[i + 1], "80", "3 E");
    }
    int heads = 0;
    for (int i = 0; i < loops && heads < 1500; ++i) {
        const int h = node++;
        add(B[i], h, "25", "1 S 1 0 1 9");
        ++heads;
        if (i % 2 == 0 && heads < 1500) {
            const int h2 = node++;
            add(h, h2, "25", "1 D 1 0 1 9");
            ++heads;
        }
    }
    int from = A[loops];
    while (line <= MaxProjectLines) {
        const int to = node++;
        add(from, to, "50", "2 E");
        from = to;
    }
    s.IntVars[iv::LastProjectLine] = MaxProjectLines;
    return sp;
}

// A tree: riser, a main of 50 segments, a range of 30 heads from each main
// node, each head on a short drop: 3051 pipes, 1500 heads.
inline std::unique_ptr<Session> treeProject() {
    auto sp = emptyProject("Benchmark tree");
    LineWriter w{*sp};
    w.pipe(1, 2, 200, 8, "U");
    int mainNode = 2, next = 100;
    for (int m = 0; m < 50; ++m) {
        const int nextMain = next++;
        w.pipe(mainNode, nextMain, m < 25 ? 200 : 150, 4, "E");
        int branchNode = nextMain;
        for (int k = 0; k < 30; ++k) {
            const int b = next++;
            w.pipe(branchNode, b, k < 10 ? 50 : (k < 20 ? 40 : 32), 3.2, "N");
            w.pipe(b, next++, 25, 0.3, "D", " 1 9");
            branchNode = b;
        }
        mainNode = nextMain;
    }
    w.end();
    return sp;
}

} // namespace qor::bench
