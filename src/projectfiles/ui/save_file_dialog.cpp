/*
 * Adapts the save request's dialog settings to a QFileDialog. qtNameFilters turns the
 * "description|pattern" filter string into Qt name filters. The 1-based filterIndex selects one of
 * those filters and also gives the default suffix. showSaveAs runs the prepared dialog modally and
 * returns the first selected path, or an empty string when the dialog is not accepted. Qt's
 * overwrite confirmation is switched off, so a caller that wants one has to ask it.
 */
#include "projectfiles/ui/save_file_dialog.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/text_encoding.h"
#include "platform/ui/qt_text.h"

namespace qor {

namespace {
// "QOR" for the filter "QOR Files|*.QOR" at index 1: the extension a name
// typed without one gets, as the platform's save dialog gives it. None for
// a pattern that names no single extension ("*.*").
QString defaultSuffix(const std::string& filter, int index) {
    const QStringList parts = qtFromCp1252(filter).split('|');
    // Patterns sit at odd positions. For "A|*.a|B|*.b", index 1 gives part 1 ("*.a") and index 2
    // gives part 3 ("*.b").
    const qsizetype at = qsizetype(index - 1) * 2 + 1;
    if (index < 1 || at >= parts.size()) return {};
    // Only the first ';'-separated pattern counts, so "*.QOR;*.BAK" gives "QOR".
    const QString first = parts[at].split(';', Qt::SkipEmptyParts).value(0).trimmed();
    if (!first.startsWith("*.")) return {};
    const QString ext = first.mid(2);
    if (ext.isEmpty() || ext.contains('*') || ext.contains('?')) return {};
    return ext;
}
} // namespace

QString qtNameFilters(const std::string& filter) {
    const QStringList parts = qtFromCp1252(filter).split('|');
    QStringList out;
    // The loop stops before a trailing description that has no pattern after it, so an odd part
    // count drops the last part.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            patterns << t;
            // The other letter case of a pattern is added only when it differs. "*.QOR" adds
            // "*.qor", "*.qor" adds "*.QOR", and "*.*" adds nothing.
            if (t.toLower() != t) patterns << t.toLower();
            else if (t.toUpper() != t) patterns << t.toUpper();
        }
        out << parts[i] + " (" + patterns.join(' ') + ")";
    }
    return out.join(";;");
}

std::unique_ptr<QFileDialog> QtSaveFileDialog::prepare(const SaveDialogSettings& d) const {
    auto dlg = std::make_unique<QFileDialog>(parent_, qtFromCp1252(d.title), QString::fromStdString(d.initialFolder));
    dlg->setObjectName("CD1");
    dlg->setAcceptMode(QFileDialog::AcceptSave);
    dlg->setFileMode(QFileDialog::AnyFile);
    // The save request asks its own overwrite question.
    dlg->setOption(QFileDialog::DontConfirmOverwrite, true);
    const QString filters = qtNameFilters(d.filter);
    // The joined string is split back on ";;" because setNameFilters takes a list.
    dlg->setNameFilters(filters.split(";;", Qt::SkipEmptyParts));
    const QStringList names = dlg->nameFilters();
    // An index outside 1..count leaves the selection to Qt's default.
    if (d.filterIndex >= 1 && d.filterIndex <= names.size()) dlg->selectNameFilter(names[d.filterIndex - 1]);
    dlg->setDefaultSuffix(defaultSuffix(d.filter, d.filterIndex));
    if (!d.fileName.empty()) dlg->selectFile(QString::fromStdString(d.fileName));
    return dlg;
}

std::string QtSaveFileDialog::showSaveAs(const SaveDialogSettings& settings) {
    auto dlg = prepare(settings);
    if (dlg->exec() != QDialog::Accepted) return {};
    const QStringList files = dlg->selectedFiles();
    // Only the first selected path is returned, converted with toStdString.
    return files.isEmpty() ? std::string() : files.front().toStdString();
}

} // namespace qor
