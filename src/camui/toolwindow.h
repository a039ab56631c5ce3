#pragma once
// What the tool windows of this library share as desktop windows: F1 showing the
// window's own help topic, and opening active, inside the screen.

class QWidget;

namespace korv {

// F1 anywhere in the window shows its help topic through the tool host. The
// context is also the window's help context for helpContextOf().
void installToolHelp(QWidget* window, int context);

// Brings a shown tool window inside the room of its screen, to the front, and
// makes it the active window, so that typed keys reach its focused field.
void activateToolWindow(QWidget* window);

}  // namespace korv
