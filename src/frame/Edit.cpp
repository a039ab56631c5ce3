#include "frame/Edit.h"

#include "core/errors.h"
#include "frame/Main.h"
#include "platform/dialogs.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTextEdit>
#include <QVBoxLayout>

const QString TEditForm::kUntitled = QStringLiteral("Untitled");

TEditForm::TEditForm(QWidget* parent) : QWidget(parent) {
    setObjectName("EditForm");
    setWindowTitle(kUntitled);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    v->addWidget(ProgressBar1);
    Editor = new QTextEdit(this);
    Editor->setObjectName("Editor");
    Editor->setLineWrapMode(QTextEdit::NoWrap);
    Editor->setFrameStyle(QFrame::NoFrame);
    v->addWidget(Editor);
    buildMenus();
    FormCreate();
}

TEditForm::~TEditForm() = default;

void TEditForm::FormCreate() {
    FileName = kUntitled;
    NumEditBusy = false;
    TextBeingSet = false;
    CyclePanelOpen = false;
    if (FrameForm) {
        FrameForm->showEditorButtons(true);
        FrameForm->UpdateCycleButtons();
    }
    NumberFormat = (FrameForm && FrameForm->Settings.ProgFormat != 0) ? QStringLiteral("0.0###")
                                                                      : QStringLiteral("0.0##");
}

void TEditForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TEditForm::FormShow() {
    if (FrameForm) {
        Editor->setCurrentFont(FrameForm->EditorFontObject);
        Editor->setFont(FrameForm->EditorFontObject);
        Editor->setTextColor(FrameForm->EditorFontColor);
    }
}

void TEditForm::buildMenus() {
    auto add = [this](int group, const QString& title, const char* name) {
        auto* m = new QMenu(title, this);
        m->setObjectName(name);
        m_menus.append({group, m});
        return m;
    };
    QMenu* file = add(0, QStringLiteral("&File"), "File1");
    file->addAction(QStringLiteral("&New"), this, &TEditForm::New1Click);
    file->addAction(QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), this, &TEditForm::Open1Click);
    file->addAction(QStringLiteral("&Close"), this, &TEditForm::Close1Click);
    file->addAction(QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), this, &TEditForm::Save1Click);
    file->addAction(QStringLiteral("Save &As"), this, &TEditForm::SaveAs1Click);
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), this, &TEditForm::Exit1Click);
}

void TEditForm::LoadFile(const QString& path) {
    FileName = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || QFileInfo(path).isDir())
        throw korv::FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString()));
    TextBeingSet = true;
    Editor->setPlainText(QString::fromLatin1(f.readAll()));
    TextBeingSet = false;
    setWindowTitle(path);
    Editor->document()->setModified(false);
    if (FrameForm) {
        korv::addToHistory(FrameForm->Settings.RecentHistory, path);
        FrameForm->Settings.OpenDialogDir = QFileInfo(path).absolutePath() + '/';
    }
}

bool TEditForm::FormCloseQuery() {
    return true;
}

void TEditForm::closeEvent(QCloseEvent* e) {
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    e->accept();
    emit closed(this);
}

void TEditForm::New1Click() {
    if (FrameForm)
        FrameForm->New1Click();
}
void TEditForm::Open1Click() {
    if (FrameForm)
        FrameForm->Open1Click();
}
void TEditForm::Exit1Click() {
    if (FrameForm)
        FrameForm->Exit1Click();
}
void TEditForm::Close1Click() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}
void TEditForm::Save1Click() {}
void TEditForm::SaveAs1Click() {}
void TEditForm::DownLoad1Click() {}
void TEditForm::CloseAll1Click() {}
void TEditForm::PrintSetup1Click() {}
void TEditForm::Print1Click() {}
void TEditForm::Upload1Click() {}
void TEditForm::Edit1Click() {}
void TEditForm::Undo1Click() {}
void TEditForm::Find1Click() {}
void TEditForm::Replace1Click() {}
void TEditForm::Cut1Click() {}
void TEditForm::Copy1Click() {}
void TEditForm::Paste1Click() {}
void TEditForm::Delete1Click() {}
void TEditForm::SelectAll1Click() {}
void TEditForm::Left1Click() {}
void TEditForm::Wordwrap1Click() {}
void TEditForm::Font1Click() {}
void TEditForm::PointsClick() {}
void TEditForm::Tools1Click() {}
void TEditForm::TransferToDXFWindow1Click() {}
void TEditForm::DXFFile1Click() {}
void TEditForm::FeedSpeedCalc1Click() {}
void TEditForm::Engraving1Click() {}
void TEditForm::RemoveEmptyLines1Click() {}
void TEditForm::ColorViewClick() {}
void TEditForm::Content1Click() {}
void TEditForm::SearchonHelp1Click() {}
void TEditForm::HowToonWEB1Click() {}
void TEditForm::KorvaneonWEB1Click() {}
