// The project lines 1..MaxProjectLines (slot 0 unused): the 18 header lines
// (core/header_lines.h), the pipe lines after them, "END", and what a file
// may hold after it. Everyone reads every line; nobody but the table's
// doors writes one:
//  - HeaderLineDoor (src/projectfiles/header_line.cpp): the header lines'
//    setter, which makes the save's check on each text first, the reader's
//    door (the lines of a file in) and the undo store's restore;
//  - PipeLineDoor (src/checker/pipe_line_door.cpp): the lines below the
//    header, written by the composer's store and the few narrow doors
//    beside it (the end line, a line marked in error, the lines emptied);
//  - StartUpfrm, which empties the lines below the header of a new session
//    and nothing else (its key, StartUpLinesKey, opens that one write);
//  - and for the tests alone, their stand-in for a file
//    (tests/support/project_lines_in.h).
// Each door holds a key of its own, which only it can make, and the key
// opens its writes and no other: no door reaches the table's insides, and
// the pipe lines' door writes no header line. Each door is defined in its
// one file alone, so a line written anywhere else does not compile (ctest
// project_lines_compile); the source check (ctest header_lines) keeps what
// a type cannot say, the casts around it.
// Every door keeps the fingerprint of the text it stored in each line, so a
// write past them all (a cast) shows as a line that does not hold what its
// door stored (storedByItsDoor), which the tests' witness asks of every line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/header_lines.h"

