/*
 * Switches the C library's locale (LC_ALL) and Qt's default QLocale together for one scope, and
 * puts both back when the scope ends. cFormat and cStrtod give printf and strtod results under the
 * "C" locale for the calling thread only, whatever the process locale is. The one-name constructor
 * takes Qt's locale from the name without its codeset, so "de_DE.UTF-8" gives QLocale("de_DE").
 */
#include "support/user_locale.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <gtest/gtest.h>

namespace qor::test {

namespace {

QLocale regionalOf(const std::string& name) {
    // The names C and POSIX, and any name starting "C.", all map to QLocale::c().
    if (name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return QLocale::c();
    return QLocale(QString::fromStdString(name.substr(0, name.find('.'))));
}

} // namespace

ScopedUserLocale::ScopedUserLocale(const std::string& name) : ScopedUserLocale(name, regionalOf(name)) {}

ScopedUserLocale::ScopedUserLocale(const std::string& name, const QLocale& regional) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The query can return null, and "C" is then the locale the destructor restores.
    oldCLocale_ = old ? old : "C";
    active_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
    if (!active_)
        ADD_FAILURE() << "The locale " << name << " is missing on this machine; scripts/setup provides "
                      << CommaLocale << ".";
    // Qt's default is set even when the C library refused the name.
    QLocale::setDefault(regional);
}

ScopedUserLocale::~ScopedUserLocale() {
    std::setlocale(LC_ALL, oldCLocale_.c_str());
    QLocale::setDefault(oldRegional_);
}

namespace {

// The C locale for the calling thread while it lives.
class CLocaleHere {
public:
    // c_ is declared before old_, so newlocale runs before uselocale installs it; uselocale
    // changes only this thread.
    CLocaleHere() : c_(newlocale(LC_ALL_MASK, "C", locale_t(0))), old_(uselocale(c_)) {}
    ~CLocaleHere() {
        uselocale(old_);
        freelocale(c_);
    }
    locale_t c() const { return c_; }

private:
    locale_t c_;
    locale_t old_;
};

} // namespace

std::string cFormat(const char* format, ...) {
    CLocaleHere c;
    char buf[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

double cStrtod(const std::string& text) {
    CLocaleHere c;
    return std::strtod(text.c_str(), nullptr);
}

} // namespace qor::test
