// The preview of a finished engine document: its pages one at a time, with
// Print (on the program's printer), PDF (a file of the user's choice) and
// Close.
#pragma once
#include <QDialog>
#include <QImage>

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

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void showPage(int page);
    // The page as large as it was drawn, or narrowed to the view's width so
    // that the whole width of the page is always in sight.
    void fitPage();
    QSize wholePageSize() const;

    Session& s_;
    PrintDocument doc_;
    int page_ = 0;
    QImage shown_; // the current page as drawn
    QScrollArea* area_;
};

} // namespace qor
