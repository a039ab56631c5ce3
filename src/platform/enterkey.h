#pragma once
// Enter in a window that draws a default button presses that button, as in a
// dialog: a window built on a plain QWidget (a tool window, a stay-on-top prompt)
// gets no such handling from Qt, so Enter typed in one of its fields did nothing.
// A focused push button is pressed instead of the default one; a control that
// uses Enter itself (a multi-line text, a list) keeps it.
class QWidget;

namespace korv {

void pressDefaultOnEnter(QWidget* window);

}  // namespace korv
