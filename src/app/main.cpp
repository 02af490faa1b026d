#include "app/Application.h"
#include "port/Memory.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    ReturnLargeBlocksToSystem();
    QApplication application(argc, argv);
    // The user's settings folder and the desktop's launcher take these names.
    QCoreApplication::setApplicationName(QString::fromUtf8(ZP_PACKAGE));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(ZP_APP_ID));
    // The main window ends the program itself, after its close question.
    application.setQuitOnLastWindowClosed(false);
    Application app;
    app.InitInstance(QCoreApplication::arguments());
    return app.ExitInstance();
}
