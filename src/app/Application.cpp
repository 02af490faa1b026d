#include "app/Application.h"

#include "app/MainWindow.h"
#include "lang/LanguageSupport.h"
#include "port/AppGlobals.h"
#include "widgets/Dialogs.h"
#include "port/Profile.h"
#include "port/TempFolder.h"

#include <QCoreApplication>
#include <QThread>

namespace {
Application* g_app = nullptr;
} // namespace

Application* AfxGetApp()
{
    return g_app;
}

bool IsSupportedCommandLineFile(const QString& name)
{
    const QString ending = name.right(4).toLower();
    return ending == QLatin1String(".bmp") || ending == QLatin1String(".jpg");
}

QString CommandLineFile(const QStringList& arguments)
{
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (options && argument == QLatin1String("--"))
            options = false;
        else if (!options || !argument.startsWith(u'-'))
            return argument;
    }
    return QString();
}

bool Application::InitInstance(const QStringList& arguments)
{
    g_app = this;

    // One optional file argument; it is checked but not opened.
    const QString file = CommandLineFile(arguments);
    if (!file.isEmpty() && !IsSupportedCommandLineFile(file)) {
        AfxMessageBox(GetLangText(QStringLiteral("Not supported files")), MB_OK);
        return false;
    }

    const QString folder = FolderOfPath(QCoreApplication::applicationFilePath());
    LoadLanguage(folder + QStringLiteral("Lang.zlang"));
    g_appFolder = folder;
    SetProfilePath(g_appFolder + QStringLiteral("Setup.ini"));
    RemoveStaleTempFolders();

    // Before the main window: its photo window starts the paging thread, which
    // leaves at once when it finds the flag clear.
    g_running = 1;
    {
        MainWindow dialog;
        dialog.DoModal();
    }
    return false;
}

int Application::ExitInstance()
{
    g_running = 0;
    while (g_threadCount != 0)
        QThread::msleep(100);
    RemoveTempFolder();
    g_app = nullptr;
    return 0;
}
