#include "app/Application.h"

#include "app/MainWindow.h"
#include "lang/LanguageChoice.h"
#include "lang/LanguageSupport.h"
#include "port/AppGlobals.h"
#include "port/Profile.h"
#include "port/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

namespace {
Application* g_app = nullptr;

// The icon in every size the build renders, for the title bar, the task bar and
// the minimised window.
QIcon ProgramIcon(const QString& appFolder)
{
    QIcon icon;
    const QDir folder(appFolder + QStringLiteral("data/icon"));
    for (const QString& name : folder.entryList({QStringLiteral("*.png")}, QDir::Files))
        icon.addFile(folder.filePath(name));
    return icon;
}
} // namespace

Application* AfxGetApp()
{
    return g_app;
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

    g_appFolder = FindAppFolder(FolderOfPath(QCoreApplication::applicationFilePath()));
    LoadTexts(g_appFolder, SystemLanguageCodes());
    QApplication::setWindowIcon(ProgramIcon(g_appFolder));
    SetProfileName(QStringLiteral("Setup.ini"));
    RemoveStaleTempFolders();

    // Before the main window: its photo window starts the paging thread, which
    // leaves at once when it finds the flag clear.
    g_running = 1;
    {
        MainWindow dialog;
        // A photo named on the command line (the desktop's "open with") opens
        // once the window is up, as the open button would open it; what cannot
        // be opened is told and the window stays without a photo.
        const QString file = CommandLineFile(arguments);
        if (!file.isEmpty()) {
            QMetaObject::invokeMethod(
                &dialog, [&dialog, path = QFileInfo(file).absoluteFilePath()] { dialog.OpenNamedPhoto(path); },
                Qt::QueuedConnection);
        }
        dialog.DoModal();
    }
    return false;
}

void Application::LoadTexts(const QString& appFolder, const QStringList& languageCodes)
{
    LoadLanguage(ChooseLanguageFile(appFolder, languageCodes));
    // The file dialogs, the message boxes' buttons and the other texts Qt draws
    // itself come from Qt's own translation of the same language.
    const QString code = GetLangText(kLanguageKey);
    if (code == kLanguageKey || code == u"en")
        return;
    QLocale::setDefault(QLocale(code));
    auto qtTexts = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!qtTexts->load(QStringLiteral("qtbase_") + code, folder)) {
        qWarning("No Qt translation qtbase_%s in %s: Qt's own texts stay English", qPrintable(code),
                 qPrintable(folder));
        return;
    }
    if (m_qtTexts)
        QCoreApplication::removeTranslator(m_qtTexts.get());
    m_qtTexts = std::move(qtTexts);
    QCoreApplication::installTranslator(m_qtTexts.get());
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
