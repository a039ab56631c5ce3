#pragma once
// TInsertKey: the "Insert" prompt for one '?' field of a speed key or a G-code
// help template. It shows the line built so far and takes the value; what is typed
// shows in upper case; Enter and Escape both accept.
#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class TEditForm;

class TInsertKey : public QDialog {
    Q_OBJECT
public:
    explicit TInsertKey(TEditForm* owner);

    QLabel* Label1 = nullptr;  // "Insert Value for"
    QLabel* Label2 = nullptr;  // the line built so far
    QLineEdit* Edit1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FormShow();
};

// Asks modally for the value of one field: shows soFar and returns the answer in
// upper case (also stored as the editor window's PromptAnswer).
QString PromptFieldValue(TEditForm* editor, const QString& soFar);
