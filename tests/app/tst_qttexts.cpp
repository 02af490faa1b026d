// Qt's own texts in the language of the language file: the buttons of the save
// question, the open and save dialogs and their overwrite question, as the real
// dialogs draw them.
#include "app/Application.h"
#include "lang/LanguageSupport.h"
#include "widgets/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Drops & mnemonic markers, so a button drawn as &Ja compares as Ja.
QString Plain(const QString& text)
{
    return QString(text).remove(u'&');
}

// Sorted, so the comparison does not depend on the order in which the style lays out the buttons.
QStringList ButtonTexts(const QList<QAbstractButton*>& buttons)
{
    QStringList texts;
    for (const QAbstractButton* button : buttons)
        texts.append(Plain(button->text()));
    texts.sort();
    return texts;
}

// Runs `look` on the modal dialog once it shows, then closes it.
template <typename Dialog, typename Look>
void WhenShown(Look look)
{
    // A zero-delay timer fires only once control reaches an event loop, here the one the modal
    // dialog runs, so activeModalWidget is the dialog by then; reject lets the blocking call
    // return.
    QTimer::singleShot(0, qApp, [look] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "no dialog of the expected kind is shown");
        look(dialog);
        dialog->reject();
    });
}

QString LabelText(const QFileDialog* dialog, const char* name)
{
    const auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
    // A missing label gives "(no name)" instead of an empty string, so a failed comparison names
    // the label.
    return label ? Plain(label->text()) : QStringLiteral("(no %1)").arg(QLatin1String(name));
}

} // namespace

class TestQtTexts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { ClearLanguage(); }

    void saveQuestion();
    void openDialog();
    void saveDialogAndOverwriteQuestion();

private:
    QTemporaryDir m_dir;
    // Declared after m_dir, so the application is destroyed before the folder holding its language
    // file.
    Application m_app;
};

void TestQtTexts::initTestCase()
{
    // The program's files with only the German language file, chosen by the system language.
    const QString folder = m_dir.path() + u'/';
    QVERIFY(QDir().mkpath(folder + "lang/Deutsch"));
    QVERIFY(QFile::copy(ZP_APP_DIR "lang/Deutsch/Lang.zlang", folder + "lang/Deutsch/Lang.zlang"));
    // {"de"} is passed as the system languages, so the German file is chosen; the check on Open
    // shows it was loaded.
    m_app.LoadTexts(folder, {"de"});
    QCOMPARE(GetLangText("Open"), QString("Foto öffnen"));
}

void TestQtTexts::saveQuestion()
{
    QStringList buttons;
    WhenShown<QMessageBox>([&](QMessageBox* box) { buttons = ButtonTexts(box->buttons()); });
    // The box is rejected, which the Yes/No/Cancel question reports as IDCANCEL.
    QCOMPARE(Dialogs().MessageBox(nullptr, GetLangText("Save editing on this photo?"), AppName(),
                                  MB_YESNOCANCEL | MB_ICONQUESTION),
             IDCANCEL);
    QCOMPARE(buttons, QStringList({"Abbrechen", "Ja", "Nein"}));
}

void TestQtTexts::openDialog()
{
    QString title, lookIn, fileName, fileType;
    QStringList buttons;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        lookIn = LabelText(dialog, "lookInLabel");
        fileName = LabelText(dialog, "fileNameLabel");
        fileType = LabelText(dialog, "fileTypeLabel");
        buttons = ButtonTexts(dialog->findChild<QDialogButtonBox*>()->buttons());
    });
    // The result is empty because the dialog was rejected.
    QVERIFY(Dialogs().GetOpenFileName(nullptr, GetLangText("image file (*.bmp, *.jpg)"), m_dir.path()).isEmpty());
    QCOMPARE(title, QString("Öffnen"));
    QCOMPARE(lookIn, QString("Suchen in:"));
    QCOMPARE(fileName, QString("Dateiname:"));
    QCOMPARE(fileType, QString("Dateien des Typs:"));
    QCOMPARE(buttons, QStringList({"Abbrechen", "Öffnen"}));
}

void TestQtTexts::saveDialogAndOverwriteQuestion()
{
    const QString existing = m_dir.filePath("Bild.jpg");
    // An empty file named like the save dialog's starting name, so accepting that name raises the
    // overwrite question.
    QFile(existing).open(QIODevice::WriteOnly);
    QString title, fileName, question;
    QStringList buttons, questionButtons;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        fileName = LabelText(dialog, "fileNameLabel");
        buttons = ButtonTexts(dialog->findChild<QDialogButtonBox*>()->buttons());
        // Accepting the name of a file that exists asks first; the answer is No.
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            questionButtons = ButtonTexts(box->buttons());
        });
        // Called through QDialog, where accept is public; the virtual call reaches QFileDialog's
        // own accept, whose overwrite question runs the queued look above. After No, the file
        // dialog stays open until WhenShown rejects it, so the result is empty.
        static_cast<QDialog*>(dialog)->accept();
    });
    QVERIFY(Dialogs().GetSaveFileName(nullptr, GetLangText("image file(*.jpg)"), existing).isEmpty());
    QCOMPARE(title, QString("Speichern unter"));
    QCOMPARE(fileName, QString("Dateiname:"));
    QCOMPARE(buttons, QStringList({"Abbrechen", "Speichern"}));
    QCOMPARE(question, QString("Die Datei Bild.jpg existiert bereits.\nSoll sie überschrieben werden?"));
    QCOMPARE(questionButtons, QStringList({"Ja", "Nein"}));
}

QTEST_MAIN(TestQtTexts)
#include "tst_qttexts.moc"
