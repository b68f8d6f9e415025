/*
 * Builds the rows of item, value and units that the properties window lists for one picked pipe,
 * and marks that pipe on the drawing. pipePropertyRows formats each row inside its own trapStep,
 * so a failing row is reported and the rows after it still follow. Result rows appear only once
 * CalcState is 3. Head rows appear only when the pipe's end has a head row, and most of them only
 * when that head's code row is above 0. highlightPipe keeps the last marked pipe in the caller's
 * lastPipe, so each call redraws that pipe plain before marking the new one.
 */
#include "drawing/pipe_properties.h"

#include <cmath>

#include "core/error_log.h"
#include "platform/errors.h"
#include "core/format.h"
#include "drawing/pipe_details.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace qor {

namespace {

template <class Table>
const auto& row(const Table& table, int r) {
    // Works for any table that has size(). A negative or too-large index goes to tableIndexError;
    // the size row nests two calls to index a row and then an element.
    if (r < 0 || std::size_t(r) >= table.size()) tableIndexError();
    return table[std::size_t(r)];
}

std::string signedInt(int v) { return numText(static_cast<long long>(v)); }

// "####.##": at most two decimals, trailing zeros dropped, the point kept.
std::string upToTwoDecimals(double v) {
    // formatFixed gives two decimals, then the trailing zeros are stripped: 12.50 gives "12.5" and
    // 50 gives "50.".
    std::string t = formatFixed(v, 2);
    while (!t.empty() && t.back() == '0') t.pop_back();
    return t;
}

double divide(double a, double b) {
    // A zero divisor throws, and the trapStep around the row reports it.
    if (b == 0) throw QorError(err::DivisionByZero, "QOR", "Division by zero");
    return a / b;
}

} // namespace

std::string getFittings(const Session& s, int p) {
    std::string text;
    // If the step fails, text keeps what was built before the failure.
    trapStep(s, "ReportFileExport", "getFittings", 1, [&] {
        const NetworkTables& n = s.net;
        const int elbows = n.PipeInts(p, pi::GeometryElbows);
        const int tees = n.PipeInts(p, pi::GeometryTees);
        const int couplings = n.PipeInts(p, pi::VjCouplings);
        if (elbows > 0) text = signedInt(elbows) + "E";
        // The tees are put in front of the elbows, and the couplings are added after them with
        // std::to_string, so no blank is added. With 2 elbows, 3 tees and 1 coupling the text is
        // signedInt(3)+"T"+signedInt(2)+"E"+"1V".
        if (tees > 0) text = signedInt(tees) + "T" + text;
        if (couplings > 0) text += std::to_string(couplings) + "V";
    });
    return text;
}

