/*
 * Fills a combo box with file names found by FindFiles and finds an entry by exact text, both
 * converting through qtFromCp1252.
 */
#include "core/ui/combo_helpers.h"

#include <QComboBox>
#include <vector>

#include "core/error_log.h"
#include "core/file_helpers.h"
#include "platform/ui/qt_text.h"

namespace qor {

void LoadCombBoxWithFiles(Session& s, const std::string& folder, const std::string& pattern, QComboBox* combo) {
    trapStep(s, "Helper", "LoadCombBoxWithFiles", __LINE__, [&] {
        std::vector<std::string> names;
        FindFiles(s, folder, pattern, names);
        for (const auto& n : names) combo->addItem(qtFromCp1252(n));
    });
}

int ComboIndexOf(const QComboBox* combo, const std::string& text) {
    // Converted once, as LoadCombBoxWithFiles converts names, so a loaded file name is found again
    // by its original string.
    const QString t = qtFromCp1252(text);
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == t) return i;
    return -1;
}

} // namespace qor
