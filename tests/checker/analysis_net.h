// Builds network tables for the analysis phases the way the pipe reader
// leaves them (node use, upstream pipe, latest feeding pipe, loop partner and
// the recorded loops), so that a phase can be run on a small network alone.
#pragma once
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "checker/phases.h"
#include "core/session.h"
#include "support/header_lines_in.h"
#include "support/witnessed_session.h"

namespace qor::test {

struct PipeDef {
    int start = 0;
    int end = 0;
    int size = 50;          // nominal size, mm
    double direction = 0;   // degrees, 999 up, -999 down
    double slope = 0;
    double length = 1;      // PipeLength, m
    int sizeIndex = -1;     // -1: 1 when sized, 0 when unsized
    int type = 1;
};

class AnalysisNet {
public:
    explicit AnalysisNet(CheckMode mode = CheckMode::Recheck) : session(std::make_unique<WitnessedSession>()) {
        s().sd[sdv::ProjectFilePath] = "C:\\Jobs\\TEST.QOR";
        run = std::make_unique<CheckRun>(s(), mode);
    }

    Session& s() { return *session; }
    NetworkTables& n() { return session->net; }

    // Adds the next pipe and returns its row.
    int pipe(const PipeDef& def) {
        NetworkTables& t = n();
        const int p = ++s().IntVars[iv::PipeCount];
        t.PipeInts(p, pi::StartNode) = def.start;
        t.PipeInts(p, pi::EndNode) = def.end;
        t.PipeInts(p, pi::NominalSize) = def.size;
        t.PipeInts(p, pi::SizeIndex) = def.sizeIndex >= 0 ? def.sizeIndex : (def.size > 0 ? 1 : 0);
        t.PipeInts(p, pi::PipeType) = def.type;
        t.PipeFloats(p, pf::Direction) = def.direction;
        t.PipeFloats(p, pf::Slope) = def.slope;
        t.PipeFloats(p, pf::PipeFlow) = def.slope;
        t.PipeFloats(p, pf::PipeLength) = def.length;
        // The latest earlier pipe that ends at this start node.
        for (int q = p - 1; q >= 1; --q)
            if (t.PipeInts(q, pi::EndNode) == def.start) {
                t.PipeInts(p, pi::LastFeedPipe) = q;
                break;
            }
        t.NodeUse(def.start, nu::Starts) += 1;
        t.NodeUse(def.end, nu::Ends) += 1;
        if (t.NodeUse(def.end, nu::FirstEndPipe) == 0) t.NodeUse(def.end, nu::FirstEndPipe) = p;
        t.PipeInts(p, pi::UpstreamPipe) = t.NodeUse(def.start, nu::FirstEndPipe);
        if (t.NodeUse(def.end, nu::Ends) >= 2) {
            const int partner = t.NodeUse(def.end, nu::FirstEndPipe);
            t.PipeInts(p, pi::LoopPartner) = partner;
            run->loopCount = std::min(run->loopCount + 1, LoopRowsTop);
            t.LoopPipes(run->loopCount, lp::ClosingPipe) = p;
            t.LoopPipes(run->loopCount, lp::PartnerPipe) = partner;
        }
        return p;
    }
    int pipe(int start, int end, int size = 50, double direction = 0, double slope = 0) {
        PipeDef def;
        def.start = start;
        def.end = end;
        def.size = size;
        def.direction = direction;
        def.slope = slope;
        return pipe(def);
    }

    // A head of head code 1 at the end node of pipe p; returns its row.
    int head(int p, double area = 9, double k = 5.6, double orifice = 15, double minPressure = 0.5,
             double density = 5, int code = 1) {
        NetworkTables& t = n();
        const int h = ++s().IntVars[iv::HeadCount];
        t.PipeInts(p, pi::HeadRow) = h;
        t.HeadFloats(h, hf::HeadPipe) = p;
        t.HeadFloats(h, hf::HeadArea) = area;
        t.HeadFloats(h, hf::KFactor) = k;
        t.HeadFloats(h, hf::HeadOrifice) = orifice;
        t.HeadFloats(h, hf::HeadMinPressure) = minPressure;
        t.HeadFloats(h, hf::HeadDensity) = density;
        t.HeadFloats(h, hf::HeadCodeRow) = code;
        return h;
    }

    // The node range that phase "pipe details" leaves for the node checks.
    void nodeRange() {
        int lo = 99999, hi = 0;
        for (int p = 1; p <= s().IntVars[iv::PipeCount]; ++p)
            for (int c : {pi::StartNode, pi::EndNode}) {
                lo = std::min(lo, n().PipeInts(p, c));
                hi = std::max(hi, n().PipeInts(p, c));
            }
        s().IntVars[iv::LowestNodeNumber] = lo;
        s().IntVars[iv::HighestNodeNumber] = hi;
    }

    void header(int line, const std::string& text) { qor::test::storeAsRead(s(), line, text); }
    // Header line 12 with its option tags, as the initialisation reads it.
    void tags(const std::string& text) {
        header(12, text);
        run->optionTags = text;
        for (char& c : run->optionTags) c = char(std::toupper((unsigned char)c));
    }
    int iv(int slot) { return s().IntVars[slot]; }
    double fv(int slot) { return s().FloatVars[slot]; }
    const std::string& warnings() { return s().sd[sdv::WarningsText]; }
    int mark(int p) { return n().PipeInts(p, pi::PipeMark); }

    std::unique_ptr<WitnessedSession> session;
    std::unique_ptr<CheckRun> run;
};

} // namespace qor::test
