#pragma once
// Scripted dialogs for tests: answers are queued before the action, and every
// message shown is recorded. Installed for the lifetime of the object.
#include "platform/dialogs.h"
#include "support/qtprint.h"

#include <QList>
#include <QQueue>
#include <functional>

namespace korv::test {

struct ShownMessage {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

class FakeDialogs : public Dialogs {
public:
    FakeDialogs();
    ~FakeDialogs() override;

    // Answers, taken in order; a message box without a queued answer gets its
    // default button, else Ok, else the first of its buttons.
    QQueue<QMessageBox::StandardButton> messageAnswers;
    QQueue<QStringList> openAnswers;     // empty list = cancelled
    QQueue<bool> openReadOnlyAnswers;    // the read-only choice left in the dialog
    QQueue<QString> saveAnswers;         // empty = cancelled
    QQueue<QString> folderAnswers;
    QQueue<QPair<QFont, QColor>> fontAnswers;  // none queued = cancelled
    bool printAccept = true;
    bool urlResult = true;
    // Called for each modal run instead of a blocking exec(); returns the result
    // code. Without it the dialog is shown, events are processed, and it is
    // rejected unless it already finished.
    std::function<int(QDialog*)> onModal;
    // Called as each message box is shown (to look at the windows behind it).
    std::function<void(const ShownMessage&)> onMessage;

    QList<ShownMessage> messages;
    QList<OpenFileRequest> openRequests;
    QList<SaveFileRequest> saveRequests;
    QList<QUrl> urls;
    int printDialogs = 0;
    int printerSetups = 0;
    int modalRuns = 0;

    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last().text; }

    QMessageBox::StandardButton message(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QStringList openFiles(QWidget* parent, OpenFileRequest& req) override;
    QString saveFile(QWidget* parent, const SaveFileRequest& req) override;
    QString chooseFolder(QWidget* parent, const QString& title, const QString& dir) override;
    bool chooseFont(QWidget* parent, QFont& font, QColor& color) override;
    bool printDialog(QWidget* parent, QPrinter& printer) override;
    bool printerSetup(QWidget* parent, QPrinter& printer) override;
    int execModal(QDialog* dialog) override;
    bool openUrl(const QUrl& url) override;
};

}  // namespace korv::test
