// The numeric image of the project's pipe lines: pipe, head, node and loop
// tables with fixed capacities, allocated once and rebuilt by every check.
// Rows keep their 1-based numbering (row 0 of the pipe table is the source
// point). Every element access is range-checked and raises error 9
// "Subscript out of range", so a bad row number reaches the checker's error
// trap instead of another table's memory.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace qor {

// Capacities (highest index of each table).
inline constexpr int PipeRowsTop = 5019;     // PipeInts / PipeFloats rows 0..5019
inline constexpr int HeadRowsTop = 1559;     // HeadFloats rows 0..1559, above the limit of 1500
inline constexpr int LoopRowsTop = 1000;     // LoopPipes rows 0..1000
inline constexpr int LoopListTop = 19999;    // LoopPipeList 0..19999
inline constexpr int NodeNumberTop = 9999;   // NodeUse rows 0..9999
inline constexpr int PipeTypeRowsTop = 50;   // LengthByTypeSize types 0..50
inline constexpr int SizeIndexTop = 30;      // LengthByTypeSize sizes 0..30
inline constexpr int HeadCodeRowsTop = 400;  // HeadCodeStats codes 0..400
inline constexpr int PipeIntCols = 24;
inline constexpr int PipeFloatCols = 24;
inline constexpr int HeadFloatCols = 21;

// PipeInts columns.
namespace pi {
inline constexpr int OptimiserMark = 0;
inline constexpr int UpstreamPipe = 1;
inline constexpr int SizeIndex = 2;
inline constexpr int NominalSize = 3;
inline constexpr int VjCouplings = 4;
inline constexpr int HeadRow = 5;
inline constexpr int PipeType = 6;
inline constexpr int ValveType = 7;
inline constexpr int GeometryElbows = 8;
inline constexpr int GeometryTees = 9;
inline constexpr int StartNode = 10;
inline constexpr int EndNode = 11;
inline constexpr int LoopPartner = 12;
inline constexpr int PipeMark = 13;
inline constexpr int ProjectLineNo = 14;
inline constexpr int LastFeedPipe = 15;
inline constexpr int UpstreamCheckMark = 16;
inline constexpr int AddedElbows = 17;
inline constexpr int AddedTees = 18;
inline constexpr int GroupSelected = 19;
inline constexpr int SavedSizeIndex = 20;
inline constexpr int SavedNominalSize = 21;
inline constexpr int Unsized = 22;
// Set by an Apply of the global changes until their OK or close: the pipe's
// line must be rebuilt. (SavedSizeIndex keeps the optimiser's size.)
inline constexpr int GlobalRevised = 23;
} // namespace pi

// Values of PipeMark with a fixed meaning.
namespace mark {
inline constexpr int None = 0;
inline constexpr int Deleted = -1;          // written back as a "Z!Z!" line
inline constexpr int OptimiserUntouched = -6666; // OptimiserMark of every pipe read
} // namespace mark

// PipeFloats columns.
namespace pf {
inline constexpr int StartPressure = 0;
inline constexpr int PipeFlow = 1;          // the slope after a check, the flow after a calculation
inline constexpr int FrictionDrop = 2;
inline constexpr int EndNodeX = 3;          // EndNodeXYZ
inline constexpr int EndNodeY = 4;
inline constexpr int EndNodeZ = 5;
inline constexpr int PipeLength = 6;
inline constexpr int StaticHead = 7;
inline constexpr int TotalLength = 8;
inline constexpr int EndPressure = 9;
inline constexpr int Slope = 10;
inline constexpr int HorizontalLength = 11;
inline constexpr int HydrantFlow = 12;
inline constexpr int Velocity = 13;
inline constexpr int OrificeK = 14;
inline constexpr int ExtraDrop = 15;
inline constexpr int AddedLength = 16;
inline constexpr int CalcResult17 = 17;
inline constexpr int AbFlow = 18;           // AbValues
inline constexpr int AbPressure = 19;
inline constexpr int AbArea = 20;
inline constexpr int Direction = 21;
inline constexpr int Reserved22 = 22;
inline constexpr int Reserved23 = 23;
} // namespace pf

// Directions with a fixed meaning, degrees.
namespace dir {
inline constexpr double Up = 999.0;
inline constexpr double Down = -999.0;
} // namespace dir

// HeadFloats columns.
namespace hf {
inline constexpr int HeadArea = 0;
inline constexpr int HeadFlow = 1;
inline constexpr int HeadPressure = 2;
inline constexpr int CalcResult3 = 3;
inline constexpr int CalcResult4 = 4;
inline constexpr int HeadHeight = 5;
inline constexpr int KFactor = 6;
inline constexpr int HeadMinPressure = 7;
inline constexpr int HeadOrifice = 8;
inline constexpr int HeadDensity = 9;
inline constexpr int Reserved10 = 10;
inline constexpr int HeadPipe = 11;         // pipe row at whose end node the head sits
inline constexpr int AbPressure = 12;
inline constexpr int HeadCodeRow = 13;      // -1 for an "AB" output device
inline constexpr int HeadPlanX = 14;        // HeadPlanXY
inline constexpr int HeadPlanY = 15;
inline constexpr int Work16 = 16;
inline constexpr int Work17 = 17;
inline constexpr int Work18 = 18;
inline constexpr int Work19 = 19;
inline constexpr int Reserved20 = 20;
inline constexpr int OutputDeviceCode = -1;
} // namespace hf

