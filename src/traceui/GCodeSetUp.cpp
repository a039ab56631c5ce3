/*
 * A dialog for editing machine G-code sets: eleven three-digit cycle code fields, a name combo
 * box, and Load, Save, Delete and Close buttons. Any change of the combo text loads the named set
 * file into the Trace's GCodeList and fills the fields from it. Save turns the fields into lines,
 * puts them in GCodeList, writes them to the set file, and adds a new name to the combo. Delete
 * removes the file and the entry. m_quiet stops programmatic item changes from loading, and
 * FormClose runs once to hand the name list back to the settings and re-enable the Trace.
 */
#include "traceui/GCodeSetUp.h"

#include "core/settings.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/screenfit.h"
#include "platform/toolhost.h"
#include "trace/gcodesets.h"
#include "traceui/Unit1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QPointer<TGCodeSet> GCodeSet;

TGCodeSet::TGCodeSet(TTrace1* trace) : QDialog(trace), m_trace(trace) {
    setObjectName(QStringLiteral("GCodeSet"));
    korv::keepOnScreen(this);
    setWindowTitle(QStringLiteral("G Functions Set Up"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The dialog deletes itself when closed, so the global GCodeSet pointer becomes null after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    korv::setHelpContext(this, HelpContext);
    korv::installHelpKey(this);

    auto* grid = new QGridLayout(this);
    QFont labelFont = font();
    labelFont.setPixelSize(17);
    // names, edits and gcodeSetCaptions() share one order: index i is the same code everywhere,
    // and fields() returns the edits in that order too, which Load and Save depend on.
    const char* names[11] = {"SpotDr", "SinkDr",  "PackDr", "DeepDr",   "Tapping", "RevTapping",
                             "Bore1",  "Bore2",   "Bore3",  "CircleMr", "CircleMl"};
    QLineEdit** edits[11] = {&SpotDr, &SinkDr, &PackDr, &DeepDr,   &Tapping, &RevTapping,
                             &Bore1,  &Bore2,  &Bore3,  &CircleMr, &CircleMl};
    const QStringList& captions = korv::gcodeSetCaptions();
    for (int i = 0; i < 11; ++i) {
        auto* l = new QLabel(captions[i], this);
        l->setFont(labelFont);
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(names[i]));
        // The mask lets a field hold at most three digits.
        e->setInputMask(QStringLiteral("###"));
        e->setMaxLength(3);
        e->setFixedWidth(40);
        grid->addWidget(l, i, 0);
        grid->addWidget(e, i, 1);
        *edits[i] = e;
    }
    GCodeFile = new QComboBox(this);
    GCodeFile->setObjectName(QStringLiteral("GCodeFile"));
    GCodeFile->setEditable(true);
    // A typed name is never added as an item by pressing Enter; only a successful Save adds it.
    GCodeFile->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(GCodeFile, 11, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    Button2 = new QPushButton(QStringLiteral("Load"), this);
    Button1 = new QPushButton(QStringLiteral("Save"), this);
    Button3 = new QPushButton(QStringLiteral("Delete"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Close"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3->setObjectName(QStringLiteral("Button3"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    for (QPushButton* b : {Button2, Button1, Button3, BitBtn2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 12, 0, 1, 2);

    connect(Button2, &QPushButton::clicked, this, &TGCodeSet::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TGCodeSet::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TGCodeSet::Button3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TGCodeSet::BitBtn2Click);
    // Every change of the name, chosen or typed, loads.
    connect(GCodeFile, &QComboBox::currentTextChanged, this, [this] {
        if (!m_quiet)
            Button2Click();
    });
    // Runs after the connections exist, so FormCreate has to set m_quiet itself while it fills the
    // combo.
    FormCreate();
}

QList<QLineEdit*> TGCodeSet::fields() const {
    return {SpotDr, SinkDr, PackDr, DeepDr, Tapping, RevTapping, Bore1, Bore2, Bore3, CircleMr, CircleMl};
}

QString TGCodeSet::machineDir() const {
    return korv::toolHost().settings().MachINIDir;
}

QStringList* TGCodeSet::memo() const {
    // Null when the Trace is gone or closed. Load then does nothing, while Save still writes the
    // file.
    if (!m_trace || m_trace->isClosed())
        return nullptr;
    return &m_trace->GCodeList;
}

void TGCodeSet::report(const QString& text) {
    korv::showMessage(this, text, windowTitle(), QMessageBox::Warning);
}

int TGCodeSet::selectedIndex() const {
    // An exact, case-sensitive match, so a name that differs only in case counts as unsaved.
    return GCodeFile->findText(GCodeFile->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

void TGCodeSet::FormCreate() {
    const korv::GcodeSetList list =
        korv::openGcodeSetList(korv::toolHost().settings().GCodeList);
    // The index the stored list chose, kept so that closeGcodeSetList can compare it with the
    // final choice.
    m_previousIndex = list.index;
    // Filling and selecting stay quiet, so they trigger no loads; the single Button2Click at the
    // end loads the chosen set once.
    m_quiet = true;
    GCodeFile->addItems(list.names);
    GCodeFile->setCurrentIndex(list.index);
    // No stored choice: the edit text is cleared rather than showing the first item.
    if (list.index < 0)
        GCodeFile->setEditText(QString());
    m_quiet = false;
    Button2Click();
}

void TGCodeSet::showEvent(QShowEvent* e) {
    // The size and centring are applied again on every show.
    resize(405, 433);
    korv::centreOnScreen(this);
    QDialog::showEvent(e);
}

void TGCodeSet::Button2Click() {
    QStringList* lines = memo();
    if (!lines)
        return;
    // An empty result (no such file) leaves the lines as they were, and the fields are still
    // refilled from them below.
    const QString file = korv::findGcodeSetFile(machineDir(), GCodeFile->currentText());
    if (!file.isEmpty()) {
        QStringList read;
        // The lines are replaced only when the read succeeds. A failed read keeps the previous
        // set.
        if (korv::readGcodeSetFile(file, &read))
            *lines = read;
    }
    const QStringList& captions = korv::gcodeSetCaptions();
    const QList<QLineEdit*> edits = fields();
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(korv::gcodeSetValue(*lines, captions[i]));
}

void TGCodeSet::Button1Click() {
    const QString name = GCodeFile->currentText();
    // An unusable name stops the save before the lines or any file change.
    const QString problem = korv::gcodeSetNameProblem(name);
    if (!problem.isEmpty()) {
        report(problem);
        return;
    }
    QStringList values;
    for (QLineEdit* e : fields())
        values << e->text();
    const QStringList lines = korv::gcodeSetLines(values);
    // GCodeList takes the new lines before the file is written, so it holds them even if the write
    // below fails.
    if (QStringList* m = memo())
        *m = lines;
    const QString path = korv::gcodeSetPath(machineDir(), name);
    if (path.isEmpty()) {
        report(QStringLiteral("The set \"%1\" cannot be saved: no machine folder is set.").arg(name));
        return;
    }
    QString reason;
    if (!korv::writeGcodeSetFile(path, lines, &reason)) {
        report(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
        return;
    }
    // The immediately called lambda collects the combo items. The name is added only when no item
    // matches it.
    if (korv::findGcodeSetName([this] {
            QStringList items;
            for (int i = 0; i < GCodeFile->count(); ++i)
                items << GCodeFile->itemText(i);
            return items;
        }(), name) < 0) {
        // Adding and selecting the new item stays quiet, so it does not reload the file just
        // written.
        m_quiet = true;
        GCodeFile->addItem(name);
        GCodeFile->setCurrentIndex(GCodeFile->count() - 1);
        m_quiet = false;
    }
}

void TGCodeSet::Button3Click() {
    const QString name = GCodeFile->currentText();
    const QString problem = korv::gcodeSetNameProblem(name);
    if (!problem.isEmpty()) {
        report(problem);
        return;
    }
    const QString file = korv::findGcodeSetFile(machineDir(), name);
    // A set with no file still loses its entry. Only a file that exists but cannot be removed
    // stops the delete.
    if (!file.isEmpty() && !QFile::remove(file)) {
        report(QStringLiteral("Cannot delete file \"%1\".").arg(file));
        return;
    }
    // The set's entry goes; the fields keep their values.
    QStringList items;
    for (int i = 0; i < GCodeFile->count(); ++i)
        items << GCodeFile->itemText(i);
    // Removing the entry and moving the selection to item 0 (or to none when the list is empty) do
    // not load a set.
    m_quiet = true;
    const int at = korv::findGcodeSetName(items, name);
    if (at >= 0)
        GCodeFile->removeItem(at);
    GCodeFile->setCurrentIndex(GCodeFile->count() > 0 ? 0 : -1);
    m_quiet = false;
}

void TGCodeSet::BitBtn2Click() {
    close();
}

void TGCodeSet::closeEvent(QCloseEvent* e) {
    FormClose();
    QDialog::closeEvent(e);
}

// done also deletes the dialog later. m_closed makes sure that close followed by done still runs
// FormClose only once.
void TGCodeSet::done(int r) {
    FormClose();
    QDialog::done(r);
    deleteLater();
}

void TGCodeSet::FormClose() {
    if (m_closed)
        return;
    m_closed = true;
    QStringList items;
    for (int i = 0; i < GCodeFile->count(); ++i)
        items << GCodeFile->itemText(i);
    // The settings get the remaining names, the current choice (-1 for a typed name) and the
    // choice the dialog opened with.
    korv::toolHost().settings().GCodeList = korv::closeGcodeSetList(items, selectedIndex(), m_previousIndex);
    // The Trace is re-enabled only while it is still open.
    if (m_trace && !m_trace->isClosed())
        m_trace->setTraceEnabled(true);
}
