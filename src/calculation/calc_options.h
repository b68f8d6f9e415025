// The calculation options of frmCalc without the window: what the dialog
// shows when it loads, what its OK stores (supply, warning limits, the most
// remote head node) and what its unload stores (the report comment). Texts
// are kept as the project holds them (Windows-1252).
#pragma once
#include <string>
#include <vector>

#include "core/session.h"
#include "core/supply_curve.h"
#include "platform/typed_number.h"

namespace qor {

// What frmCalc shows after Form_Load.
struct CalcOptionsView {
    std::vector<std::string> supplies; // combo entries: trimmed names of rows 1..WaterSupplyCount, each the row its name finds
    std::string supplyText;            // combo text: the stored name of the supply line 10 finds, else the line
    std::string limits[3];             // ot(0..2): minimum velocity, maximum velocity, maximum pressure drop
    std::string nodeText;              // ot(3)
    bool nodeEnabled = false;
    bool findTicked = true;            // "Allow QOR to find the most remote head"
    bool noMrhTicked = false;          // "MRH is not required"
    std::string comment;               // header line 18, trimmed
    std::string label5, label6;        // design parameters
    bool labelsWarn = false;           // light red: the heads cover less than the design area
    std::string supplyNote;            // supplyNotUsedNote for the combo text
    bool partSave = false;
    bool calcSource = false;
};

// How a run takes the supply a name gives: the stored row storedSupplyRow
// finds (core/supply_curve.h; 0 for
// none) and whether its curve is used. A stored supply whose first pressure
// is 0.5 bar or less, or whose name begins "NON" in any letter case, is not
// used; the run then balances to the demand alone.
enum class SupplyUse { Used, NoneNamed, NotFound, LowFirstPressure, NamedNon };
struct SupplyChoice {
    int row = 0;
    SupplyUse use = SupplyUse::NoneNamed;
};
SupplyChoice chooseSupply(const Session& s, const std::string& name);
// A supply named and not used (not stored on this machine, as for a project
// moved from another, or set aside by the rule above) must not pass in
// silence: the note that says so, or an empty text when the supply is used
// or the name is empty or "None".
std::string supplyNotUsedNote(const Session& s, const std::string& name);
// That note for the supply the project names (header line 10): what every
// output of the run's figures carries with them (the summary, its clipboard
// text and results log, the printouts and the report-data export).
std::string projectSupplyNote(const Session& s);

// Form_Load without the window: the view above, the status text, and
// CancelRequested 1 (any way out but an accepted OK cancels the run).
CalcOptionsView loadCalcOptions(Session& s);

// The fields of the three limit boxes, in the order of their boxes, and of
// the node box: what OK reads from each. A limit takes any number the
// last-state file keeps (its own range is checked after the corrections); a
// node any 16-bit node number.
const NumberField& calcLimitField(int limit);
const NumberField& remoteHeadNodeField();

// What the user leaves in the dialog when pressing OK: the limits as read
// from their boxes (and as the boxes show them, for a refusal's message),
// the node box's text and its number.
struct CalcOptionsInput {
    std::string supplyText;
    double limits[3] = {0, 0, 0};
    std::string limitTexts[3];
    std::string nodeText;
    double node = 0;
};

enum class CalcOptionsResult {
    Accepted,        // CancelRequested 0: the dialog unloads
    LimitRefused,    // the message was shown, nothing stored; the dialog stays open
    NodeWithoutHead, // the message was shown; the dialog stays open
    SupplyRefused,   // the supply's name is no header line the file holds: told, nothing stored
};

// cmbOK_Click without the window, once its boxes are read. Writes header
// line 10 (DataChanged when it changes), SelectedWaterSupply 1, the three
// limits (INI "CalcOptions" keys as read, the registers with the
// corrections: a minimum velocity above the maximum becomes 0, a maximum
// pressure drop below 0.1 bar becomes 0.1), RemoteHeadNodeText and
// RemoteHeadGiven. A limit that, corrected, lies outside the range the
// last-state file keeps it in is refused with a message before anything is
// written; refusedLimit then tells its box.
CalcOptionsResult acceptCalcOptions(Session& s, const CalcOptionsInput& in, int* refusedLimit = nullptr);

// Form_Unload: header line 18 = the comment as typed; DataChanged when the
// comment changes, so a new comment is never lost without the save question.
// False, and nothing stored, for a comment the project file cannot hold
// there (the window refuses it before it unloads).
bool storeCalcComment(Session& s, const std::string& comment);

// cmbCancel_Click without the window: the report menus disabled and
// CancelRequested 1. The close box cancels as well but leaves the menus.
void cancelCalcOptions(Session& s);

// The node-box rules of the two most-remote-head check boxes.
struct MrhBoxes {
    bool findTicked;
    bool noMrhTicked;
    std::string nodeText;
    bool nodeEnabled;
};
// chkFind_MRH clicked, leaving it ticked as given.
MrhBoxes clickFindMrh(MrhBoxes b);
// chkNo_MRH clicked, leaving it ticked as given.
MrhBoxes clickNoMrh(MrhBoxes b);

} // namespace qor
