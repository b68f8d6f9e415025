#include "platform/ui/qt_text.h"

#include "platform/text_encoding.h"

namespace qor {

// Both names show any mix of Windows-1252 and UTF-8 alike: a message may
// join a project's text and a path.
QString qtFromCp1252(std::string_view bytes) { return qtFromUtf8(bytes); }

std::optional<std::string> filledText(const QString& shown, const std::vector<std::string>& filledWith) {
    for (const std::string& t : filledWith)
        if (qtFromCp1252(t) == shown) return t;
    return std::nullopt;
}

std::string textFromQt(const QString& shown, const std::vector<std::string>& filledWith) {
    return filledText(shown, filledWith).value_or(textFromQt(shown));
}

QString qtFromUtf8(std::string_view text) {
    const std::string utf8 = utf8FromText(text);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string utf8FromQt(const QString& text) { return text.toStdString(); }

std::string textFromQt(const QString& text) { return textFromUtf8(utf8FromQt(text)); }

} // namespace qor
