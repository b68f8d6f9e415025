// The project data window's commands as logic: its opening (what every field,
// list and page shows), Apply (header lines, remembered replies, pipe lines
// from the pages, backup and save, re-check), Cancel and the closing. The
// window QORF02 holds a ProjectDataForm, shows it, lets the user edit it and
// hands it back to Apply; a program without windows can do the same.
//
// Texts in the form are Windows-1252, as ProjectLines.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "projectdata/header_fields.h"
#include "projectdata/text_pages.h"

namespace qor {

struct Session;

inline constexpr const char* NewProjectLabel = "New QOR Project...";
inline constexpr const char* ProjectDataPrompt =
    "Amend input data as required and click on 'Apply' or 'Cancel' to proceed";
inline constexpr const char* ProjectDataCaption = " - Project and Design Area Information - ";
inline constexpr int SupplyPointBoxes = 16; // wtext(0)..wtext(15)

// The window's boxes wtext(0..25) by meaning; 19..21 are not used.
namespace wt {
inline constexpr int FirstPoint = 0; // flow (L/min) and pressure (bar) of points 1..8 in pairs
inline constexpr int SupplyName = SupplyPointBoxes;
inline constexpr int HeadCodeReference = 17;
inline constexpr int PumpAdjustment = 18;
inline constexpr int Comments = 22;
inline constexpr int Orifice = 23;
inline constexpr int KFactor = 24;
inline constexpr int MinPressure = 25;
inline constexpr int Count = 26;
} // namespace wt

// Head-code detail boxes, in the order the opening fills them.
namespace hcf {
inline constexpr int Orifice = 0;   // wtext(23)
inline constexpr int KFactor = 1;   // wtext(24)
inline constexpr int MinPressure = 2; // wtext(25)
inline constexpr int Reference = 3; // wtext(17)
inline constexpr int Count = 4;
} // namespace hcf
// The box of each head-code detail, in hcf order.
inline constexpr int HeadCodeBoxes[hcf::Count] = {wt::Orifice, wt::KFactor, wt::MinPressure, wt::HeadCodeReference};

// What a calculation takes from the tables the water supply and head-code
// tabs store into at once: header line 10, the stored curve it names (with
// the pump adjustment) and the figures of every head code. A change to any
// of them leaves the last check's tables and results behind.
struct CalculationInputs {
    std::string supplyLine;
    std::array<double, 17> supply{};
    std::vector<std::array<std::string, 3>> headCodes; // orifice, K factor, minimum pressure as read
    bool operator==(const CalculationInputs&) const = default;
};
CalculationInputs calculationInputs(const Session& s);

struct ProjectDataForm {
    std::string caption;
    std::array<std::string, HeaderFieldCount> fields;              // pcombo(i) text
    std::array<std::vector<std::string>, HeaderFieldCount> lists;  // pcombo(i) drop-down list
    std::string comments;                                          // wtext(22)

    // Node/pipe pages; pagesEnabled is false for a new project (no lines yet).
    PageFill pages;
    bool pagesEnabled = true;

    // Head codes tab: the list as stored and the four detail boxes.
    std::vector<std::string> headCodes;
    std::array<std::string, hcf::Count> headCodeFields;

    // Water supply tab: names in row order, the selected position (-1 none),
    // the 16 point boxes, the name box wtext(16), the pump adjustment
    // wtext(18) and the "last used" label.
    std::vector<std::string> supplies;
    int selectedSupply = -1;
    std::array<std::string, SupplyPointBoxes> supplyPoints;
    std::string supplyName;
    std::string pumpAdjustment;
    std::string supplyLabel;
    bool supplyEditEnabled = false; // locked while "None" is shown

    bool newProjectFlag = false; // opened by the new-project command

    // The calculation's inputs as the opening found them; none for a new
    // project, which has no network to go stale.
    std::optional<CalculationInputs> calculationInputsAtOpen;
};

// The opening: fills the form from ProjectLines and the tables, reads the
// remembered replies, proposes the new-project defaults (only when header
// line 5 is empty) and ends with ProjectDataEdits and the tab modes at 0.
// It never changes header line 10: a line naming no stored supply leaves the
// supply list without a selection. Each step traps its own errors.
void openProjectData(Session& s, ProjectDataForm& f);

// The fields of the head-code detail boxes for the record at list position
// (from 0), read from the columns the selection uses.
std::array<std::string, 4> headCodeSelectionFields(const std::string& record, int position);

// The key filter of the window's other entry boxes wtext(i): a comma becomes
// a point; in every box but the names (16, 17) and the comments (22) only
// digits, the point and backspace pass. The pump adjustment (18) may be
// below 0 (a tank below the pump): a minus passes there too when the text
// the key makes, `after`, holds that one minus in front (blanks aside), and
// nothing is typed before a minus. Returns 0 for a dropped key.
char filterWtextKey(int index, char key, const std::string& after = {});

// All the rule above reads of `after`: whether it holds a minus, and whether
// its one minus stands in front. Only the pump adjustment reads it: the
// other boxes take a key whatever the text, so a long paste costs them its
// length only.
struct MinusPlace {
    bool any = false;
    bool inFront = false;
};
MinusPlace minusPlace(std::string_view text);
char filterWtextKey(int index, char key, MinusPlace minus);

// Shows supply row (from 1) in the form: its points, the name box, the pump
// adjustment and the label.
void showSupply(const Session& s, ProjectDataForm& f, int row);
// A choice in the supply list: the supply becomes the project's supply at
// once (header line 10, the project then marked changed) and the choice
// counts as an edit. Ignored while a supply is being added or edited. A
// name the name box would refuse typed (one the project file cannot hold
// as line 10, a letter Windows-1252 lacks) is told and nothing changes, as is
// a row that a later stored supply named alike hides (the finder takes the
// later one, storedSupplyRow): the message names that one.
// True when the supply was chosen.
bool selectSupply(Session& s, ProjectDataForm& f, int position);

struct ApplyResult {
    bool applied = false;    // false: refused, nothing changed, the window stays
    bool backupMade = false;
    bool saved = false;
};

// Apply up to the moment the window closes: writes the header lines with
// their defaults, grows and writes the remembered replies, turns the pages
// into pipe lines, records the change for undo when anything was edited,
// backs up and saves (something edited, no new project pending, a titled
// project) and keeps the new-project defaults. Refused with a message, before
// anything changes, when the pages hold more pipe lines than a project can.
ApplyResult applyProjectData(Session& s, ProjectDataForm& f);

// After the window has gone: calculation state and zoom reset, the result
// menus disabled, and the whole project read and checked again.
void finishProjectDataApply(Session& s);

// Whether the window, closed without Apply, leaves stored changes that the
// last check and calculation did not see: a supply saved or chosen, head
// codes saved, loaded or compacted.
bool calculationInputsChanged(const Session& s, const ProjectDataForm& f);

// After the window has gone without Apply, when calculationInputsChanged:
// the change takes the road of an edit (undo snapshot, re-check, redraw), so
// that results from before it no longer count as the project's.
void finishProjectDataCancel(Session& s);

// The closing, however the window ends: back to view mode.
void unloadProjectData(Session& s, ProjectDataForm& f);

// Cancel: the drawing redrawn; a pending new project is given up and the
// project is untitled and unchanged again. What the tabs have stored stays.
void cancelProjectData(Session& s);

// Apply, closing and re-check in one, for a program without windows.
ApplyResult ApplyProjectData(Session& s, ProjectDataForm& f);

} // namespace qor
