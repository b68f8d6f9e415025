#include "platform/ui/qt_text.h"

#include "platform/text_encoding.h"

namespace qor {

QString qtFromCp1252(std::string_view bytes) { return qtFromUtf8(cp1252ToUtf8(bytes)); }

std::string cp1252FromQt(const QString& text) { return utf8ToCp1252(utf8FromQt(text)); }

QString qtFromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

std::string utf8FromQt(const QString& text) { return text.toStdString(); }

} // namespace qor
