// Must not build: the tools layer links Qt Gui, not Qt Widgets.
#include <QWidget>
