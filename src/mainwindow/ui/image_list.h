// The main window's image list: 29 small pictures addressed by key, drawn by
// the program itself (simple shapes and letters) so no artwork is shipped.
#pragma once
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace qor {

class ImageList {
public:
    // Keys in list order.
    static const QStringList& keys();
    static QPixmap picture(const QString& key, int size = 16);
    static QIcon icon(const QString& key);
};

} // namespace qor
