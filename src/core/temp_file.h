// CTempFile: unique names for temporary files in a chosen folder with a
// chosen name prefix; the file is created empty. Errors: QorError 18301 to
// 18305, source "QOR.CTempFile".
#pragma once
#include <string>

namespace qor {

namespace tempFileErr {
inline constexpr int InvalidPrefix = 18301;
inline constexpr int InvalidPath = 18302;
inline constexpr int CannotGetFileName = 18303;
inline constexpr int CannotGetTempPath = 18304;
inline constexpr int ComponentFailure = 18305;
} // namespace tempFileErr

class CTempFile {
public:
    CTempFile();
    // An empty prefix fails; a blank path means the system's temporary
    // folder; any other path must name an existing folder or file.
    void Init(const std::string& prefix, const std::string& path);
    void setPath(const std::string& path);
    std::string Path() const { return path_; }
    void setPrefix(const std::string& prefix);
    std::string Prefix() const { return prefix_; }
    // Creates a new empty file in Path whose name starts with the first three
    // characters of Prefix, and returns its full name.
    std::string GetTempFile() const;
    // The system's temporary folder with a trailing separator.
    std::string GetTempPath() const;

private:
    std::string path_;
    std::string prefix_ = "???";
};

} // namespace qor
