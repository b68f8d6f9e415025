// A project finds its supply by one rule, in one function: the first 26
// letters of the name, blanks at either end and letter case aside. The
// sources hold no other matching of header line 10 with the stored supplies.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/supply_curve.h"
#include "support/test_paths.h"
#include "support/witnessed_session.h"

namespace qor::test {
namespace {

namespace fs = std::filesystem;

TEST(SupplyFinder, HeaderLineTenFindsTheStoredSupplyByItsFirst26Letters) {
    auto s = std::make_unique<WitnessedSession>();
    const std::vector<std::string> stored = {"None", "Town main - Riverside", "Riverside Estate ring main north",
                                             "Ch\xE2teau Road main", "  Pump house B  "};
    s->IntVars[iv::WaterSupplyCount] = int(stored.size());
    for (std::size_t k = 0; k < stored.size(); ++k) s->WaterSupplyNames[k + 1][0] = stored[k];
    const struct {
        const char* header;
        int row;
    } cases[] = {
        {"Town main - Riverside", 2},
        {"TOWN MAIN - RIVERSIDE", 2},
        {"town main - riverside", 2},
        {"  Town main - Riverside  ", 2},
        {"Riverside Estate ring main south", 3},
        {"RIVERSIDE ESTATE RING MAIN", 3},
        {"Riverside Estate ring main-south", 3},
        {"Riverside Estate ring mai", 0},
        {"Riverside Estate ring mail", 0},
        {"CH\xC2TEAU ROAD MAIN", 4},
        {"Pump house B", 5},
        {"pump house b   ", 5},
        {"NONE", 1},
        {"Town main", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(storedSupplyRow(*s, c.header), c.row) << "\"" << c.header << "\"";
    }
    // Rows past the count are not stored supplies.
    s->IntVars[iv::WaterSupplyCount] = 2;
    EXPECT_EQ(storedSupplyRow(*s, "Pump house B"), 0);
    // Of two rows named alike (an older last-state file), the last is found.
    s->IntVars[iv::WaterSupplyCount] = 5;
    s->WaterSupplyNames[5][0] = "TOWN MAIN - RIVERSIDE";
    EXPECT_EQ(storedSupplyRow(*s, "Town main - Riverside"), 5);
}

// The lines of a source file that match supply names outside the finder: a
// comparison by == or != of header line 10 (or of a name read from it) or of
// a stored supply's name with anything but a quoted text, and the count of
// letters written out again beside a supply's name.
std::vector<std::string> roadsAroundTheFinder(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);

    // Names that hold header line 10 in this file.
    static const std::regex fromLineTen(R"((\w+)\s*=\s*[^;=]*hl::WaterSupply[\])])");
    std::set<std::string> held;
    for (const std::string& l : lines)
        for (std::sregex_iterator m(l.begin(), l.end(), fromLineTen), end; m != end; ++m) held.insert((*m)[1]);
    std::string names = R"(ProjectLines\[hl::WaterSupply\]|hl::WaterSupply\))";
    for (const std::string& h : held) names += R"(|\b)" + h + R"(\b)";
    const std::regex lineTenLeft("(" + names + R"()\)*\s*(==|!=)\s*([^"\s]))");
    const std::regex lineTenRight(R"(([^"\s])\s*(==|!=)\s*(\w+\()*[\w.]*()" + names + ")");
    static const std::regex storedLeft(R"(WaterSupplyNames\[[^\]]*\]\[0\]\)*\s*(==|!=)\s*[^"\s])");
    static const std::regex storedRight(R"([^"\s]\s*(==|!=)\s*(\w+\()*[\w.]*WaterSupplyNames\[)");
    static const std::regex letters(R"((hl::WaterSupply|WaterSupplyNames)[^;]*\b26\b)");

    std::vector<std::string> found;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& l = lines[n];
        const auto comment = l.find("//");
        const std::string code = comment == std::string::npos ? l : l.substr(0, comment);
        if (std::regex_search(code, lineTenLeft) || std::regex_search(code, lineTenRight) ||
            std::regex_search(code, storedLeft) || std::regex_search(code, storedRight) ||
            std::regex_search(code, letters))
            found.push_back(file.filename().string() + ":" + std::to_string(n + 1) + ": " + l);
    }
    return found;
}

