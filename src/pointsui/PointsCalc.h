#pragma once
// TCalcPoints: the "Coordinates Calculator", a small stay-on-top tool window of
// twelve plane constructions. The left column holds the construction buttons; a
// button builds its panel of numeric fields over a sketch of the construction
// (points/layouts.h). Leaving a field of the panel for another control of the
// window solves the construction (points/constructions.h); a double click on a
// field inserts its value, led by X, Y or R, at the caret of the active editor.
//
// The window is a thin layer: it copies the fields into a panel state, calls the
// solver and copies the texts back. One window exists at a time (openCalcPoints).
#include "platform/programeditor.h"
#include "points/constructions.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

class TCalcPoints : public QWidget {
    Q_OBJECT
public:
    explicit TCalcPoints(QWidget* parent = nullptr);
    ~TCalcPoints() override;

    // The window is the column of buttons (Panel1) beside the construction area:
    // the area as drawn (points::kDesignArea) scaled with the window's font
    // (PanelScale()). Its size is then fixed.
    static constexpr int kColumnWidth = 169;

    // The scale of the construction area, fields, labels and sketch: the smallest
    // (1 or more) at which every label of every panel shows its text whole in the
    // window's font beside its field, within the smallest screen's room.
    double PanelScale() const { return m_scale; }

    int HelpContext = korv::points::kWindowHelpContext;

    QWidget* Panel1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QPushButton* BitBtn12 = nullptr;  // Close
    // The construction buttons in the order of the column.
    std::array<QToolButton*, 12> Buttons{};

    // The current panel (nullptr where a slot is not used).
    std::array<QLineEdit*, korv::points::kMaxSlots> PanelEdits{};
    std::array<QLabel*, korv::points::kMaxSlots> PanelLabels{};
    QGroupBox* TangencyGroup1 = nullptr;
    QGroupBox* TangencyGroup2 = nullptr;

    // The sketch shown (-1 before a construction is chosen).
    int SketchKind = -1;
    // The construction area: right of the button column.
    QRect SketchRect() const;
    bool ResultValid() const { return m_state.resultValid; }

    // Builds the panel of the construction of kind (a button's click).
    void buildPanel(int kind);
    // Solves the current construction from the fields (a field left, a choice changed).
    void solve();
    // Inserts a field's value at the caret of the active editor (a double click).
    void EditDblClick(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ClearPanel();
    int slotOf(const QObject* field) const;
    int groupIndex(const QGroupBox* group) const;
    QGroupBox* makeGroup(const korv::points::GroupLayout& g, QButtonGroup*& buttons);
    // A rectangle of the design area (its top left corner and size), scaled into the window.
    QRect areaRect(const korv::points::AreaPoint& topLeft, QSize size) const;
    void placeLabel(int slot);

    double m_scale = 1;

    korv::points::PanelState m_state;
    korv::EditorRef m_fieldHolder;  // the editor active when the panel was built
    QButtonGroup* m_choice1 = nullptr;
    QButtonGroup* m_choice2 = nullptr;
    bool m_solving = false;
    bool m_clearing = false;
    bool m_closing = false;
    bool m_freshSketch = false;  // the first paint after a build
    bool m_placed = false;
};

namespace korv {

// Opens the Coordinates Calculator unless one is open; the open one is left as it is.
// Returns the window (the open one, or the new one).
TCalcPoints* openCalcPoints();
// The calculator while one exists, else nullptr.
TCalcPoints* calcPointsWindow();

}  // namespace korv
