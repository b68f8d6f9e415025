#include "checker/pipe_run.h"

#include <cmath>

#include "core/header_lines.h"
#include "core/network_tables.h"
#include "core/session.h"
#include "platform/text.h"

namespace qor {

PipeRun storedRun(double length, double slope) {
    const double rad = CheckDegToRad;
    if (std::fabs(slope) > 45)
        return {length * std::tan((90 - std::fabs(slope)) * rad), length * (slope > 0 ? 1 : -1)};
    return {length, length * std::tan(slope * rad)};
}

double runPerRiseBefore(const PipeBefore& before, int start, double direction, double slope, bool noSlopeRules) {
    if (noSlopeRules) return 0;
    const double sum = std::fabs(slope) + std::fabs(before.slope);
    const double back = std::floor(before.direction - direction);
    // Turning back from a steep pipe that ends where this one starts.
    const bool turningBack = (back == 180 || back == -180) && before.slope > 45 && before.endNode == start &&
                             sum > 89 && sum < 91;
    // Going on the same way, rising.
    const bool goingOn = back == 0 && slope > 0 && slope < 45 && std::floor(sum) == 90;
    return turningBack || goingOn ? std::tan(slope * CheckDegToRad) : 0;
}

bool slopeRulesOff(const Session& s) {
    return upperAscii(s.ProjectLines[hl::InstallationNumbers]).find("-LC") != std::string::npos;
}

PipeRun pipeRunAfter(const PipeBefore& before, int start, double length, double direction, double slope,
                     bool noSlopeRules) {
    PipeRun r = storedRun(length, slope);
    if (const double k = runPerRiseBefore(before, start, direction, slope, noSlopeRules); k != 0) {
        r.run += before.rise * k;
        r.rise = r.run * std::tan(slope * CheckDegToRad);
    }
    if (direction == dir::Up) r.rise = r.run;
    if (direction == dir::Down) r.rise = -r.run;
    return r;
}

} // namespace qor
