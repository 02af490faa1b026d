// The port layer: the profile, the private temporary folder, surface copies and
// the tooltip delay.
#include "port/AppGlobals.h"
#include "port/Profile.h"
#include "port/UserFiles.h"
#include "port/Surface.h"
#include "port/TempFolder.h"
#include "widgets/ToolTips.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

class TestPort : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void userFiles_data();
    void userFiles();
    void profileFile();
    void tempFolderIsPrivateAndStaleOnesGo();
    void surfaceCopiesReplacePixels();
    void toolTipDelay();
};

namespace {

void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Points g_appFolder at a folder while it lives: a writable one, or one that
// cannot be written (missing; a read-only one would not stop a test run as root).
class AppFolder {
public:
    explicit AppFolder(bool writable)
        : m_previous(g_appFolder)
    {
        g_appFolder = writable ? m_dir.path() + u'/' : m_dir.path() + QStringLiteral("/missing/");
        QDir(UserSettingsFolder()).removeRecursively();
    }
    ~AppFolder()
    {
        QDir(UserSettingsFolder()).removeRecursively();
        g_appFolder = m_previous;
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

} // namespace

void TestPort::userFiles_data()
{
    QTest::addColumn<bool>("writable");     // the folder of the program's files
    QTest::addColumn<bool>("besideFirst");  // a file is beside the program before the run
    QTest::addColumn<bool>("settingsFirst");  // a file is in the settings folder before the run
    QTest::addColumn<QByteArray>("read");   // what is read before writing

    QTest::newRow("portable copy, nothing yet") << true << false << false << QByteArray();
    QTest::newRow("portable copy reads beside first") << true << true << true << QByteArray("beside");
    QTest::newRow("portable copy reads an earlier run's settings") << true << false << true << QByteArray("settings");
    QTest::newRow("installed, nothing yet") << false << false << false << QByteArray();
    QTest::newRow("installed reads an earlier run's settings") << false << false << true << QByteArray("settings");
}

void TestPort::userFiles()
{
    QFETCH(bool, writable);
    QFETCH(bool, besideFirst);
    QFETCH(bool, settingsFirst);
    QFETCH(QByteArray, read);
    const AppFolder folder(writable);
    if (besideFirst)
        WriteFile(g_appFolder + "marker", "beside");
    if (settingsFirst)
        WriteFile(UserSettingsFolder() + "marker", "settings");
    QCOMPARE(ReadFile(UserFileToRead("marker")), read);

    // Written beside the program when it may be, else into the settings folder
    // (made on the way); read back from there.
    const QString written = UserFileToWrite("marker");
    QCOMPARE(written, (writable ? g_appFolder : UserSettingsFolder()) + "marker");
    WriteFile(written, "new");
    QCOMPARE(ReadFile(UserFileToRead("marker")), QByteArray("new"));
}

void TestPort::profileFile()
{
    const AppFolder folder(false);
    QCOMPARE(GetProfileString("ZelkorPictavo", "Key", "none"), QString("none"));  // no file named yet
    QVERIFY(!WriteProfileString("ZelkorPictavo", "Key", "value"));
    SetProfileName("Setup.ini");
    QCOMPARE(GetProfileString("ZelkorPictavo", "Key", "none"), QString("none"));  // missing file is normal
    QVERIFY(WriteProfileString("ZelkorPictavo", "Key", "value"));
    QCOMPARE(GetProfileString("ZelkorPictavo", "Key"), QString("value"));
    QVERIFY(QFileInfo::exists(UserSettingsFolder() + "Setup.ini"));
    SetProfileName(QString());
}

void TestPort::tempFolderIsPrivateAndStaleOnesGo()
{
    // A folder of ours left by a run that died: its lock is stale.
    const QString stale = QDir::tempPath() + "/zelkor-teststale";
    QDir().mkpath(stale);
    {
        QFile lock(stale + "/.lock");
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // A lock of this machine whose process is gone.
        lock.write("999999\n" + QCoreApplication::applicationName().toUtf8() + '\n'
                   + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
                   + QSysInfo::bootUniqueId() + '\n');
    }
    QFile(stale + "/snapshot_0.png").open(QIODevice::WriteOnly);

    const QString path = TempFolderPath();
    QVERIFY(path.endsWith('/'));
    QVERIFY(QFileInfo(path).fileName().isEmpty() && QFileInfo(path.chopped(1)).fileName().startsWith("zelkor-"));
    QCOMPARE(QFileInfo(path.chopped(1)).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    QCOMPARE(TempFolderPath(), path);

    QVERIFY(RemoveStaleTempFolders() >= 1);
    QVERIFY(!QFileInfo::exists(stale));
    QVERIFY(QFileInfo::exists(path));  // our own folder stays

    RemoveTempFolder();
    QVERIFY(!QFileInfo::exists(path));
    const QString again = TempFolderPath();
    QVERIFY(again != path && QFileInfo::exists(again));
    RemoveTempFolder();
}

void TestPort::surfaceCopiesReplacePixels()
{
    QImage src = MakeSurface(4, 4);
    src.fill(QColor(255, 0, 0, 128));
    QImage dst = MakeSurface(8, 8);
    dst.fill(Qt::blue);
    BlockCopy(dst, PixelPoint(2, 2), src, PixelRect(0, 0, 2, 2));
    QCOMPARE(dst.pixelColor(2, 2), QColor(255, 0, 0, 128));  // replaced, not blended
    QCOMPARE(dst.pixel(4, 4), QColor(Qt::blue).rgba());
    StretchCopy(dst, PixelRect(0, 0, 8, 8), src, PixelRect(0, 0, 4, 4));
    const QColor stretched = dst.pixelColor(7, 7);
    QCOMPARE(stretched.red(), 255);
    QCOMPARE(stretched.alpha(), 128);
}

void TestPort::toolTipDelay()
{
    SetToolTipDelay(150);
    QCOMPARE(ToolTipDelay(), 150);
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 150);
}

QTEST_MAIN(TestPort)
#include "tst_port.moc"
