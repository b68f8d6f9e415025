// The main window's save dialog (CD1) as a Qt file dialog.
#pragma once
#include <memory>
#include <string>

#include "projectfiles/save_request.h"

class QFileDialog;
class QWidget;
class QString;

namespace qor {

class QtSaveFileDialog final : public SaveFileDialog {
public:
    explicit QtSaveFileDialog(QWidget* parent = nullptr) : parent_(parent) {}
    // The dialog set up from the settings, not yet shown.
    std::unique_ptr<QFileDialog> prepare(const SaveDialogSettings& settings) const;
    std::string showSaveAs(const SaveDialogSettings& settings) override;

private:
    QWidget* parent_;
};

// "QOR Files|*.QOR" in Qt's form, "QOR Files (*.QOR *.qor)": the patterns
// also match the other letter case, as file names do where projects come from.
QString qtNameFilters(const std::string& filter);

} // namespace qor
