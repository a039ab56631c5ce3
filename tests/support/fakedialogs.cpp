/*
 * Scripted Dialogs implementation that installs itself as the dialog provider for its lifetime and
 * answers each call from the matching public queue. When that queue is empty it falls back to a
 * cancel-like result. Message boxes, open and save requests and opened URLs are appended to lists
 * for later checks, while print dialogs, printer setups and modal runs are only counted.
 */
#include "support/fakedialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QUrl>

namespace korv::test {

FakeDialogs::FakeDialogs() {
    setDialogs(this);
}

FakeDialogs::~FakeDialogs() {
    setDialogs(nullptr);
}

QMessageBox::StandardButton FakeDialogs::message(QWidget*, const QString& title, const QString& text,
                                                 QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton) {
    messages.append({title, text, icon, buttons});
    if (onMessage)
        onMessage(messages.last());
    // A queued answer wins over everything, even a button the box was not given.
    if (!messageAnswers.isEmpty())
        return messageAnswers.dequeue();
    if (defaultButton != QMessageBox::NoButton)
        return defaultButton;
    if (buttons & QMessageBox::Ok)
        return QMessageBox::Ok;
    // Scans the single-bit flags from the lowest upward and returns the lowest-valued button
    // present; this is only reached when Ok is absent.
    for (int b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1)
        if (buttons & b)
            return static_cast<QMessageBox::StandardButton>(b);
    // Reached only when buttons is empty.
    return QMessageBox::Ok;
}

QStringList FakeDialogs::openFiles(QWidget*, OpenFileRequest& req) {
    // The request is stored before the read-only answer is written back, so openRequests keep the
    // values the caller passed in.
    openRequests.append(req);
    if (!openReadOnlyAnswers.isEmpty())
        req.readOnly = openReadOnlyAnswers.dequeue();
    return openAnswers.isEmpty() ? QStringList() : openAnswers.dequeue();
}

QString FakeDialogs::saveFile(QWidget*, const SaveFileRequest& req) {
    saveRequests.append(req);
    return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
}

QString FakeDialogs::chooseFolder(QWidget*, const QString&, const QString&) {
    return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
}

bool FakeDialogs::chooseFont(QWidget*, QFont& font, QColor& color) {
    if (fontAnswers.isEmpty())
        return false;
    auto a = fontAnswers.dequeue();
    font = a.first;
    color = a.second;
    return true;
}

bool FakeDialogs::printDialog(QWidget*, QPrinter&) {
    ++printDialogs;
    return printAccept;
}

bool FakeDialogs::printerSetup(QWidget*, QPrinter&) {
    ++printerSetups;
    return printAccept;
}

int FakeDialogs::execModal(QDialog* dialog) {
    ++modalRuns;
    // onModal replaces showing the dialog entirely; its return value is the result code.
    if (onModal)
        return onModal(dialog);
    dialog->show();
    QCoreApplication::processEvents();
    // One pass of events lets a dialog that finishes itself on show set its result; otherwise
    // result() still holds the rejected value.
    const int r = dialog->result();
    dialog->hide();
    return r;
}

bool FakeDialogs::openUrl(const QUrl& url) {
    urls.append(url);
    return urlResult;
}

}  // namespace korv::test
