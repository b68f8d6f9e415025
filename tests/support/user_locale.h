// The user's locale for one test, as the program meets it: the C library's
// (the toolkit sets it from the desktop's at start-up) and Qt's regional
// number form, both put back afterwards.
#pragma once
#include <QLocale>
#include <string>

namespace qor::test {

// A locale with a decimal comma; scripts/setup provides it.
inline constexpr const char* CommaLocale = "de_DE.UTF-8";

// The desktops a locale table runs under, all from scripts/setup: a decimal
// comma and "." between thousands; a comma and the narrow no-break space;
// Cyrillic month and day names; the Arabic decimal mark, and Arabic-Indic
// digits in dates; Persian digits and marks everywhere.
inline constexpr const char* TableLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "ar_EG.UTF-8",
                                               "fa_IR.UTF-8"};

class ScopedUserLocale {
public:
    // The C library's locale named (LC_ALL) and Qt's regional form of the
    // same name. A locale the machine lacks fails the test, never skips it.
    explicit ScopedUserLocale(const std::string& name);
    // The C library's locale named, Qt's regional form as given: what the
    // figures must be whatever the C library's locale.
    ScopedUserLocale(const std::string& name, const QLocale& regional);
    ~ScopedUserLocale();
    ScopedUserLocale(const ScopedUserLocale&) = delete;
    ScopedUserLocale& operator=(const ScopedUserLocale&) = delete;

    // True when the C library took the locale.
    bool active() const { return active_; }

private:
    std::string oldCLocale_;
    QLocale oldRegional_;
    bool active_ = false;
};

// printf's and strtod's texts as the C locale gives them, whatever the C
// library's locale of the run: for the figures a test works out itself.
std::string cFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
double cStrtod(const std::string& text);

} // namespace qor::test
