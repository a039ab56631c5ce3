#pragma once
// TSpeedMain: the "Speed Feed Calculator" window. The user chooses a material
// (class, detail, hardness: a chain of lists from the cutting-data tables), an
// operation and a tool type; the window proposes surface speed, spindle speed and
// feed rate and recomputes them whenever a cut value is left or changed. All
// computation lives in speedfeed/calculator.h; this window reads fields, calls it
// and shows the results. It reads the tables only.
//
// The editor opens one for each use, modally, and frees it on close; Rotafex uses
// it as its main window.
#include "speedfeed/calculator.h"

#include <QComboBox>
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace korv {

// A list of the material chain: reports when it opens and when it closes (with
// the choice made, or the old one kept); a choice made with the keyboard on the
// closed list counts as an opening and a closing.
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LookupCombo(QWidget* parent = nullptr);
    void showPopup() override;
    void hidePopup() override;

signals:
    void dropDown();
    void closeUp();

private:
    bool m_open = false;
};

class TSpeedMain : public QDialog {
    Q_OBJECT
public:
    // Opens the material classes of the database. Throws db::DbError when the
    // table cannot be read.
    explicit TSpeedMain(std::unique_ptr<speedfeed::Database> database, QWidget* parent = nullptr);
    ~TSpeedMain() override;

    // A window on the tables of the alias KORVDB. Throws db::DbError when the
    // alias is not registered or the classes cannot be read.
    static TSpeedMain* create(QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;  // "Material Type"
    LookupCombo* DBLookupComboBox1 = nullptr;
    QLabel* Label3 = nullptr;  // "Material Detail"
    LookupCombo* DBLookupComboBox2 = nullptr;
    QLabel* Label4 = nullptr;  // "Hardness Brinell"
    LookupCombo* DBLookupComboBox3 = nullptr;
    QLabel* Label5 = nullptr;  // "Machining Operation"
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label6 = nullptr;  // "Tool Type"
    QComboBox* ComboBox2 = nullptr;
    QPushButton* BitBtn1 = nullptr;  // Close

    QWidget* Panel1 = nullptr;
    QLabel* Label12 = nullptr;  // "BASE"
    QLabel* Label7 = nullptr;   // "Feed Rate"
    QLineEdit* DBText1 = nullptr;
    QLineEdit* DBText2 = nullptr;
    QLabel* Label9 = nullptr;  // feed unit
    QLabel* Label8 = nullptr;  // "Surface Speed"
    QLineEdit* DBText3 = nullptr;
    QLineEdit* DBText4 = nullptr;
    QLabel* Label10 = nullptr;  // "ft/min"
    QPushButton* Button1 = nullptr;  // "Update DataBase"
    QLabel* Label26 = nullptr;  // "Fmax"
    QLineEdit* Edit7 = nullptr;
    QLabel* Label27 = nullptr;  // "Fmin"
    QLineEdit* Edit8 = nullptr;
    QLabel* Label1 = nullptr;   // "First Choice"
    QLabel* Label13 = nullptr;  // "Feed Rate"
    QLineEdit* Edit4 = nullptr;
    QLabel* Label25 = nullptr;  // "Surface Speed"
    QLabel* Label14 = nullptr;  // the corrected surface speed
    QLabel* Label19 = nullptr;  // "Feed"
    QLineEdit* Edit3 = nullptr;
    QLabel* Label21 = nullptr;  // "in/min"
    QLabel* Label20 = nullptr;  // "Spindle"
    QLineEdit* Edit5 = nullptr;
    QLabel* Label22 = nullptr;  // "RPM"
    QLabel* Label15 = nullptr;  // "Tool Diameter"
    QLineEdit* Edit1 = nullptr;
    QLabel* Label23 = nullptr;  // "No of Tooth"
    QLineEdit* Edit6 = nullptr;
    QLabel* Label16 = nullptr;  // "Width of Cut"
    QLineEdit* Edit2 = nullptr;
    QLabel* Label17 = nullptr;  // "Depth of Cut"
    QComboBox* ComboBox3 = nullptr;
    QLabel* Label18 = nullptr;  // "Lead Angle" / "Mill Dia."
    QComboBox* ComboBox4 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;  // "Choose to Adjust"
    QRadioButton* RadioButton0 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label11 = nullptr;  // " NO DATA"

    // The chosen material.
    QString ClassIndex, DetailIndex, HardnessIndex, BaseDataKey;
    QString NumberPattern;
    QString FeedColumn, MinFeedColumn, SpeedColumn, MinSpeedColumn;
    QString HssFeedIndex;
    int LastDepthIndex = 0;

    int adjustIndex() const;
    void setAdjustIndex(int i);

public slots:
    void DBLookupComboBox1DropDown();
    void DBLookupComboBox1CloseUp();
    void DBLookupComboBox2DropDown();
    void DBLookupComboBox2CloseUp();
    void DBLookupComboBox3DropDown();
    void DBLookupComboBox3CloseUp();
    void ComboBox1Enter();
    void ComboBox1Click();
    void ComboBox1Change();
    void ComboBox1Exit();
    void ComboBox2Change();
    void Edit4Exit();
    void RadioGroup1Click();
    void BitBtn1Click();
    void LoadHssData(int op);
    void EndMillHssFeed();
    void ComputeHssSpindleAndFeed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // F1: the window's help topic.
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Leave { None, Recompute, Hss };
    enum class ComboChange { None, Recompute, HssEndMill };

    void buildControls();
    void Edit1Change(QLineEdit* edit);
    void setText(QLineEdit* edit, const QString& text);
    void setRangeRowVisible(bool visible);
    void setMemo(const QStringList& lines, bool visible);
    void setItems(QComboBox* box, const QStringList& items, int selected);
    void showPanel();
    void closeBaseQuery();
    speedfeed::CutFields fields() const;
    void apply(const speedfeed::CutFields& f);
    speedfeed::Choice choice() const;
    void leaveField();
    void comboChanged();
    static bool leavesField(Qt::FocusReason reason);
    void recomputeOnce(const std::function<void()>& compute);

    std::unique_ptr<speedfeed::Database> m_db;
    speedfeed::Calculator m_calc;
    QList<QPair<QString, QString>> m_classes;  // INDEX, NAME
    QList<QStringList> m_details;               // NAME, INDEX_SP, NO_HARD, INDX1..INDX6
    QList<QStringList> m_hardness;              // INDEX_HR, HARDNESS
    QString m_detailsFor, m_hardnessFor;
    std::optional<speedfeed::BaseRow> m_base;
    Leave m_leave = Leave::None;
    ComboChange m_comboChange = ComboChange::None;
    bool m_filterBusy = false;
    bool m_computing = false;
    bool m_recommitting = false;
    QHash<QLineEdit*, QString> m_lastValid;
    QButtonGroup* m_adjust = nullptr;
    QLabel* m_hint = nullptr;
};

}  // namespace korv

using korv::TSpeedMain;
