// The sizing criteria of frmCalcAutoSize without the window: the furthest
// and nearest heads, the information text, the criteria stored on OK with
// their clamps, and the removal of every pipe size.
#pragma once
#include <optional>
#include <string>

#include "checker/checker.h"
#include "core/session.h"
#include "platform/typed_number.h"

namespace qor {

// FurthestHeadDistance/Node and NearestHeadDistance/Node over every head
// record: the path length from the source along the pipes upstream of the
// head's pipe. Stored in the registers.
void findHeadDistances(Session& s);

// The five lines of Label2, each ended by NewLine.
std::string sizingInformationText(const Session& s);

// The fields of the four boxes ot(0..3), in their order: each takes any
// number the last-state file keeps; OK then brings the chosen criterion's
// limit and the minimum size into their ranges.
const NumberField& sizingField(int box);

// What the dialog holds when OK is pressed: the chosen criterion (0 when no
// option is selected) and the numbers read from the four boxes.
struct SizingInput {
    int criterion = 0;
    double velocity = 0;     // ot(0), m/s
    double lossPerMetre = 0; // ot(1), mbar/m
    double totalLoss = 0;    // ot(2), bar
    double minSize = 0;      // ot(3), mm
};

// cmdOK_Click without the window and the re-check, once its boxes are read:
// the criterion taken, the chosen criterion's limit and the minimum size
// clamped, the per-metre limit of criterion 3, CancelRequested 0.
void acceptSizingCriteria(Session& s, const SizingInput& in);

// The per-metre limit of criterion 3. A furthest head at the source (or no
// head at all) gives no path to share the loss over: the previous limit then
// stays.
void setLossPerMetreFromTotal(Session& s);

// Every pipe's size removed and its line rewritten, one undo step under the
// label given, then the re-check when one is given (the sizing dialog re-reads
// only on its OK). The caller has asked the question.
void zeroAllPipeSizes(Session& s, const std::string& label = "All pipe size set to 0 mm",
                      std::optional<CheckMode> check = std::nullopt);

} // namespace qor