std::vector<PropertyRow> pipePropertyRows(const Session& s, int p) {
    const NetworkTables& n = s.net;
    const PipeDataTables& pd = s.pipeData;
    std::vector<PropertyRow> rows;
    // A press that picked nothing leaves the list empty.
    if (p < 1) return rows;
    // Each row is one statement: a failure is reported and the rest follow.
    auto add = [&](long line, auto&& make) {
        PropertyRow r;
        // The row is kept when trapStep returns true. Otherwise it is kept when make set its item
        // before stopping, which keeps the item with whatever value was reached.
        if (trapStep(s, "frmInspector", "pipeData", line, [&] { make(r); }) || !r.item.empty()) rows.push_back(r);
    };
    const bool calculated = s.IntVars[iv::CalcState] == 3;
    // The pipe type indexes the bore, material and name tables. A size of 0 means it is chosen
    // automatically.
    const int type = n.PipeInts(p, pi::PipeType);
    const int size = n.PipeInts(p, pi::NominalSize);

    add(1, [&](PropertyRow& r) {
        r.item = "Node No";
        r.value = signedInt(n.PipeInts(p, pi::StartNode)) + " - " + signedInt(n.PipeInts(p, pi::EndNode));
    });
    add(2, [&](PropertyRow& r) {
        r.item = "DN (ID)";
        // A size of 50 with a bore of 53.1 in BoreTable[type][SizeIndex] gives "50.mm (53.10)". A
        // size of 0 gives "AUTO".
        r.value = size == 0 ? "AUTO"
                            : upToTwoDecimals(size) + "mm (" +
                                  formatFixed(row(row(pd.BoreTable, type), n.PipeInts(p, pi::SizeIndex)), 2) + ")";
    });
    add(3, [&](PropertyRow& r) {
        r.item = "Pipe Type";
        // Column 0 of the type's row is its name, followed by the Hazen C of the material at
        // single precision.
        r.value = row(pd.PipeTypeNames, type)[0] + " (" +
                  strNumSingle(float(row(pd.PipeMaterialTable, type)[pmt::HazenC])) + ")";
    });
    add(4, [&](PropertyRow& r) {
        const float length = float(n.PipeFloats(p, pf::PipeLength));
        const float total = float(n.PipeFloats(p, pf::TotalLength));
        r.item = "Pipe Length";
        r.value = formatFixed(length, 3);
        // The total length is added in brackets only when it is non-zero and differs from the
        // length, compared as floats.
        if (total != 0 && total != length) r.value += " (" + formatFixed(total, 3) + ")";
        r.units = "m";
    });
    add(5, [&](PropertyRow& r) {
        r.item = "Pipe Fittings";
        // A ValveType outside FittingNames throws inside this row, so only the item "Pipe
        // Fittings" remains.
        r.value = Trim(getFittings(s, p)) + " " + Trim(row(pd.FittingNames, n.PipeInts(p, pi::ValveType))[0]);
    });
    if (calculated) {
        auto result = [&](long line, const char* item, double value, const char* units, int places) {
            add(line, [&](PropertyRow& r) {
                r.item = item;
                r.value = formatFixed(value, places);
                r.units = units;
            });
        };
        result(6, "Pressure Drop", n.PipeFloats(p, pf::FrictionDrop), "bar", 3);
        result(7, "Start Pressure", n.PipeFloats(p, pf::StartPressure), "bar", 3);
        result(8, "End Pressure", n.PipeFloats(p, pf::EndPressure), "bar", 3);
        add(9, [&](PropertyRow& r) {
            r.item = "Static";
            // Metres of this fluid per bar. WaterMetresPerBar 10.2 with SG 1.02 gives 10, so a
            // static head of 25 m shows 2.500 bar. An SG of 0 is reported as division by zero.
            const double metresPerBar = divide(s.FloatVars[fv::WaterMetresPerBar], s.FloatVars[fv::FluidSg]);
            r.value = formatFixed(divide(n.PipeFloats(p, pf::StaticHead), metresPerBar), 3);
            r.units = "bar";
        });
        result(10, "Flow", n.PipeFloats(p, pf::PipeFlow), "L/min", 1);
        result(11, "Velocity", n.PipeFloats(p, pf::Velocity), "m/s", 1);
    }

    const int h = n.PipeInts(p, pi::HeadRow);
    if (h <= 0) return rows;
    add(13, [](PropertyRow&) {}); // an empty row before the head
    add(14, [&](PropertyRow& r) {
        r.item = "Head No.";
        r.value = formatFixed(h, 0);
    });
    // A head whose code row is 0 or less ends the list after its number.
    if (n.HeadFloats(h, hf::HeadCodeRow) <= 0) return rows;
    auto headRow = [&](long line, const char* item, const std::string& value, const char* units) {
        add(line, [&](PropertyRow& r) {
            r.item = item;
            r.value = value;
            r.units = units;
        });
    };
    const double flow = n.HeadFloats(h, hf::HeadFlow);
    const double area = n.HeadFloats(h, hf::HeadArea);
    const double minimum = n.HeadFloats(h, hf::HeadMinPressure);
    const double density = n.HeadFloats(h, hf::HeadDensity);
    headRow(15, "Head Code", formatFixed(n.HeadFloats(h, hf::HeadCodeRow), 0), "");
    headRow(16, "K-Factor", formatFixed(n.HeadFloats(h, hf::KFactor), 2), "");
    // Before a calculation only the required values are listed.
    if (!calculated) {
        headRow(17, "Pressuer Min", formatFixed(minimum, 2), "bar");
        headRow(18, "Area", formatFixed(area, 2), "m2");
        headRow(19, "Reqd. dens", formatFixed(density, 2), "mm/min");
        return rows;
    }
    headRow(20, "Pres - Atl (Min)",
            formatFixed(n.HeadFloats(h, hf::HeadPressure), 2) + " - (" + formatFixed(minimum, 2) + ")", "bar");
    headRow(21, "Flow)", formatFixed(flow, 2), "l/min");
    headRow(22, "Area", formatFixed(area, 2), "m2");
    headRow(23, "Height", formatFixed(n.HeadFloats(h, hf::HeadHeight), 3), "m");
    // Both must be positive so the division is defined. A flow of 75 over an area of 12 shows "6.3
    // - (" followed by the required density.
    if (flow > 0 && area > 0)
        headRow(24, "Atl dens - (Reqd. dens)", formatFixed(flow / area, 1) + " - (" + formatFixed(density, 1) + ")",
                "mm/min");
    return rows;
}

bool highlightPipe(const Session& s, DrawSurface& pic, int pipe, int& lastPipe) {
    const NetworkTables& n = s.net;
    // The same pipe picked twice is not drawn plain in between.
    if (lastPipe != 0 && lastPipe != pipe) drawPipeOver(s, pic, lastPipe, PlainPipeColour);
    // Line width 1 up to WeldedElbowSize, 2 above it.
    pic.setLineWidth(n.PipeInts(pipe, pi::NominalSize) <= s.IntVars[iv::WeldedElbowSize] ? 1 : 2);
    const bool placed = n.PipeScreenXY(pipe, sxy::StartX) != 0 && n.PipeScreenXY(pipe, sxy::StartY) != 0 &&
                        n.PipeScreenXY(pipe, sxy::EndY) != 0;
    if (placed) {
        drawPipeOver(s, pic, pipe, HighlightColour);
        lastPipe = pipe;
    }
    // Presented even when the pipe was not placed, so the old pipe's plain redraw still shows.
    pic.present();
    return placed;
}

} // namespace qor
