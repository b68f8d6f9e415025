// frmInspector, "Pipe Properties": a small window above all others that
// lists the properties of the pipe picked last on the drawing and highlights
// that pipe there. A double-click on the list shows the pipe's full detail
// text in its place; a click on the text brings the list back. Every press
// on the drawing feeds it, whether it is shown or not.
#pragma once
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QWidget>
#include <memory>

#include "core/session.h"
#include "drawing/draw_surface.h"
#include "drawing/ui/list_view_extended.h"

namespace qor {

class frmInspector : public QWidget {
    Q_OBJECT
public:
    // Loads the window (hidden). pic1 is the drawing area it highlights on;
    // mainWindow is activated after a highlight.
    frmInspector(Session& s, DrawSurface& pic1, QWidget* mainWindow = nullptr);
    ~frmInspector() override;

    QTreeWidget* ListView = nullptr;
    QPlainTextEdit* txtInfo = nullptr;
    CListViewExtended& listExtension() { return *extension_; }
    // True once the window is closing; it is deleted when control returns.
    bool unloaded() const { return unloaded_; }

    // The rows of the list as shown: item, value and units of each.
    std::vector<std::array<std::string, 3>> rows() const;

public slots:
    void data(int pipe);
    void pipeData(int pipe);
    void drawPipe(int pipe);
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void Form_KeyPress(int keyAscii);
    void ListView_KeyPress(int keyAscii);
    void ListView_DblClick();
    void txtInfo_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Session& s_;
    DrawSurface& pic1_;
    QWidget* main_;
    std::unique_ptr<CListViewExtended> extension_;
    bool unloaded_ = false;
};

// The loaded properties window (of that main window when one is given), or nullptr.
frmInspector* loadedInspector(const QWidget* mainWindow = nullptr);

} // namespace qor
