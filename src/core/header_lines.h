// The 18 header lines at the top of ProjectLines, by name. A header line is
// reached only through these names.
#pragma once

namespace qor::hl {

inline constexpr int ProjectName = 1;
inline constexpr int Address = 2;
inline constexpr int ProjectNumber = 3;
inline constexpr int DesignerReference = 4;
inline constexpr int DesignAuthority = 5;
inline constexpr int InsuranceCompany = 6;
inline constexpr int FluidText = 7;
inline constexpr int WeldedElbowsFrom = 8;
inline constexpr int PipeDataFile = 9;
inline constexpr int WaterSupply = 10;
inline constexpr int AreaReference = 11;
inline constexpr int InstallationNumbers = 12;
inline constexpr int HazardClass = 13;
inline constexpr int DesignDensity = 14;
inline constexpr int DesignArea = 15;
inline constexpr int DrawingNumbers = 16;
inline constexpr int IssueText = 17;
inline constexpr int Comments = 18;

inline constexpr int First = ProjectName;
inline constexpr int Last = Comments;     // pipe lines start on the line after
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
