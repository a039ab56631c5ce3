#pragma once
// Help: the program's help file and its topics by context number, shown in our own
// help viewer. The help file is a text file of ours: "[number] Title" headers, each
// followed by the topic's text.
#include <QString>

class QKeyEvent;
class QRect;
class QWidget;

namespace korv {

// "\HELP\KORVAID.HLP" under the Windows folder is, here, resources/help/KORVAID.HLP.
QString defaultHelpFile();
void setHelpFile(const QString& path);
QString helpFile();

// The title and text of a topic; false when the file has no such topic.
bool helpTopic(int context, QString* title, QString* text);

// Shows the topic of the context number (or "no help for this topic").
void showHelp(int context);
// Shows the contents (all topics) or the search page.
void showHelpContents();
// The keyword search: a field for the key and the topics whose title or text
// holds it (every topic for an empty key); choosing one shows it. The window's
// object name is "HelpSearch".
void showHelpSearch(const QString& key = QString());

// Where a help window (the viewer, the keyword search) opens, before it is shown:
// beside the window asked from, on the side with more room, its top level with
// that window's top; where the room is too narrow beside it, pushed back into the
// room over that window. Without a window asked from, in the middle of the room.
// It keeps its size where the room allows and shrinks to the room where not, and
// its frame lies wholly inside the screen of the room (the client room of the
// asking window's screen, windowRoom in platform/screenfit.h).
void placeHelpWindow(QWidget* helpWindow, const QWidget* asking, const QRect& room);

// Help context numbers of widgets (F1 shows the nearest one up the parent chain).
void setHelpContext(QWidget* w, int context);
int helpContextOf(const QWidget* w);
// F1 without modifiers (the keypad flag aside): the help key.
bool isHelpKey(const QKeyEvent* k);
// The context of the topic the help viewer shows; 0 when it is closed or shows
// no topic of a context (the contents).
int shownHelpContext();
// F1 in a top-level window: the window's own key handling gets it first; when
// nothing there takes it, the help of the focused widget's context is shown (a
// highlighted menu item's own context in a menu). A window without a context of
// its own (a message box) hands the key on to the window it belongs to, whose key
// handling answers before the context up the chain. The key works so in every
// window of the program once any window has installed it.
void installHelpKey(QWidget* window);

}  // namespace korv
