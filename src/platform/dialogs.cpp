/*
 * Routes every dialog the program shows through one Dialogs object: either the built-in
 * implementation that runs the Qt dialogs, or any other object set with setDialogs. showMessage,
 * ask and openUrlOrReport all call dialogs(), so replacing the implementation redirects them too.
 * qtFilter turns filter strings made of alternating description and pattern fields into Qt's
 * filter syntax for both file dialogs.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include "platform/fontdialog.h"

namespace korv {

namespace {

class RealDialogs : public Dialogs {
public:
    QMessageBox::StandardButton message(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override {
        QMessageBox box(icon, title, text, buttons, parent);
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        // For a box built from standard buttons, exec() returns the value of the pressed
        // StandardButton, so the cast is direct.
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }

    QStringList openFiles(QWidget* parent, OpenFileRequest& req) override {
        QFileDialog dlg(parent, req.title, req.dir, qtFilter(req.filter));
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(req.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dlg.setOption(QFileDialog::ReadOnly, false);
        // The read-only choice of the open dialog.
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        // The check box is added to the dialog's own layout, which is why the option above forces
        // Qt's widget-based dialog instead of the platform one.
        auto* layout = dlg.layout();
        QCheckBox* ro = nullptr;
        if (layout) {
            ro = new QCheckBox(QObject::tr("Open as &read only"), &dlg);
            ro->setChecked(req.readOnly);
            layout->addWidget(ro);
        }
        if (dlg.exec() != QDialog::Accepted)
            return {};
        // req.readOnly is written back only on accept; a cancel leaves the caller's value
        // untouched.
        if (ro)
            req.readOnly = ro->isChecked();
        return dlg.selectedFiles();
    }

    QString saveFile(QWidget* parent, const SaveFileRequest& req) override {
        QFileDialog dlg(parent, req.title, req.dir, qtFilter(req.filter));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setDefaultSuffix(req.defaultSuffix);
        if (!req.fileName.isEmpty())
            dlg.selectFile(req.fileName);
        // A cancel and an accept with nothing selected both give an empty string.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return {};
        return dlg.selectedFiles().first();
    }

    QString chooseFolder(QWidget* parent, const QString& title, const QString& dir) override {
        return QFileDialog::getExistingDirectory(parent, title, dir);
    }

    bool chooseFont(QWidget* parent, QFont& font, QColor& color) override {
        FontColorDialog dlg(font, color, parent);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        font = dlg.selectedFont();
        color = dlg.selectedColor();
        return true;
    }

    bool printDialog(QWidget* parent, QPrinter& printer) override {
        QPrintDialog dlg(&printer, parent);
        return dlg.exec() == QDialog::Accepted;
    }

    bool printerSetup(QWidget* parent, QPrinter& printer) override {
        QPageSetupDialog dlg(&printer, parent);
        return dlg.exec() == QDialog::Accepted;
    }

    int execModal(QDialog* dialog) override { return dialog->exec(); }

    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

RealDialogs& real() {
    static RealDialogs r;
    return r;
}

Dialogs* g_current = nullptr;

}  // namespace

Dialogs& dialogs() {
    // A null g_current falls back to the static real dialogs, which are created on first use.
    return g_current ? *g_current : real();
}

void setDialogs(Dialogs* d) {
    g_current = d;
}

void showMessage(QWidget* parent, const QString& text, const QString& title, QMessageBox::Icon icon) {
    // The box has a single Ok button that is also the default.
    dialogs().message(parent, title, text, icon, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton ask(QWidget* parent, const QString& text, const QString& title,
                                QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
    // NoButton leaves the choice of default button to QMessageBox.
    return dialogs().message(parent, title, text, icon, buttons, QMessageBox::NoButton);
}

void openUrlOrReport(QWidget* parent, const QUrl& url) {
    if (!dialogs().openUrl(url))
        showMessage(parent, QStringLiteral("Could not create process"), appTitle());
}

QString qtFilter(const QString& vclFilter) {
    const QStringList parts = vclFilter.split('|');
    QStringList out;
    // Fields are taken in description and pattern pairs; a trailing field without a partner is
    // dropped, and an empty string gives an empty filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        QString pats = parts[i + 1];
        pats.replace(';', ' ');
        // Qt shows the patterns itself, read from the last parentheses: a pattern
        // list already written into the description is left out.
        if (desc.endsWith(')') && desc.lastIndexOf('(') > 0)
            desc = desc.left(desc.lastIndexOf('(')).trimmed();
        // Parentheses still left in the description become brackets, so Qt reads only the pattern
        // list appended below.
        desc.replace('(', '[').replace(')', ']');
        // For example, "Text (*.txt)|*.txt;*.log" becomes "Text (*.txt *.log)", and pairs are
        // joined with ";;".
        out << QStringLiteral("%1 (%2)").arg(desc, pats);
    }
    return out.join(QStringLiteral(";;"));
}

QString appTitle() {
    const QString n = QApplication::applicationDisplayName();
    // An empty display name falls back to the plain application name.
    return n.isEmpty() ? QApplication::applicationName() : n;
}

}  // namespace korv
