// CFile: a small object bound to one file path; answers questions about the
// file, reads or writes its whole content, copies, moves, deletes and
// compares it. No handle stays open between calls. Errors are QorError with
// the numbers below and the source "QOR.CFile".
#pragma once
#include <cstdint>
#include <string>

namespace qor {

namespace cfileErr {
inline constexpr int NotInitialized = 17421;
inline constexpr int InvalidFileName = 17422;
inline constexpr int FileNotFound = 17423;
inline constexpr int CopyFailed = 17424;
inline constexpr int MoveFailed = 17425;
inline constexpr int DeleteFailed = 17426;
inline constexpr int ComponentFailure = 17427;
} // namespace cfileErr

// Attribute bits as the file API reports them.
namespace fileAttr {
inline constexpr int32_t ReadOnly = 1;
inline constexpr int32_t Hidden = 2;
inline constexpr int32_t Directory = 16;
inline constexpr int32_t Archive = 32;
} // namespace fileAttr

// The first entry (file or folder) that a find-first-file search of the path
// returns: the path itself, or the first match of a "*"/"?" pattern in its
// last part. Empty when there is none.
std::string findFirstEntry(const std::string& path);

class CFile {
public:
    void Init(const std::string& path);
    int32_t Attributes() const;
    // Writes the text followed by CR LF as the file's whole content.
    void setContents(const std::string& text) const;
    std::string Contents() const;
    // Name without folder and extension; the extension; the folder with its
    // trailing separator.
    std::string fileName() const;
    std::string FileExt() const;
    std::string FilePath() const;
    void setPathFileName(const std::string& path) { Init(path); }
    std::string PathFileName() const { return path_; }
    bool ReadOnly() const;
    // The path as it is spelled on disk (the stand-in for the short 8.3 form).
    std::string ShortFileName() const;
    int32_t Size() const;
    void Copy(const std::string& destination) const;
    void Delete() const;
    // True for an existing file or folder, or a pattern matching an entry.
    bool Exists() const;
    bool IdenticalWith(const std::string& other) const;
    // Moves or renames the file; the object stays bound to the old path.
    void Move(const std::string& destination) const;

private:
    void requireBound() const;
    void requireExists() const;
    std::string path_;
};

} // namespace qor