TEST(SupplyFinder, NoSourceMatchesASupplyNameOutsideTheFinder) {
    const fs::path src = fs::path(QOR_SOURCE_DIR) / "src";
    const fs::path finder = src / "core" / "supply_curve.cpp";
    // Comparisons that find no supply: a row picked in the tab is written
    // into the line as picked, and only when the line differs from it.
    const std::vector<std::pair<std::string, std::string>> writes = {
        {"project_data.cpp", "const bool renamed = line(s, hl::WaterSupply) != name;"},
        // The last-state file read back before it is written, name for name.
        {"last_state.cpp", "if (img.supplies[size_t(sup - 1)].names[0] != s.WaterSupplyNames[size_t(sup)][0])"},
    };
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        const fs::path& p = e.path();
        if (!e.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h") || p == finder) continue;
        ++files;
        for (const std::string& road : roadsAroundTheFinder(p)) {
            const bool write = std::any_of(writes.begin(), writes.end(), [&](const auto& w) {
                return road.rfind(w.first + ":", 0) == 0 && road.find(w.second) != std::string::npos;
            });
            if (!write) ADD_FAILURE() << road;
        }
    }
    EXPECT_GT(files, 100);
}

TEST(SupplyFinder, TheScanFindsTheRoadsItLooksFor) {
    const TempDir dir;
    const struct {
        const char* code;
        bool road;
    } cases[] = {
        // Roads of their own to the supply.
        {"    if (Trim(s.WaterSupplyNames[i][0]) == s.ProjectLines[hl::WaterSupply]) return i;", true},
        {"    const std::string& name = s.ProjectLines[hl::WaterSupply];\n"
         "    for (int i = 1; i <= 50; ++i)\n"
         "        if (Trim(s.WaterSupplyNames[i][0]) == name) return i;",
         true},
        {"    const std::string wanted = padded(s.ProjectLines[hl::WaterSupply], 26).substr(0, 26);", true},
        {"        if (name == supplyLine) matched = i;\n"
         "    const std::string& supplyLine = s.ProjectLines[hl::WaterSupply];",
         true},
        {"    if (carried.substr(0, carried.find('|')) == s.ProjectLines[hl::WaterSupply]) return carried;", true},
        {"    const std::string wanted = supplyNameKey(line(s, hl::WaterSupply));\n"
         "        if (supplyNameKey(f.supplies[std::size_t(k - 1)]) == wanted) {",
         true},
        {"    if (line(s, hl::WaterSupply) != name) {", true},
        {"    const std::string wanted = Trim(name);\n"
         "        if (Trim(s.WaterSupplyNames[std::size_t(r)][0]) == wanted) row = r;",
         true},
        {"        if (wanted == upper1252(s.WaterSupplyNames[k][0])) return k;", true},
        // The finder called, a quoted name, the line written.
        {"    const int row = projectSupplyRow(s);", false},
        {"    if (!sameSupplyName(line(s, hl::WaterSupply), name)) {", false},
        {"    if (s.WaterSupplyNames[std::size_t(row)][0] == \"None\") return 0;", false},
        {"    const bool named = chooseSupply(s, s.ProjectLines[hl::WaterSupply]).use == SupplyUse::Used;", false},
        {"    if (upperAscii(s.ProjectLines[hl::WaterSupply]) == \"NONE\") return;", false},
        {"    s.ProjectLines[hl::WaterSupply] = f.supplyName;", false},
        {"    // the name == the line (hl::WaterSupply) in a comment", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path file = dir / ("case" + std::to_string(++n) + ".cpp");
        std::ofstream(file) << c.code << "\n";
        EXPECT_EQ(!roadsAroundTheFinder(file).empty(), c.road) << c.code;
    }
}

} // namespace
} // namespace qor::test
