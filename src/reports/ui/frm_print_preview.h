// The preview of a finished engine document: its pages one at a time, with
// Print (on the program's printer), PDF (a file of the user's choice) and
// Close.
#pragma once
#include <QDialog>

#include "core/session.h"
#include "platform/print_engine.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace qor {

class frmPrintPreview : public QDialog {
    Q_OBJECT
public:
    frmPrintPreview(Session& s, const PrintDocument& doc, QWidget* parent = nullptr);

    QPushButton* cmdPrint;
    QPushButton* cmdPDF;
    QPushButton* cmdPrevious;
    QPushButton* cmdNext;
    QPushButton* cmdClose;
    QLabel* lblPage;
    QLabel* picPage;

    int currentPage() const { return page_; }
    // The page as shown (0-based page of the document).
    QImage pageImage(int page) const;

public slots:
    void cmdPrint_Click();
    void cmdPDF_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdClose_Click();

private:
    void showPage(int page);

    Session& s_;
    PrintDocument doc_;
    int page_ = 0;
    QScrollArea* area_;
};

} // namespace qor
