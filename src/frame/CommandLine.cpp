// The command line of the editor program, handled at the first activation.
#include "frame/CommandLine.h"

#include "core/paths.h"
#include "core/safefile.h"
#include "frame/Edit.h"
#include "frame/Error.h"
#include "frame/Main.h"
#include "platform/dialogs.h"
#include "platform/toolhost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextEdit>

#include <memory>

namespace korv {

namespace {

// "/C" or "\"/C\"": the option letter; null for any other argument.
QChar optionOf(const QString& arg) {
    QString a = arg;
    if (a.size() >= 2 && a.startsWith('"') && a.endsWith('"'))
        a = a.mid(1, a.size() - 2);
    if (a.size() == 2 && a[0] == '/')
        return a[1];
    return QChar();
}

}  // namespace

CommandLineRequest scanCommandLine(const QStringList& args, const QString& currentDir) {
    CommandLineRequest r;
    const QDir dir(currentDir);
    for (const QString& arg : args) {
        const QChar opt = optionOf(arg);
        if (!opt.isNull()) {
            r.option = opt;
            continue;
        }
        if (arg.isEmpty())
            continue;
        if (r.names.size() == kMaxCommandLineNames)
            break;
        r.names << QDir::cleanPath(dir.absoluteFilePath(arg));
    }
    return r;
}

bool commandLineNamePasses(const QString& path) {
    if (korv::isExecutableName(path))
        return false;
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

QString copyToSaveFolder(const QString& path, const QString& folder) {
    const QString name = QFileInfo(path).fileName();
    if (folder.isEmpty())
        return QStringLiteral("%1 was not copied: no save folder is set.").arg(path);
    const QString target = joinPath(folder, name);
    if (QFileInfo::exists(target))
        return QStringLiteral("%1 was not copied: %2 already exists.").arg(path, QDir::toNativeSeparators(target));
    QFile src(path);
    if (!src.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 could not be copied to %2: %3")
            .arg(path, QDir::toNativeSeparators(target), src.errorString());
    // Through the checked writer: a full disk leaves no half copy behind.
    const QByteArray bytes = src.readAll();
    QString reason = src.error() == QFileDevice::NoError ? QString() : src.errorString();
    if (reason.isEmpty())
        writeFileSafely(target, bytes, &reason);
    if (!reason.isEmpty())
        return QStringLiteral("%1 could not be copied to %2: %3").arg(path, QDir::toNativeSeparators(target), reason);
    return QString();
}

}  // namespace korv

int TFrameForm::ExitStatus = 0;

void TFrameForm::ProcessCommandLine() {
    const korv::CommandLineRequest req = korv::scanCommandLine(CommandLine, QDir::currentPath());
    const QChar opt = req.option;
    bool passed = false;
    QStringList notCopied;
    for (const QString& name : req.names) {
        if (!korv::commandLineNamePasses(name))
            continue;
        passed = true;
        if (opt == 'C') {
            const QString why = korv::copyToSaveFolder(name, Settings.SaveDirectory);
            if (!why.isEmpty())
                notCopied << why;
        } else if (opt == 'S') {
            // Each program goes out through a modal Communication window; one that
            // was not sent whole makes the run fail.
            TEditForm* ed = createEditor();
            ed->LoadFile(name);
            ed->Tag = TEditForm::emSendAndQuit;
            korv::ToolRequest r;
            r.editor = ed;
            r.mode = 0;
            r.helpContext = 51;
            // The Communication window says on stderr why a program did not go out.
            const std::optional<int> sent = korv::openTool(QString::fromLatin1(korv::tools::Communication), r);
            Q_ASSERT(sent);
            if (sent.value_or(1) != 0)
                ExitStatus = 1;
        } else {
            TEditForm* ed = createEditor();
            ed->LoadFile(name);
            ed->Editor->setFocus();
            if (opt == 'T') {
                ed->Tag = TEditForm::emTraceAndQuit;
                ed->TraceClick();
            }
        }
    }
    if (!passed || (opt != 'C' && opt != 'S' && opt != 'T'))
        return;
    if (!notCopied.isEmpty()) {
        ExitStatus = 1;
        korv::showMessage(this, notCopied.join('\n'), QStringLiteral("Quillmark"), QMessageBox::Warning);
    }
    // A trace that failed leaves its Error Report open: the run counts as failed and
    // the program ends once the user has closed the last report, not before it is read.
    if (opt == 'T') {
        QList<TErrorForm*> open;
        for (TErrorForm* r : findChildren<TErrorForm*>())
            if (r->isVisible())
                open << r;
        if (!open.isEmpty()) {
            ExitStatus = 1;
            auto remaining = std::make_shared<qsizetype>(open.size());
            for (TErrorForm* r : open)
                connect(r, &QObject::destroyed, this, [this, remaining] {
                    if (--*remaining == 0)
                        close();
                });
            return;
        }
    }
    close();
}
