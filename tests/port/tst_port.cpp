// The port layer: the profile, the private temporary folder, surface copies and
// the tooltip delay.
#include "port/Profile.h"
#include "port/Surface.h"
#include "port/TempFolder.h"
#include "widgets/ToolTips.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

class TestPort : public QObject {
    Q_OBJECT
private slots:
    void profileFile();
    void tempFolderIsPrivateAndStaleOnesGo();
    void surfaceCopiesReplacePixels();
    void toolTipDelay();
};

void TestPort::profileFile()
{
    QTemporaryDir dir;
    QCOMPARE(GetProfileString("ZelkorPictavo", "Key", "none"), QString("none"));  // no file set yet
    SetProfilePath(dir.filePath("Setup.ini"));
    QCOMPARE(GetProfileString("ZelkorPictavo", "Key", "none"), QString("none"));  // missing file is normal
    WriteProfileString("ZelkorPictavo", "Key", "value");
    QCOMPARE(GetProfileString("ZelkorPictavo", "Key"), QString("value"));
    SetProfilePath(QString());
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
