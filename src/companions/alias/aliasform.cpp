/*
 * Builds the alias program's window, which does all its work from its constructor: FormCreate
 * reads the machine folder through readMachineFolder, registers KORVDB with the alias store and,
 * on success, starts a single-shot timer whose slot closes the window. Any failure sets m_failed
 * and shows an error box before the constructor returns, so main can check failed() and end before
 * the window is shown; the timer is then never started.
 */
#include "companions/alias/aliasform.h"

#include "core/registry.h"
#include "db/aliases.h"
#include "platform/errorhandler.h"
#include "platform/icons.h"
#include "platform/screenfit.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace korv::alias {

QString readMachineFolder(QString* problem) {
    const QString store = Registry::defaultFilePath();
    // The store is only read: a store the editor has not written yet is not set
    // up from here, and a damaged one is left as it is.
    if (!QFileInfo::exists(store))
        return {};
    // Any exception from the store becomes an empty result without setting *problem, so the caller
    // reports a folder that is not set rather than a damaged store.
    try {
        Registry reg(store, Registry::Access::ReadOnly);
        const bool open = reg.OpenKey(Registry::kSetUpKey, false);
        // A problem the registry reports wins over the open result: the caller gets its text and
        // an empty folder.
        if (!reg.problem().isEmpty()) {
            if (problem)
                *problem = reg.problem();
            return {};
        }
        // A missing key, or a MachINIDir of any type other than string, gives an empty result with
        // no problem text.
        if (!open || reg.ValueType(QStringLiteral("MachINIDir")) != "string")
            return {};
        return reg.ReadString(QStringLiteral("MachINIDir")).trimmed();
    } catch (const std::exception&) {
        return {};
    }
}

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ALIAS"));
    setWindowIcon(bundledIcon(QStringLiteral("speedfeed")));
    // The flags leave out the maximize button but keep the title, system menu, minimize and close.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    korv::keepOnScreen(this);

    Label1 = new QLabel(QStringLiteral("This program will create DataBase Aliases"), this);
    Label4 = new QLabel(QStringLiteral("For Quillmark"), this);
    Label2 = new QLabel(QStringLiteral("Alias KORVDB"), this);
    Label3 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont large = font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.5);
    Label1->setFont(large);
    Label4->setFont(large);
    QPalette green = Label4->palette();
    green.setColor(QPalette::WindowText, QColor(0, 0x80, 0));
    Label4->setPalette(green);
    QFont bold = font();
    bold.setBold(true);
    Label2->setFont(bold);
    QFont boldItalic = bold;
    boldItalic.setItalic(true);
    Label3->setFont(boldItalic);
    QPalette red = Label3->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0, 0, 0));
    Label3->setPalette(red);
    Label3->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel* l : {Label1, Label4, Label2, Label3})
        l->setAlignment(Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label4);
    layout->addSpacing(6);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addStretch(1);
    // At least 612 by 159, but never smaller than the layout asks for.
    resize(QSize(612, 159).expandedTo(sizeHint()));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Started by FormCreate only after a successful registration.
    Timer1->setInterval(3000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    // Runs last, once every label and the timer exist, since it writes Label3 and starts Timer1.
    FormCreate();
}

void TForm1::FormCreate() {
    QString storeProblem;
    QString machine = readMachineFolder(&storeProblem);
    if (!storeProblem.isEmpty()) {
        m_failed = true;
        showExceptionBox(storeProblem + QStringLiteral(" The machine folder (MachINIDir) cannot be read from it. "
                                                       "Start Quillmark once and close it, then run alias again"));
        return;
    }
    // Trailing slashes or backslashes are dropped, but a lone one is kept: "/opt/m//" becomes
    // "/opt/m", giving Folder "/opt/m/DBase/", while "/" stays "/".
    while (machine.size() > 1 && (machine.endsWith('/') || machine.endsWith('\\')))
        machine.chop(1);
    if (machine.isEmpty()) {
        m_failed = true;
        showExceptionBox(QStringLiteral("The machine folder (MachINIDir) is not set. Start Quillmark once and "
                                        "close it, then run alias again"));
        return;
    }
    Folder = machine + QStringLiteral("/DBase/");
    // The wait cursor is restored on both the failure and the success path before anything else is
    // shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Label3->setText(QStringLiteral("PATH:") + Folder);
    try {
        // The alias path is the folder with a "PATH:" prefix, the same text Label3 shows.
        db::AliasStore().add({QStringLiteral("KORVDB"), QStringLiteral("DBASE"), QStringLiteral("PATH:") + Folder});
    } catch (const std::exception& e) {
        m_failed = true;
        QApplication::restoreOverrideCursor();
        showExceptionBox(messageOf(e));
        return;
    }
    QApplication::restoreOverrideCursor();
    Timer1->start();
}

void TForm1::Timer1Timer() {
    // close() lets the WA_DeleteOnClose that main sets free the form.
    Timer1->stop();
    close();
}

}  // namespace korv::alias
