#pragma once
// The non-modal Find and Replace dialogs of an editor window, and the search over
// a document that both use.
#include <QDialog>

class QCheckBox;
class QGridLayout;
class QVBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextDocument;

namespace korv {

struct FindOptions {
    bool matchCase = false;
    bool wholeWord = false;
};

// The first occurrence of text lying wholly within [from, to) of the document
// (positions of the document, a line break counting one), or -1. With backward
// set, the last such occurrence. Occurrences do not span line breaks. Whole
// words: the characters just before and after are not letters, digits or '_'.
int findInDocument(const QTextDocument* doc, const QString& text, int from, int to, const FindOptions& opt,
                   bool backward = false);

}  // namespace korv

// What Find and Replace share: the search text and its options.
class TSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSearchDialog(QWidget* parent, bool replace);

    QString findText() const;
    void setFindText(const QString& t);
    bool matchCase() const;
    bool wholeWord() const;
    // The search direction: down unless the dialog offers Up and it is chosen.
    bool down() const;
    void setDown(bool down);
    korv::FindOptions options() const;

    QLineEdit* FindEdit = nullptr;
    QCheckBox* MatchCase = nullptr;
    QCheckBox* WholeWord = nullptr;
    QRadioButton* Up = nullptr;
    QRadioButton* Down = nullptr;
    QPushButton* FindNext = nullptr;

signals:
    void find();

protected:
    bool m_replace;
    QGridLayout* m_grid = nullptr;     // the text fields
    QVBoxLayout* m_buttons = nullptr;  // the button column
};

class TFindDialog : public TSearchDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent);
};

class TReplaceDialog : public TSearchDialog {
    Q_OBJECT
public:
    explicit TReplaceDialog(QWidget* parent);

    QString replaceText() const;
    void setReplaceText(const QString& t);
    // Which button fired the last replace signal.
    bool replaceAllPressed() const { return m_all; }

    QLineEdit* ReplaceEdit = nullptr;
    QPushButton* ReplaceButton = nullptr;
    QPushButton* ReplaceAllButton = nullptr;

signals:
    void replace();

private:
    bool m_all = false;
};
