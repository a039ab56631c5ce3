#pragma once
// The editable multi-line text controls of the program (the program text, the
// speed-key texts, the engraving text). They paste through Qt's text control,
// which in Qt 6.4 is handed a null clipboard content when nothing owns the
// clipboard or the primary selection (after a login, or once the program that
// copied has exited): Ctrl+V, Shift+Insert or the middle button then ended the
// program. Here a paste with nothing to paste inserts nothing.
#include <QPlainTextEdit>

namespace korv {

class PlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextEdit(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace korv
