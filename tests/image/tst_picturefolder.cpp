// The list of picture files of a data folder.
#include "image/ImageFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPictureFolder : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Current folder from before initTestCase, put back by cleanupTestCase so the process does not
    // stay inside the temporary folder that m_dir removes.
    QString m_previousCurrent;

    // Parent folders are made first because some fixtures sit below a folder (deep.png/inner.png,
    // sub/below.png); each picture is 3 x 2 ARGB32 in one colour, which imagesAreDetachedCopies
    // checks. A failed QVERIFY here returns only from this helper.
    void MakePng(const QString& relative, QRgb colour)
    {
        QDir(m_dir.path()).mkpath(QFileInfo(relative).path());
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(colour);
        QVERIFY(image.save(m_dir.filePath(relative), "png"));
    }

private slots:
    // pics/ holds, in name order: deep.png/ (a folder), Extra.PNG, F1.png, F2.png,
    // F3.png, readme.txt and sub/. Paths are given relative to the fixture.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Created out of name order, F3 before F2, so the expected lists show that the listing is
        // sorted rather than kept in creation order.
        for (const char* name : {"pics/F1.png", "pics/F3.png", "pics/F2.png", "pics/Extra.PNG", "pics/deep.png/inner.png",
                                 "pics/sub/below.png"})
            MakePng(QString::fromLatin1(name), 0xFF102030);
        // A listed file that no decoder reads; it appears only when the listing takes every name.
        QFile text(m_dir.filePath(QStringLiteral("pics/readme.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        m_previousCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void cleanupTestCase() { QDir::setCurrent(m_previousCurrent); }

    void listsFolders_data()
    {
        QTest::addColumn<QString>("patternPath");
        QTest::addColumn<QStringList>("expected");
        // The folder deep.png matches *.png, so it is entered and its files are listed in its
        // place, while sub does not match and is skipped. Names sort without regard to case: deep
        // comes before Extra, though in byte order E is lower than d.
        const QStringList pngs{"pics/deep.png/inner.png", "pics/Extra.PNG", "pics/F1.png", "pics/F2.png", "pics/F3.png"};
        // Without a pattern, or with *.*, every file is taken, readme.txt included, and every
        // sub-folder is entered.
        const QStringList all{"pics/deep.png/inner.png", "pics/Extra.PNG", "pics/F1.png", "pics/F2.png",
                              "pics/F3.png",             "pics/readme.txt", "pics/sub/below.png"};
        QTest::newRow("pattern, folders whose names match are entered") << "pics/*.png" << pngs;
        QTest::newRow("separator doubled before the pattern") << "pics//*.png" << pngs;
        QTest::newRow("folder without a pattern") << "pics" << all;
        QTest::newRow("folder with a trailing separator") << "pics/" << all;
        QTest::newRow("every name") << "pics/*.*" << all;
        // With no separator the whole text is taken as a folder, and no folder is named *.png.
        QTest::newRow("pattern without a folder is a folder name") << "*.png" << QStringList();
        QTest::newRow("nothing matches") << "pics/*.gif" << QStringList();
        QTest::newRow("missing folder") << "absent/*.png" << QStringList();
    }

    void listsFolders()
    {
        QFETCH(QString, patternPath);
        QFETCH(QStringList, expected);
        PictureFolder list;
        // LoadFolder reports true only when it found at least one file.
        QCOMPARE(list.LoadFolder(patternPath), !expected.isEmpty());
        QCOMPARE(list.GetCount(), expected.size());
        QStringList paths;
        for (int i = 0; i < list.GetCount(); ++i)
            paths << list.GetPath(i);
        QCOMPARE(paths, expected);
    }

    // An absolute folder is listed whole when it ends with the separator (without
    // it, its last name would be the pattern).
    void absoluteFolderWithTrailingSeparator()
    {
        PictureFolder absolute;
        PictureFolder relative;
        QVERIFY(absolute.LoadFolder(m_dir.filePath(QStringLiteral("pics/"))));
        QVERIFY(relative.LoadFolder(QStringLiteral("pics")));
        QCOMPARE(absolute.GetCount(), relative.GetCount());
        for (int i = 0; i < relative.GetCount(); ++i)
            QCOMPARE(absolute.GetPath(i), m_dir.filePath(relative.GetPath(i)));
    }

    void namesComeFirst_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        // Names match the file name alone, ignoring case; each name pulls its matches to the front
        // in the order given, and the files no name took follow in the usual sorted order.
        QTest::newRow("names in their order, then the rest")
            << QStringList{"F2.png", "F1.png"}
            << QStringList{"pics/F2.png", "pics/F1.png", "pics/deep.png/inner.png", "pics/Extra.PNG", "pics/F3.png"};
        QTest::newRow("names ignore case")
            << QStringList{"f3.PNG", "extra.png"}
            << QStringList{"pics/F3.png", "pics/Extra.PNG", "pics/deep.png/inner.png", "pics/F1.png", "pics/F2.png"};
        QTest::newRow("a name matches files in sub-folders")
            << QStringList{"inner.png"}
            << QStringList{"pics/deep.png/inner.png", "pics/Extra.PNG", "pics/F1.png", "pics/F2.png", "pics/F3.png"};
        QTest::newRow("a name listed twice is taken twice")
            << QStringList{"F1.png", "F1.png"}
            << QStringList{"pics/F1.png", "pics/F1.png", "pics/deep.png/inner.png", "pics/Extra.PNG", "pics/F2.png",
                           "pics/F3.png"};
        QTest::newRow("unknown names change nothing")
            << QStringList{"absent.png"}
            << QStringList{"pics/deep.png/inner.png", "pics/Extra.PNG", "pics/F1.png", "pics/F2.png", "pics/F3.png"};
    }

    void namesComeFirst()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        PictureFolder list;
        QVERIFY(list.LoadFolderOrdered(QStringLiteral("pics/*.png"), names));
        QCOMPARE(list.GetCount(), 5); // the files found, however often a name takes them
        QStringList paths;
        // Reads expected.size() paths, which is six for the doubled name, so GetPath answers past
        // GetCount while GetImage does not.
        for (int i = 0; i < expected.size(); ++i)
            paths << list.GetPath(i);
        QCOMPARE(paths, expected);
        QVERIFY(!list.GetImage(5)); // beyond the count even when the list is longer
    }

    void emptyOrderedListing()
    {
        PictureFolder list;
        // No file matches, so the call fails even though a name is given; the names alone add
        // nothing.
        QVERIFY(!list.LoadFolderOrdered(QStringLiteral("pics/*.gif"), {QStringLiteral("F1.png")}));
        QCOMPARE(list.GetCount(), 0);
        QVERIFY(!list.GetImage(0));
    }

    void laterListingsAppend()
    {
        PictureFolder list;
        // A path to a single file lists just that file; the second call adds to the first listing
        // instead of replacing it.
        QVERIFY(list.LoadFolder(QStringLiteral("pics/F1.png")));
        QVERIFY(list.LoadFolder(QStringLiteral("pics/F2.png")));
        QCOMPARE(list.GetCount(), 2);
        QCOMPARE(list.GetPath(1), QStringLiteral("pics/F2.png"));
    }

    void findPathIsExact()
    {
        PictureFolder list;
        QVERIFY(list.LoadFolder(QStringLiteral("pics/*.png")));
        QCOMPARE(list.FindPath(QStringLiteral("pics/F2.png")), 3);
        QCOMPARE(list.FindPath(QStringLiteral("pics/f2.png")), -1);
        QCOMPARE(list.FindPath(QStringLiteral("F2.png")), -1);
    }

    void imagesAreDetachedCopies()
    {
        PictureFolder list;
        QVERIFY(list.LoadFolder(QStringLiteral("pics")));
        QVERIFY(!list.GetImage(-1));
        QVERIFY(!list.GetImage(list.GetCount()));

        // Index 2 of the pics listing is F1.png, after deep.png/inner.png and Extra.PNG; the
        // picture comes back in its own object, with the listed path in m_name.
        const std::unique_ptr<NamedPicture> first = list.GetImage(2);
        QVERIFY(first);
        QCOMPARE(first->m_name, QStringLiteral("pics/F1.png"));
        QCOMPARE(first->format(), QImage::Format_ARGB32);
        QCOMPARE(first->size(), QSize(3, 2));
        QCOMPARE(first->pixel(2, 1), 0xFF102030u);

        // A listed file that cannot be decoded still gives a picture, of 0 x 0.
        const std::unique_ptr<NamedPicture> text = list.GetImage(list.FindPath(QStringLiteral("pics/readme.txt")));
        QVERIFY(text);
        QCOMPARE(text->size(), QSize(0, 0));
        QCOMPARE(text->m_name, QStringLiteral("pics/readme.txt"));
    }

    void linkedFoldersAreNotEntered()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a.png")));
        // loop.png is a link inside a.png back to the top folder, and its name matches *.png;
        // entering it would list the tree again without end, so the count of 1 shows that linked
        // folders are passed over.
        QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("a.png/loop.png"))));
        QImage(2, 2, QImage::Format_ARGB32).save(dir.filePath(QStringLiteral("a.png/b.png")));
        PictureFolder list;
        QVERIFY(list.LoadFolder(dir.filePath(QStringLiteral("*.png"))));
        QCOMPARE(list.GetCount(), 1);
        QCOMPARE(list.GetPath(0), dir.filePath(QStringLiteral("a.png/b.png")));
    }
};

QTEST_MAIN(TestPictureFolder)
#include "tst_picturefolder.moc"
