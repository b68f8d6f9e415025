// The calculation self-test without its window: the password-protected
// archive of test projects beside the program is unpacked into a fresh
// folder of its own, qortest.ini names the cases and their expected source
// duty, and each case is read, checked and calculated silently as an opened
// project is. The open project is offered for saving first and restored
// afterwards; the unpacked files are always deleted again.
#pragma once
#include <string>
#include <vector>

namespace qor {

struct Session;

inline constexpr const char* SelfTestArchive = "QOR_TEST_DATA_V2.dat";
inline constexpr const char* SelfTestIniName = "qortest.ini";
// Number, source and description of a failed load.
inline constexpr int SelfTestLoadError = -2147221404;
inline constexpr const char* SelfTestLoadSource = "QOR.frmTestData.Form_Load";
inline constexpr const char* SelfTestLoadDescription = "frmTestData component failure";

struct SelfTestCase {
    std::string ProjectFile;     // "\" followed by the "filename" value
    double CheckFlow = 0;        // L/min, expected
    double CheckPressure = 0;    // bar, expected
    double TestFlow = 0;         // L/min, calculated and rounded to 1 decimal
    double TestPressure = 0;     // bar, calculated and rounded to 3 decimals
    std::string ErrorText;       // why the case could not be calculated

    // A case that could not be calculated fails whatever its values.
    bool passed() const {
        return ErrorText.empty() && CheckFlow == TestFlow && CheckPressure == TestPressure;
    }
    std::string fileName() const { return ProjectFile.empty() ? ProjectFile : ProjectFile.substr(1); }
};

// Reasons shown for a case that was not calculated.
namespace selftestReason {
inline constexpr const char* FileMissing = "File cannote be found";
inline constexpr const char* NotPlainName = "The file name must be a plain name inside the test folder";
inline constexpr const char* Unreadable = "The project file cannot be read";
inline constexpr const char* CheckIncomplete = "The project's check did not finish";
inline constexpr const char* CalcIncomplete = "The calculation did not finish";
} // namespace selftestReason

// An expected value of qortest.ini: every capital "P" stands for the point,
// then the leading number is taken ("12P5" is 12.5, "12p5" is 12).
double selfTestValue(const std::string& text);

// True for a file name that stays inside the unpack folder: not empty, no
// folder separator of either kind, not "." or "..", no control character.
bool plainCaseFileName(const std::string& name);

// The cases of a qortest.ini. Throws the load error when the file cannot be
// read or has no usable "number".
std::vector<SelfTestCase> readSelfTestIni(const Session& s, const std::string& iniPath);

// Reads, checks and calculates one case of the unpack folder, leaving the
// rounded source duty (or the reason it has none) in the case. The case's
// own pipe data file and water-supply curve are used, never the user's.
void runSelfTestCase(Session& s, const std::string& folder, SelfTestCase& c);

// Every case of an archive: unpacked into a new private folder under the
// system's temporary folder, which is removed again before the call returns
// (also after an error). Throws the load error when the archive cannot be
// unpacked or its qortest.ini is unusable. The session is left holding the
// last case; runSelfTest restores it.
std::vector<SelfTestCase> runSelfTestArchive(Session& s, const std::string& archive, const std::string& password);

// The program's self-test: offers to save a changed project, runs every case
// of the archive beside the program with the password of the installation
// settings, then restores the project that was open (or none) with its
// caption, menus and drawing. Throws the load error on failure, after the
// restore.
std::vector<SelfTestCase> runSelfTest(Session& s);

} // namespace qor
