#include "checker/pipe_run.h"

#include <cmath>
#include <string>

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

SlopeTags slopeTags(const Session& s) {
    const std::string tags = upperAscii(s.ProjectLines[hl::InstallationNumbers]);
    const bool off = tags.find("-LC") != std::string::npos;
    return {off, !off && tags.find("+WR") != std::string::npos};
}

std::optional<double> beforeRunPerRise(const PipeBefore& before, double direction, double slope, SlopeTags tags) {
    if (tags.off || !tags.movesBefore) return std::nullopt;
    const double sum = std::fabs(slope) + std::fabs(before.slope);
    const double turn = std::floor(direction - before.direction);
    const bool steep = (turn == 0 && std::floor(sum) == 90 && before.slope < 0 && slope > 45) ||
                       (turn == 180 && slope < -45);
    if (!steep || !(sum > 89 && sum < 91)) return std::nullopt;
    return std::tan(before.slope * CheckDegToRad);
}

double runPerLength(double slope) { return storedRun(1, slope).run; }

PipeRun slopedRunAfter(const PipeBefore& before, int start, double length, double direction, double slope,
                       bool noSlopeRules) {
    PipeRun r = storedRun(length, slope);
    if (const double k = runPerRiseBefore(before, start, direction, slope, noSlopeRules); k != 0) {
        r.run += before.rise * k;
        r.rise = r.run * std::tan(slope * CheckDegToRad);
    }
    return r;
}

PipeRun pipeRunAfter(const PipeBefore& before, int start, double length, double direction, double slope,
                     bool noSlopeRules) {
    PipeRun r = slopedRunAfter(before, start, length, direction, slope, noSlopeRules);
    if (direction == dir::Up) r.rise = r.run;
    if (direction == dir::Down) r.rise = -r.run;
    return r;
}

} // namespace qor

// ---- A loop's closing pipe.
namespace qor {

ClosingWay closingWay(double dx, double dy, double dz, double read) {
    const double rad = CheckDegToRad;
    double dir = read;
    if (std::fabs(dy) > 0.02) {
        dir = std::atan(dx / dy) / rad;
        if (dy < 0) dir += 180;
        if (dy > 0 && dx < 0) dir += 360;
    }
    if (dir >= 360) dir = 0;
    if (std::fabs(dy) < 0.02) {
        dir = dx > 0 ? 90 : 270;
        if (std::fabs(dx) < 0.02) dir = dz < 0 ? dir::Down : dir::Up;
    }
    if (std::fabs(dir - 360) < 0.1) dir = 0;
    const bool vertical = std::fabs(dir) > 360;
    double h = std::sqrt(dx * dx + dy * dy);
    if (vertical) h = std::sqrt(h * h + dz * dz);
    if (h < 0.01) h = 0.01;
    return {dir, h, vertical ? 0 : std::atan(dz / h) / rad};
}

} // namespace qor
