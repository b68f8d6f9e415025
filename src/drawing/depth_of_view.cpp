/*
 * Supplies the depth-of-view dialog: a prompt built from the job's height range, its two boxes
 * prefilled with the current filter bounds, their field descriptions, and what OK and Cancel store
 * in FloatVars. OK sets HeightFilterOn to 2 and stores corrected bounds; Cancel sets it to 1 and
 * leaves the bounds alone.
 */
#include "drawing/depth_of_view.h"

#include "core/format.h"
#include "core/last_state.h"

namespace qor {

namespace {

// Removes the leading spaces a formatted number may carry; a text made only of blanks gives empty
// text.
std::string withoutLeadingBlanks(const std::string& t) {
    const auto a = t.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : t.substr(a);
}

} // namespace

std::string depthOfViewLabel(const Session& s) {
    const auto& F = s.FloatVars;
    return "Current heights on job are from " + fmtNum(F[fv::MinZ], 5, 1) + " to " + fmtNum(F[fv::MaxZ], 5, 1) +
           " m" + s.NewLine + s.NewLine + "You can restrict the pipes shown on subsequent elevations" +
           " and isometrics by giving the appropriate minimum and maximum" +
           " heights below or click on 'Cancel' to show all the pipes.";
}

std::pair<std::string, std::string> depthOfViewTexts(const Session& s) {
    const auto& F = s.FloatVars;
    return {withoutLeadingBlanks(fmtNum(F[fv::HeightFilterMin], 5, 1)),
            withoutLeadingBlanks(fmtNum(F[fv::HeightFilterMax], 5, 1))};
}

const NumberField& minimumHeightField() {
    static const NumberField field{"the minimum height", kept::Unbounded};
    return field;
}

const NumberField& maximumHeightField() {
    static const NumberField field{"the maximum height", kept::Unbounded};
    return field;
}

void depthOfViewOk(Session& s, double minimum, double maximum) {
    auto& F = s.FloatVars;
    F[fv::HeightFilterOn] = 2;
    F[fv::HeightFilterMin] = minimum;
    F[fv::HeightFilterMax] = maximum;
    // The order matters: the minimum is first raised to 0 and the maximum lowered to
    // HeightBandTop. A maximum that is then not above the minimum becomes the minimum plus 3, so
    // 10 and 5 become 10 and 13.
    if (F[fv::HeightFilterMin] < 0) F[fv::HeightFilterMin] = 0;
    if (F[fv::HeightFilterMax] > HeightBandTop) F[fv::HeightFilterMax] = HeightBandTop;
    if (F[fv::HeightFilterMax] <= F[fv::HeightFilterMin]) F[fv::HeightFilterMax] = F[fv::HeightFilterMin] + 3;
}

void depthOfViewCancel(Session& s) { s.FloatVars[fv::HeightFilterOn] = 1; }

} // namespace qor
