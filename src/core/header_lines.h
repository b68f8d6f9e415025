// The 18 header lines at the top of ProjectLines, by name. A header line is
// reached only through these names.
#pragma once

namespace qor::hl {

// A header line's name is of a type of its own, which reads as its number
// wherever a number is asked: the doors below the header refuse it by type
// (core/project_lines.h, checker/pipe_line_door.h), so a named header line
// given to them does not compile.
enum HeaderLine : int {
    ProjectName = 1,
    Address = 2,
    ProjectNumber = 3,
    DesignerReference = 4,
    DesignAuthority = 5,
    InsuranceCompany = 6,
    FluidText = 7,
    WeldedElbowsFrom = 8,
    PipeDataFile = 9,
    WaterSupply = 10,
    AreaReference = 11,
    InstallationNumbers = 12,
    HazardClass = 13,
    DesignDensity = 14,
    DesignArea = 15,
    DrawingNumbers = 16,
    IssueText = 17,
    Comments = 18,
    First = ProjectName,
    Last = Comments, // pipe lines start on the line after
};

inline constexpr int FirstPipeLine = Last + 1;

// The caption of the box each header line is entered in (the project data
// window's), for the messages that name a line.
inline const char* caption(int line) {
    static constexpr const char* captions[Last] = {
        "Project name",       "Address / location",    "Project number",          "Designers reference",
        "Design authority",   "Insurance company",     "Fluid",                   "Welded elbows above (mm)",
        "Pipe types data file", "Water supply",        "Area reference",          "Installation number",
        "Hazard classification", "Design density (mm/min)", "Design area (m2)",   "Drawing number(s)",
        "Issue number / date(s)", "Comments"};
    return line >= First && line <= Last ? captions[line - 1] : "";
}

} // namespace qor::hl
