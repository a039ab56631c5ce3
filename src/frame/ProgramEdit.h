#pragma once
// The text control of an editor window: a plain-text edit (only what is on screen
// is laid out, so very long programs stay quick) that keeps character formats and
// paragraph alignment in its document. Typed letters a-z become upper case.
#include "platform/textedit.h"

class TProgramEdit : public korv::PlainTextEdit {
    Q_OBJECT
public:
    explicit TProgramEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // Files dragged from a file manager are not text to insert: the drop goes on
    // to the main window, which opens them.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

public:
    // Shows the selection also while the control has no focus (set by Find).
    void setKeepSelection(bool keep);

private:
    bool m_keepSelection = false;
    void applySelectionVisibility(bool focused);
    // Places the lines of the visible paragraphs by their alignment (the plain
    // layout itself puts every line at the left).
    void alignVisibleBlocks();
};
