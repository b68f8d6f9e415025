// Errors carried by exceptions through the logic: a number, a source and a
// description, the three things every error report shows.
#pragma once
#include <stdexcept>
#include <string>

namespace qor {

class QorError : public std::runtime_error {
public:
    QorError(int number, std::string source, std::string description)
        : std::runtime_error(description), number_(number), source_(std::move(source)),
          description_(std::move(description)) {}
    int number() const { return number_; }
    const std::string& source() const { return source_; }
    const std::string& description() const { return description_; }

private:
    int number_;
    std::string source_;
    std::string description_;
};

// Runs one operation of a utility class: the class's own errors (raised with
// its source) pass unchanged, anything else becomes the class's component
// failure.
template <class F>
auto classOperation(const char* source, int failureNumber, const char* failureText, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const QorError& e) {
        if (e.source() == source) throw;
    } catch (...) {
    }
    throw QorError(failureNumber, source, failureText);
}

// Runtime error numbers the traps compare against.
namespace err {
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEnd = 62;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
} // namespace err

} // namespace qor