namespace qor {

struct Session;
void StartUpfrm(Session& s);
class HeaderLineDoor;
class PipeLineDoor;
namespace test {
struct ProjectLinesForTests;
}

// The highest line a project holds: ProjectLines 1..5019 (slot 0 unused).
inline constexpr int MaxProjectLines = 5019;

class ProjectLineTable;

// A line's fingerprint (64-bit FNV-1a): what a door stored, kept to compare
// with what the line holds.
inline std::uint64_t lineFingerprint(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// What every key is: had only from its door, made there as a temporary and
// handed on as one (guaranteed elision), never copied, moved or assigned. So
// no key can be taken from another object (a union's member, a cast
// reference): none could be passed on. Its destructor is its own, so that
// no key is trivially copyable and none is made of other bytes (bit_cast).
class DoorKey {
public:
    DoorKey(const DoorKey&) = delete;
    DoorKey(DoorKey&&) = delete;
    DoorKey& operator=(const DoorKey&) = delete;
    DoorKey& operator=(DoorKey&&) = delete;

protected:
    DoorKey() = default;
    ~DoorKey() {}
};

// What lets start-up empty the lines below the header, and nothing more:
// only StartUpfrm makes one.
class StartUpLinesKey final : DoorKey {
    friend void StartUpfrm(Session& s);
    StartUpLinesKey() = default;
};

// What opens the header lines' door's writes (any line, the undo store's
// restore, the lines below the header emptied): only HeaderLineDoor makes
// one.
class HeaderLinesKey final : DoorKey {
    friend class HeaderLineDoor;
    HeaderLinesKey() = default;
};

// What opens the writes below the header (the composer's store among them):
// only PipeLineDoor makes one.
class PipeLinesKey final : DoorKey {
    friend class PipeLineDoor;
    PipeLinesKey() = default;
};

// What opens the tests' stand-in for a file, below the header alone: only
// it makes one.
class TestLinesKey final : DoorKey {
    friend struct test::ProjectLinesForTests;
    TestLinesKey() = default;
};

// Lines 1..count of the table as they stood when it took them. Only the
// table makes one (ProjectLineTable::snapshot), so a restore puts back only
// lines the doors had written; an empty one holds no line.
class ProjectLineSnapshot {
public:
    ProjectLineSnapshot() = default;
    // The lines taken (1..count).
    int count() const { return lines_.empty() ? 0 : int(lines_.size()) - 1; }
    // Line i as taken; a line past the count reads empty.
    const std::string& operator[](std::size_t i) const {
        static const std::string none;
        return i < lines_.size() ? lines_[i] : none;
    }
    // Slots 0..count.
    std::vector<std::string>::const_iterator begin() const { return lines_.cbegin(); }
    std::vector<std::string>::const_iterator end() const { return lines_.cend(); }
    // The composer's serial of line i when the table took it (see
    // ProjectLineTable::composedSerial).
    std::uint64_t composedSerial(std::size_t i) const { return i < stores_.size() ? stores_[i] : 0; }
    // Whether line i held, when the table took it, the text its door had
    // stored (see ProjectLineTable::storedByItsDoor).
    bool storedByItsDoor(std::size_t i) const {
        return i >= lines_.size() || lineFingerprint(lines_[i]) == prints_[i];
    }
    bool operator==(const ProjectLineSnapshot& o) const { return lines_ == o.lines_; }

private:
    friend class ProjectLineTable;
    ProjectLineSnapshot(std::vector<std::string> lines, std::vector<std::uint64_t> stores,
                        std::vector<std::uint64_t> prints)
        : lines_(std::move(lines)), stores_(std::move(stores)), prints_(std::move(prints)) {}
    std::vector<std::string> lines_;
    std::vector<std::uint64_t> stores_;
    std::vector<std::uint64_t> prints_;
};

class ProjectLineTable {
public:
    using const_iterator = std::vector<std::string>::const_iterator;

    ProjectLineTable()
        : lines_(std::size_t(MaxProjectLines) + 1), stores_(lines_.size()),
          prints_(lines_.size(), lineFingerprint({})) {}
    // A copy is a table of its own (kept to compare, or to read); no table
    // is ever written whole over another.
    ProjectLineTable(const ProjectLineTable&) = default;
    ProjectLineTable& operator=(const ProjectLineTable&) = delete;
    ProjectLineTable& operator=(ProjectLineTable&&) = delete;

    const std::string& operator[](std::size_t i) const { return lines_[i]; }
    const std::string& at(std::size_t i) const { return lines_.at(i); }
    std::size_t size() const { return lines_.size(); }
    const_iterator begin() const { return lines_.cbegin(); }
    const_iterator end() const { return lines_.cend(); }
    const_iterator cbegin() const { return lines_.cbegin(); }
    const_iterator cend() const { return lines_.cend(); }
    // Every slot as it stands, 0 included: to compare.
    const std::vector<std::string>& lines() const { return lines_; }
    bool operator==(const ProjectLineTable& o) const { return lines_ == o.lines_; }

    // Lines 1..count as they stand (count clamped to the last line): what
    // an undo snapshot keeps, and all a restore takes.
    ProjectLineSnapshot snapshot(int count = MaxProjectLines) const {
        if (count < 0) count = 0;
        if (count > MaxProjectLines) count = MaxProjectLines;
        return ProjectLineSnapshot(std::vector<std::string>(lines_.begin(), lines_.begin() + count + 1),
                                   std::vector<std::uint64_t>(stores_.begin(), stores_.begin() + count + 1),
                                   std::vector<std::uint64_t>(prints_.begin(), prints_.begin() + count + 1));
    }

    // The serial of the composer's last store into line i (0: none since
    // the table was made), and of its last store anywhere: every line a
    // command commits below the header carries a serial above the one the
    // table had before it (a line moved down takes its serial along).
    std::uint64_t composedSerial(std::size_t i) const { return i < stores_.size() ? stores_[i] : 0; }
    std::uint64_t lastComposedSerial() const { return serial_; }

    // Whether line i holds the text its door stored last (the composer's
    // under its serial, the header setter's, the reader's ...): false only
    // for a line written past every door.
    bool storedByItsDoor(std::size_t i) const {
        return i >= lines_.size() || lineFingerprint(lines_[i]) == prints_[i];
    }

    // Start-up's one write: every line below the header emptied.
    void emptyBelowHeader(StartUpLinesKey) { clearLines(hl::FirstPipeLine); }

    // The header lines' door: any line, header lines among them; lines
    // 1..count of a snapshot back, each with its serial; the lines below
    // the header emptied.
    void setAnyLine(HeaderLinesKey, std::size_t i, std::string text) { put(i, std::move(text)); }
    void restore(HeaderLinesKey, const ProjectLineSnapshot& snap) { restore(snap); }
    void clearBody(HeaderLinesKey) { clearLines(hl::FirstPipeLine); }

    // The pipe lines' door and the tests' stand-in, below the header alone:
    // line i becomes text (any other line, a header line above all, is a
    // fault of the caller: std::logic_error, and nothing stored); lines
    // from..to emptied (to clamped to the last line); lines from..to moved
    // down by n (to + n at most the last line), the n they leave emptied.
    void setLine(PipeLinesKey, int i, std::string text) { setLine(i, std::move(text)); }
    void setLine(TestLinesKey, int i, std::string text) { setLine(i, std::move(text)); }
    void clearLines(PipeLinesKey, int from, int to) { clearLines(from, to); }
    void clearLines(TestLinesKey, int from, int to) { clearLines(from, to); }
    void moveDown(PipeLinesKey, int from, int to, int n) { moveDown(from, to, n); }
    void moveDown(TestLinesKey, int from, int to, int n) { moveDown(from, to, n); }
    // A header line named is refused by type.
    void setLine(PipeLinesKey, hl::HeaderLine, std::string) = delete;
    void setLine(TestLinesKey, hl::HeaderLine, std::string) = delete;
    void clearLines(PipeLinesKey, hl::HeaderLine, int) = delete;
    void clearLines(TestLinesKey, hl::HeaderLine, int) = delete;
    void moveDown(PipeLinesKey, hl::HeaderLine, int, int) = delete;
    void moveDown(TestLinesKey, hl::HeaderLine, int, int) = delete;
    void storeComposed(PipeLinesKey, hl::HeaderLine, std::string) = delete;
    // The composer's store, through the pipe lines' door alone: as setLine,
    // the line taking the next serial.
    void storeComposed(PipeLinesKey, int i, std::string text) {
        const std::size_t at = bodyIndex(i);
        put(at, std::move(text));
        stores_[at] = ++serial_;
    }

private:
    void setLine(int i, std::string text) { put(bodyIndex(i), std::move(text)); }
    void clearLines(int from, int to = MaxProjectLines) {
        for (int i = from; i <= to && i <= MaxProjectLines; ++i) put(bodyIndex(i), {});
    }
    void moveDown(int from, int to, int n) {
        if (n < 0) throw std::logic_error("project lines moved down by a negative count");
        if (n == 0 || from > to) return;
        bodyIndex(from);
        bodyIndex(to + n);
        for (int i = to; i >= from; --i) {
            lines_[std::size_t(i + n)] = std::move(lines_[std::size_t(i)]);
            stores_[std::size_t(i + n)] = stores_[std::size_t(i)];
            prints_[std::size_t(i + n)] = prints_[std::size_t(i)];
        }
        for (int i = from; i < from + n && i <= to; ++i) put(std::size_t(i), {});
    }
    void restore(const ProjectLineSnapshot& snap) {
        for (std::size_t i = 1; i < snap.lines_.size() && i < lines_.size(); ++i) {
            lines_[i] = snap.lines_[i];
            stores_[i] = snap.stores_[i];
            prints_[i] = snap.prints_[i];
        }
    }

    // Line i takes text, stored by no composer: its serial 0, its
    // fingerprint the text's.
    void put(std::size_t i, std::string text) {
        prints_.at(i) = lineFingerprint(text);
        stores_[i] = 0;
        lines_[i] = std::move(text);
    }

    static std::size_t bodyIndex(int i) {
        if (i < hl::FirstPipeLine || i > MaxProjectLines)
            throw std::logic_error("project line " + std::to_string(i) +
                                   (i >= hl::First && i <= hl::Last ? " is a header line: only its setter writes it"
                                                                    : " is out of range"));
        return std::size_t(i);
    }

    std::vector<std::string> lines_;
    std::vector<std::uint64_t> stores_;
    std::vector<std::uint64_t> prints_;
    std::uint64_t serial_ = 0;
};

} // namespace qor
