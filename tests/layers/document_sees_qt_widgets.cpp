// Must not build: the document layer links Qt Gui, not Qt Widgets.
#include <QWidget>
