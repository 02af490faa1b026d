#include "app/Application.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The main window ends the program itself, after its close question.
    application.setQuitOnLastWindowClosed(false);
    Application app;
    app.InitInstance(QCoreApplication::arguments());
    return app.ExitInstance();
}