// NodeUse columns.
namespace nu {
inline constexpr int Starts = 0;            // pipes read so far that start at the node
inline constexpr int Ends = 1;              // pipes read so far that end at it
inline constexpr int FirstEndPipe = 2;      // first pipe that ended at it, 0 while none
} // namespace nu

// LoopPipes columns: while reading the closing pipe and its partner, after
// loop finding the first and last position of the loop in LoopPipeList.
namespace lp {
inline constexpr int ClosingPipe = 0;
inline constexpr int PartnerPipe = 1;
inline constexpr int FirstPos = 0;
inline constexpr int LastPos = 1;
} // namespace lp

// HeadCodeStats columns.
namespace hcs {
inline constexpr int Orifice = 0;
inline constexpr int KFactor = 1;
inline constexpr int MinPressure = 2;
inline constexpr int HeadCount = 3;
inline constexpr int SmallestArea = 4;
inline constexpr int LargestArea = 5;
} // namespace hcs

// PipeScreenXY columns (drawing units).
namespace sxy {
inline constexpr int StartX = 0;
inline constexpr int StartY = 1;
inline constexpr int EndX = 2;
inline constexpr int EndY = 3;
} // namespace sxy

[[noreturn]] inline void tableIndexError() {
    throw QorError(err::SubscriptOutOfRange, "QOR", "Subscript out of range");
}

// A fixed table of rows 0..rowsTop and columns 0..cols-1.
template <class T>
class Grid {
public:
    Grid(int rowsTop, int cols) : rows_(rowsTop + 1), cols_(cols), data_(std::size_t(rows_) * cols_) {}
    T& operator()(int row, int col) {
        if (unsigned(row) >= unsigned(rows_) || unsigned(col) >= unsigned(cols_)) tableIndexError();
        return data_[std::size_t(row) * cols_ + col];
    }
    const T& operator()(int row, int col) const {
        if (unsigned(row) >= unsigned(rows_) || unsigned(col) >= unsigned(cols_)) tableIndexError();
        return data_[std::size_t(row) * cols_ + col];
    }
    // The columns of one row, for loops that read several of them: the row
    // is checked once, the columns are the caller's named constants.
    T* row(int r) {
        if (unsigned(r) >= unsigned(rows_)) tableIndexError();
        return data_.data() + std::size_t(r) * cols_;
    }
    const T* row(int r) const {
        if (unsigned(r) >= unsigned(rows_)) tableIndexError();
        return data_.data() + std::size_t(r) * cols_;
    }
    int rowsTop() const { return rows_ - 1; }
    int cols() const { return cols_; }
    T* data() { return data_.data(); }
    void fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }

private:
    int rows_;
    int cols_;
    std::vector<T> data_;
};

// A fixed list of elements 0..top.
template <class T>
class List {
public:
    explicit List(int top) : data_(std::size_t(top) + 1) {}
    T& operator[](int i) {
        if (unsigned(i) >= data_.size()) tableIndexError();
        return data_[std::size_t(i)];
    }
    const T& operator[](int i) const {
        if (unsigned(i) >= data_.size()) tableIndexError();
        return data_[std::size_t(i)];
    }
    int top() const { return int(data_.size()) - 1; }
    void fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }
    // Elements first..last, checked once.
    const T* range(int first, int last) const {
        if (first > last) return data_.data();
        if (unsigned(first) >= data_.size() || unsigned(last) >= data_.size()) tableIndexError();
        return data_.data() + first;
    }

private:
    std::vector<T> data_;
};

struct NetworkTables {
    Grid<int> PipeInts{PipeRowsTop, PipeIntCols};
    Grid<double> PipeFloats{PipeRowsTop, PipeFloatCols};
    Grid<double> HeadFloats{HeadRowsTop, HeadFloatCols};
    List<int> HeadSelected{HeadRowsTop};            // 1 = operating in the calculation
    Grid<int> NodeUse{NodeNumberTop, 3};
    Grid<int> LoopPipes{LoopRowsTop, 2};
    List<int> LoopPipeList{LoopListTop};            // +p along pipe p, -p against it
    Grid<double> LengthByTypeSize{PipeTypeRowsTop, SizeIndexTop + 1};
    Grid<double> HeadCodeStats{HeadCodeRowsTop, 6};
    // Drawn start and end points of each pipe; written by every redraw,
    // cleared by the checker, work storage of loop finding.
    Grid<double> PipeScreenXY{PipeRowsTop, 4};

    // Model-size limits (16-bit), set at start-up; checkModelLimits compares
    // the counts with them. A negative MaxLoops switches the loop test off.
    int MaxPipes = 5019;
    int MaxHeads = 1500;
    int MaxLoops = 1000;
};

} // namespace qor
