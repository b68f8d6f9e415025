// Global changes on the pipes selected for them (GroupSelected 1): node
// numbers in a range, size and type, lengths, slopes, head codes and head
// areas. Apply changes the pipe and head tables and marks each revised pipe
// (GlobalRevised 1); OK rebuilds the marked pipes' lines as one undo step
// and re-reads; the close box re-reads the unchanged lines instead.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace qor {

struct Session;

// The dialog's text boxes tb(0..6) and lists cb(0..9) by meaning.
namespace gbox {
inline constexpr int LowNode = 0;          // lowest node of the range
inline constexpr int HighNode = 1;         // highest node of the range
inline constexpr int Increment = 2;
inline constexpr int NewLength = 3;
inline constexpr int NewSlope = 4;         // of single pipes
inline constexpr int NewMatchingSlope = 5;
inline constexpr int NewHeadArea = 6;
inline constexpr int Count = 7;
} // namespace gbox
namespace glist {
inline constexpr int OldSize = 0;
inline constexpr int NewSize = 1;
inline constexpr int OldType = 2;
inline constexpr int NewType = 3;
inline constexpr int Length = 4;
inline constexpr int Slope = 5;
inline constexpr int MatchingSlope = 6;
inline constexpr int OldHeadCode = 7;
inline constexpr int NewHeadCode = 8;
inline constexpr int HeadArea = 9;
inline constexpr int Count = 10;
} // namespace glist
inline constexpr int GlobalMaxValues = 34; // distinct values a list offers
inline constexpr const char* NoHeadCodeEntry = "No head or nozzle";

// "Global changes on 12 pipes and 3 heads".
std::string globalChangesCaption(const Session& s);

// The first tab as a fill leaves it: lowest and highest node of the selected
// pipes, increment "0".
std::array<std::string, 3> nodeRangeDefaults(const Session& s);

// The pipe type an entry names (the last type of that name), 0 for none.
int pipeTypeOfEntry(const Session& s, const std::string& entry);
std::string sizeEntry(int nominalSize); // "50 mm"

// Second tab. The lists as the fill leaves them before the choice rules run.
struct SizesTab {
    std::vector<std::string> oldSizes, newSizes, oldTypes, newTypes; // cb(0), cb(1), cb(2), cb(3)
};
SizesTab fillSizesTab(const Session& s);
// Old sizes offered for a chosen old type; new sizes a chosen new type has.
std::vector<std::string> oldSizesOfType(const Session& s, int type);
std::vector<std::string> newSizesOfType(const Session& s, int type);
// The entry of sizes that shows the remembered size, else 0 (-1 when empty).
int entryForSize(const std::vector<std::string>& sizes, const std::string& remembered);

// Third tab: lengths, slopes and the slopes from 0 to 45; the boxes as the
// lists' shown entries leave them.
struct LengthsTab {
    std::vector<std::string> lengths, slopes, matching; // cb(4), cb(5), cb(6)
    std::string newLength, newSlope, newMatching;        // tb(3), tb(4), tb(5)
};
LengthsTab fillLengthsTab(const Session& s);

// Fourth tab: head codes of the selected heads ("No head or nozzle" first),
// every head code, the head areas; writes the no-head text into row 0 of the
// head-code table.
struct HeadsTab {
    std::vector<std::string> oldCodes, newCodes, areas; // cb(7), cb(8), cb(9)
    std::string newArea;                               // tb(6)
};
HeadsTab fillHeadsTab(Session& s);

// A box left: the value kept in its range and written with its decimals.
// nodeBoxes are the texts of tb(0..2), which the node rules compare. The
// boxes' texts here and below are read as every box is read: the window
// refuses one that is no number before it calls them.
struct GlobalBoxText {
    std::string text;
    bool clamped = false;
};
GlobalBoxText leaveGlobalBox(int box, const std::string& text, const std::array<std::string, 3>& nodeBoxes);
// The key typed into box: 0 drops it; a comma becomes a point.
char filterGlobalKey(int box, char key);

// Apply on each tab; each returns the number of changes it made and shows
// its messages. The node shift also returns the first tab's new texts.
struct NodeShift {
    int changes = 0;
    std::array<std::string, 3> boxes;
};
NodeShift applyNodeNumbers(Session& s, const std::array<std::string, 3>& boxes);
int applySizesTypes(Session& s, const std::string& oldSize, const std::string& newSize, const std::string& oldType,
                    const std::string& newType);
int applyLengthsSlopes(Session& s, const std::string& oldLength, const std::string& newLength,
                       const std::string& oldSlope, const std::string& newSlope, const std::string& oldMatching,
                       const std::string& newMatching);
int applyHeadsAreas(Session& s, const std::string& oldCode, const std::string& newCode, const std::string& oldArea,
                    const std::string& newArea);

// OK: the revised pipes' lines, one undo step, the re-read; close runs
// before the re-read. The lines are read back before they are committed:
// a renumbering that would cut a node in two or join two nodes, or a change
// that would move a node of a pipe it did not change, is refused, said why,
// and the network is left as its lines hold it (Refused). The close box: the
// tables read again from the lines when anything was applied. Both clear
// the selection and close.
enum class GlobalCommit { Unchanged, Committed, Refused };
GlobalCommit commitGlobalChanges(Session& s, const std::function<void()>& close = {});
void cancelGlobalChanges(Session& s);

} // namespace qor
