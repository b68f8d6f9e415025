#include "support/user_locale.h"

#include <clocale>
#include <gtest/gtest.h>

namespace qor::test {

namespace {

QLocale regionalOf(const std::string& name) {
    if (name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0) return QLocale::c();
    return QLocale(QString::fromStdString(name.substr(0, name.find('.'))));
}

} // namespace

ScopedUserLocale::ScopedUserLocale(const std::string& name) : ScopedUserLocale(name, regionalOf(name)) {}

ScopedUserLocale::ScopedUserLocale(const std::string& name, const QLocale& regional) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    oldCLocale_ = old ? old : "C";
    active_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
    if (!active_)
        ADD_FAILURE() << "The locale " << name << " is missing on this machine; scripts/setup provides "
                      << CommaLocale << ".";
    QLocale::setDefault(regional);
}

ScopedUserLocale::~ScopedUserLocale() {
    std::setlocale(LC_ALL, oldCLocale_.c_str());
    QLocale::setDefault(oldRegional_);
}

} // namespace qor::test
