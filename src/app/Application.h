#pragma once
// The application object: start-up checks and settings, the life of the main
// window, and an orderly shut-down.
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>

class Application {
public:
    // Runs start-up and the whole life of the main window. Returns false always:
    // the process ends after ExitInstance.
    bool InitInstance(const QStringList& arguments);
    // Stops the background work and frees what the effects hold; returns the exit code.
    int ExitInstance();
    // Loads the language table from the language file chosen for `languageCodes`
    // (lang/LanguageChoice.h) and Qt's own translation of that language.
    void LoadTexts(const QString& appFolder, const QStringList& languageCodes);

private:
    std::unique_ptr<QTranslator> m_qtTexts;
};

// The one application object while the program runs (null before and after).
Application* AfxGetApp();

// The file named on a command line (the program's own path first): the first
// argument that is not an option, as the desktop passes it; after "--" every
// argument is a name. Empty when there is none.
QString CommandLineFile(const QStringList& arguments);
