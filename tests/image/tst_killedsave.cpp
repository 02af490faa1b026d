// A save killed at any moment leaves the target whole: the old photo or the new
// one, never a part. A child process saves in a loop and is killed at random
// moments; ZP_KILLS sets how many times (100 unless told).
#include "image/ImageFile.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

class TestKilledSave : public QObject {
    Q_OBJECT
private slots:
    void targetIsAlwaysAWholePhoto();
};

void TestKilledSave::targetIsAlwaysAWholePhoto()
{
    const int kills = qEnvironmentVariableIsSet("ZP_KILLS") ? qEnvironmentVariableIntValue("ZP_KILLS") : 100;
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("party.jpg"));
    QImage first(400, 300, QImage::Format_RGB32);
    first.fill(qRgb(40, 200, 40));
    QVERIFY(SaveJpeg(first, target));
    QRandomGenerator random(20261213);
    int interrupted = 0;
    for (int kill = 0; kill < kills; ++kill) {
        QProcess saver;
        saver.start(QStringLiteral(ZP_SAVE_LOOP), {target});
        QVERIFY(saver.waitForStarted());
        // Once the loop runs, a random moment within the next few saves.
        QVERIFY2(saver.waitForReadyRead(30000), "the saving loop never saved");
        QThread::usleep(random.bounded(20000));
        saver.kill();
        QVERIFY(saver.waitForFinished());
        if (saver.exitStatus() == QProcess::CrashExit)
            ++interrupted;

        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes.startsWith("\xFF\xD8") && bytes.endsWith("\xFF\xD9"),
                 qPrintable(QStringLiteral("kill %1 left %2 bytes that are no whole JPEG").arg(kill).arg(bytes.size())));
        const QImage photo = LoadImageFile(target);
        QCOMPARE(photo.size(), QSize(400, 300));
        const QRgb centre = photo.pixel(200, 150);
        const QRgb corner = photo.pixel(2, 2);
        QVERIFY2(qAbs(qRed(centre) - qRed(corner)) + qAbs(qBlue(centre) - qBlue(corner)) < 12,
                 qPrintable(QStringLiteral("kill %1 left a photo of two halves").arg(kill)));
    }
    QVERIFY(interrupted == kills);
}

QTEST_MAIN(TestKilledSave)
#include "tst_killedsave.moc"
