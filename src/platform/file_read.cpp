// Whole-file reads that open without blocking and check the kind of file
// before the first byte is read.
#include "platform/file_read.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qor {

namespace {
// True when bytes[i] ends a line: a line feed, or a carriage return that no
// line feed follows.
bool endsLine(const std::string& bytes, std::size_t i) {
    return bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
}
} // namespace

std::vector<std::string> splitFileLines(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!endsLine(bytes, i)) continue;
        std::size_t end = i;
        if (bytes[i] == '\n' && end > start && bytes[end - 1] == '\r') --end;
        out.push_back(bytes.substr(start, end - start));
        start = i + 1;
    }
    if (start < bytes.size()) out.push_back(bytes.substr(start));
    return out;
}

bool isBinaryByte(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 && u != '\t' && u != '\r' && u != '\n';
}

bool holdsBinaryByte(std::string_view line) {
    for (char c : line)
        if (isBinaryByte(c)) return true;
    return false;
}

std::size_t lineOfBinaryByte(const std::string& bytes) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (endsLine(bytes, i)) ++line;
        else if (isBinaryByte(bytes[i])) return line;
    }
    return 0;
}

std::size_t unendedLastLine(const std::string& bytes) {
    if (bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r') return 0;
    std::size_t line = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (endsLine(bytes, i)) ++line;
    return line;
}

TextCheck checkText(const std::string& bytes) {
    TextCheck c;
    c.binaryLine = lineOfBinaryByte(bytes);
    c.unendedLine = unendedLastLine(bytes);
    return c;
}

FileRead readRegularFile(const std::string& path, std::string& bytes, std::size_t maxBytes, int& error) {
    bytes.clear();
    error = 0;
    // O_NONBLOCK: opening a named pipe without a writer returns at once
    // instead of waiting; the kind is checked before anything is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        if (error == ENOENT || error == ENOTDIR) return FileRead::Missing;
        if (error == EISDIR) return FileRead::Folder;
        if (error == ENXIO) return FileRead::Special; // a socket, or a device without its driver
        return FileRead::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errno;
        ::close(fd);
        return FileRead::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return S_ISDIR(st.st_mode) ? FileRead::Folder : FileRead::Special;
    }
    // A file already larger than allowed is refused without reading it (a
    // sparse file may claim gigabytes of zeros).
    if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return FileRead::TooLarge;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    char buf[65536];
    for (;;) {
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR) continue;
            error = errno;
            ::close(fd);
            bytes.clear();
            return FileRead::Failed;
        }
        if (r == 0) break;
        if (bytes.size() + std::size_t(r) > maxBytes) {
            ::close(fd);
            bytes.clear();
            return FileRead::TooLarge;
        }
        bytes.append(buf, std::size_t(r));
    }
    ::close(fd);
    return FileRead::Ok;
}

} // namespace qor
