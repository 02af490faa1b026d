// The main window: start size and layout, the sizing rule, file commands through
// the scripted dialogs, the help command, tool switching and the warning dialog.
#include "app/Application.h"
#include "app/MainWindow.h"
#include "widgets/WarnDialog.h"
#include "common/MouseMove.h"
#include "common/ScriptedDialogs.h"
#include "port/AppGlobals.h"
#include "port/Shell.h"

#include <QCheckBox>
#include <QImageReader>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

// Each test gets a new temporary folder, scripted dialogs and a set-up main window from init. The
// window is not shown there, so tests that need painting, focus or visibility call show
// themselves.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startSize_data();
    void startSize();
    void layoutAfterResize_data();
    void layoutAfterResize();
    void sizingRule();
    void proposeSaveName_data();
    void proposeSaveName();
    void proposeSaveNameInNumberedFolder();
    void saveQuestion_data();
    void saveQuestion();
    void saveQuestionAfterEverythingUndone();
    void failedSaveSaysWhy_data();
    void failedSaveSaysWhy();
    void failedSaveAtCloseAsksAgain_data();
    void failedSaveAtCloseAsksAgain();
    void eraseGoesWithTheOnlyFrameUndone();
    void animationRestsDuringDialogs();
    void exportAnimation_data();
    void exportAnimation();
    void fileNotFoundAsksAgain();
    void failedOpenKeepsTitle();
    void openShowsBusyAfterRepaint_data();
    void openShowsBusyAfterRepaint();
    void help_data();
    void help();
    void selectTool();
    void idleWithTheSliderShown();
    void idleInEveryTool_data();
    void idleInEveryTool();
    void warnDialog_data();
    void warnDialog();
    void warnDialogIsAFixedNote();
    void commandLineFile_data();
    void commandLineFile();

private:
    QString WritePhoto(const QString& name, QSize size = QSize(640, 480));
    void OpenPhoto(const QString& path);
    void OpenEditedPhoto();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_dlg;
    std::unique_ptr<ScopedDialogs> m_dialogs;
};

// No photo is opened here. Tests open their own through OpenPhoto or OpenEditedPhoto.
void TestMainWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    g_appFolder = m_dir->path() + u'/';
    m_dialogs = std::make_unique<ScopedDialogs>();
    m_dlg = std::make_unique<MainWindow>();
    // The same screen and taskbar as the first startSize row, which gives the 1435x1042 start size
    // that sizingRule and layoutAfterResize rely on.
    m_dlg->SetUp(1920, 1080, 40);
}

void TestMainWindow::cleanup()
{
    // The window goes first, while the dialog host and folder it uses still exist. The folder goes
    // last, once nothing refers to its files.
    m_dlg.reset();
    m_dialogs.reset();
    // Drops the help test's opener, whose lambda holds a reference to a local of that test.
    SetShellOpener(nullptr);
    m_dir.reset();
}

// Writes a dark cyan picture in PNG format whatever the name's extension says, so names like
// Party.jpg or Beach hold PNG data. The save result is not checked.
QString TestMainWindow::WritePhoto(const QString& name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = m_dir->filePath(name);
    // The format is given explicitly, so names with no extension or a foreign one still get
    // written.
    image.save(path, "PNG");
    return path;
}

void TestMainWindow::OpenPhoto(const QString& path)
{
    (*m_dialogs)->openAnswers.push_back(path);
    // OnOpen takes the path queued just above from the scripted open dialog.
    m_dlg->OnOpen();
}

// Leaves first.png open with a frame set, so the photo counts as edited. The message boxes seen so
// far are cleared, so later counts include only those from the step under test.
void TestMainWindow::OpenEditedPhoto()
{
    OpenPhoto(WritePhoto("first.png"));
    // The frame's pixels are never set. Only its presence is checked by the tests.
    const NamedPicture frame(QImage(64, 48, QImage::Format_ARGB32), m_dir->filePath("frame.png"));
    m_dlg->Photo().SetFrame(&frame, FRAME_SET);
    (*m_dialogs)->boxes.clear();
}

void TestMainWindow::startSize_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("taskbar");
    QTest::addColumn<QSize>("window");
    // Screen size, taskbar height, and the window size expected from ComputeStartSize. The third
    // row checks that the height does not exceed the screen's.
    QTest::newRow("1920x1080, 40") << QSize(1920, 1080) << 40 << QSize(1435, 1042);
    QTest::newRow("1280x1024, 30") << QSize(1280, 1024) << 30 << QSize(1280, 929);
    QTest::newRow("no taskbar: no taller than the screen") << QSize(1934, 1402) << 0 << QSize(1931, 1402);
    QTest::newRow("1920x1080, none") << QSize(1920, 1080) << 0 << QSize(1487, 1080);
}

void TestMainWindow::startSize()
{
    QFETCH(QSize, screen);
    QFETCH(int, taskbar);
    QFETCH(QSize, window);
    const StartSize s = ComputeStartSize(screen.width(), screen.height(), taskbar);
    QCOMPARE(QSize(s.width, s.height), window);
}

void TestMainWindow::layoutAfterResize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("start") << QSize(1435, 1042);
    QTest::newRow("smaller") << QSize(1000, 726);
    QTest::newRow("odd") << QSize(777, 564);
    QTest::newRow("wider than tall") << QSize(1200, 600);
    QTest::newRow("minimum") << QSize(360, 261);
}

void TestMainWindow::layoutAfterResize()
{
    QFETCH(QSize, size);
    m_dlg->resize(size);
    // Lets the resize and the layout that follows it run before anything is measured.
    QCoreApplication::processEvents();
    const int p = m_dlg->Photo().height();
    // The photo's height is a multiple of ten.
    QCOMPARE(p % 10, 0);
    // The width is four thirds of the height in integer division: a height of 600 gives a width of
    // 800.
    QCOMPARE(m_dlg->Photo().width(), p * 4 / 3);
    // Each of these buttons is a tenth of the photo's height, for example 60 for a height of 600.
    for (UINT id : {IDC_OPEN, IDC_SAVE_AS, IDC_TOOL_KALEIDOSCOPE})
        QCOMPARE(m_dlg->Button(id)->height(), p / 10);
    // QRect's bottom() is inclusive, so adding one gives the lower edge. The last tool button ends
    // level with the photo.
    QCOMPARE(m_dlg->Button(IDC_TOOL_KALEIDOSCOPE)->geometry().bottom() + 1, m_dlg->Photo().geometry().bottom() + 1);
    for (ToolKind tool : {ToolKind::Frame, ToolKind::Stamp, ToolKind::Distortion, ToolKind::Animation,
                          ToolKind::Kaleidoscope}) {
        // Every tool's panel is as tall as the photo.
        QCOMPARE(m_dlg->Panel(tool)->height(), p);
        // Every panel reaches the window's right edge.
        QCOMPARE(m_dlg->Panel(tool)->geometry().right() + 1, size.width());
    }
    // Close rightmost, two pixels from the edge.
    QCOMPARE(m_dlg->Button(IDC_CLOSE)->geometry().right() + 1, Trunc(size.width() - (41 * m_dlg->Scale() + 2)) + Trunc(41 * m_dlg->Scale()));
}

void TestMainWindow::sizingRule()
{
    // The largest width equals the start width from SetUp.
    QCOMPARE(m_dlg->MaxWidth(), 1435);
    // A first step takes the width-changed branch; then a height-only drag keeps the ratio.
    PixelRect r = m_dlg->SizingStep(PixelRect(0, 0, 1000, 700));
    // The width changed, so the height follows the 1934:1404 ratio: 1000 * 1404 / 1934 = 725 after
    // truncation.
    QCOMPARE(r, PixelRect(0, 0, 1000, 1000 * 1404 / 1934));
    r = m_dlg->SizingStep(PixelRect(0, 0, 1000, 600));
    // Only the height changed, so the width follows: 600 * 1934 / 1404 = 826 after truncation.
    QCOMPARE(r, PixelRect(0, 0, 600 * 1934 / 1404, 600));
    // Beyond the start size the window snaps to it exactly.
    r = m_dlg->SizingStep(PixelRect(10, 20, 1600, 900));
    // The size is clamped to 1435x1042, while the top-left corner at (10, 20) stays where it was.
    QCOMPARE(r, PixelRect(10, 20, 10 + 1435, 20 + 1042));
    // Never below the minimum.
    r = m_dlg->SizingStep(PixelRect(0, 0, 100, 80));
    // The smallest size, 360x261, is also the last layoutAfterResize row.
    QCOMPARE(r, PixelRect(0, 0, 360, 261));
}

void TestMainWindow::proposeSaveName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("proposed");
    // Files to create, the current file's name, and the proposal expected for it. The rows pin
    // down these rules. A name counts as taken whatever the case of its letters and whatever its
    // extension. Every proposal ends in .jpg. A current file that is missing gives no proposal.
    QTest::newRow("first") << QStringList{"Party.jpg"} << "Party.jpg" << "Party_01.jpg";
    QTest::newRow("runs on") << QStringList{"Party.jpg", "Party_01.jpg", "Party_02.jpg"} << "Party.jpg"
                             << "Party_03.jpg";
    QTest::newRow("nine to ten") << QStringList{"Party_09.jpg"} << "Party_09.jpg" << "Party_10.jpg";
    QTest::newRow("bmp gets jpg") << QStringList{"Cat.bmp", "Cat_01.jpg"} << "Cat.bmp" << "Cat_02.jpg";
    QTest::newRow("not a number") << QStringList{"my_photo.jpg"} << "my_photo.jpg" << "my_photo_01.jpg";
    QTest::newRow("no dot") << QStringList{"Party"} << "Party" << "Party_01.jpg";
    QTest::newRow("negative") << QStringList{"_-5.jpg"} << "_-5.jpg" << "_0-4.jpg";
    QTest::newRow("missing file") << QStringList{} << "Gone.jpg" << "";
    // The proposal here does not keep the four-digit padding, as the expected name shows.
    QTest::newRow("camera's next photos") << QStringList{"IMG_0640.jpg", "IMG_0641.jpg", "IMG_0642.jpg"}
                                          << "IMG_0640.jpg" << "IMG_643.jpg";
    QTest::newRow("taken in capitals") << QStringList{"Party.jpg", "PARTY_01.JPG"} << "Party.jpg" << "Party_02.jpg";
    QTest::newRow("taken by another kind") << QStringList{"Cat.bmp", "Cat_1.png"} << "Cat.bmp" << "Cat_02.jpg";
}

void TestMainWindow::proposeSaveName()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, current);
    QFETCH(QString, proposed);
    // The names exist as real files in the folder. The current file must exist too, as the
    // missing-file row shows.
    for (const QString& name : existing)
        WritePhoto(name);
    const QString base = m_dir->path() + u'/';
    // An empty current name would pass a null string.
    const QString result = MainWindow::ProposeSaveName(current.isEmpty() ? QString() : base + current);
    // An empty expected value is compared as a null string: no proposal at all.
    QCOMPARE(result, proposed.isEmpty() ? QString() : base + proposed);
}

void TestMainWindow::proposeSaveNameInNumberedFolder()
{
    // Digits, dots and underscores in a folder name do not count.
    const QString base = m_dir->path() + u'/';
    QDir(m_dir->path()).mkdir("trip_2.v1");
    WritePhoto("trip_2.v1/Beach");
    // The folder's underscore, digit and dot are left alone. Numbering starts on the file name,
    // Beach, and the proposal gets .jpg.
    QCOMPARE(MainWindow::ProposeSaveName(base + "trip_2.v1/Beach"), base + "trip_2.v1/Beach_01.jpg");
}

void TestMainWindow::saveQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveAnswer");
    QTest::addColumn<bool>("opened");
    // The answer to the save question, the save dialog's answer, and whether second.png ends up
    // open. Cancel stops the open. Yes with a cancelled save dialog stops it too. Yes with a save,
    // or No, lets it go ahead.
    QTest::newRow("cancel") << int(IDCANCEL) << "" << false;
    QTest::newRow("yes, save cancelled") << int(IDYES) << "" << false;
    QTest::newRow("yes, saved") << int(IDYES) << "saved.jpg" << true;
    QTest::newRow("no") << int(IDNO) << "" << true;
}

void TestMainWindow::saveQuestion()
{
    QFETCH(int, answer);
    QFETCH(QString, saveAnswer);
    QFETCH(bool, opened);
    OpenPhoto(WritePhoto("first.png"));
    QCOMPARE(m_dlg->Mode(), ToolKind::Frame);
    const NamedPicture frame(QImage(64, 48, QImage::Format_ARGB32), m_dir->filePath("frame.png"));
    m_dlg->Photo().SetFrame(&frame, FRAME_SET);

    ScriptedDialogs& d = **m_dialogs;
    d.boxes.clear();
    // Exactly one answer is queued, so a second question would find none.
    d.boxAnswers.push_back(answer);
    // A save answer is queued in every row. An empty one acts as a cancelled save dialog, and rows
    // that never reach the save dialog leave it unused.
    if (!saveAnswer.isEmpty())
        d.saveAnswers.push_back(m_dir->filePath(saveAnswer));
    else
        d.saveAnswers.push_back(QString());
    const QString second = WritePhoto("second.png");
    d.openAnswers.push_back(second);
    m_dlg->OnOpen();

    // The save question is asked once and only once, before the open dialog.
    QCOMPARE(d.boxes.size(), size_t(1));
    QCOMPARE(d.boxes[0].text, QString("Save editing on this photo?"));
    QCOMPARE(d.boxes[0].caption, QString("Zelkor Pictavo"));
    // FilePath becomes second.png only when the open went ahead.
    QCOMPARE(m_dlg->FilePath() == second, opened);
    // saved.jpg exists only in the row whose save dialog named it.
    QCOMPARE(QFileInfo::exists(m_dir->filePath("saved.jpg")), !saveAnswer.isEmpty());
}

void TestMainWindow::saveQuestionAfterEverythingUndone()
{
    // Changed since the open, though nothing is left to undo: closing asks.
    OpenPhoto(WritePhoto("first.png"));
    const NamedPicture frame(QImage(64, 48, QImage::Format_ARGB32), m_dir->filePath("frame.png"));
    m_dlg->Photo().SetFrame(&frame, FRAME_SET);
    // Undoing the only edit empties the undo stack, yet the photo still counts as changed since it
    // was opened.
    m_dlg->Photo().Undo();
    // Confirms there is nothing left to undo before the close is tried.
    QVERIFY(!m_dlg->Photo().HasUndo());

    ScriptedDialogs& d = **m_dialogs;
    d.boxes.clear();
    d.boxAnswers.push_back(IDCANCEL);
    // The Cancel answer keeps the window open, so only the question is checked.
    m_dlg->OnCloseCommand();
    QCOMPARE(d.boxes.size(), size_t(1));
    QCOMPARE(d.boxes[0].text, QString("Save editing on this photo?"));
}

void TestMainWindow::failedSaveSaysWhy_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    // The save target and the message expected for it. The rows cover a folder that does not
    // exist, a file standing where the folder should be, a folder already holding the target's
    // name, and a folder with no write permission.
    QTest::newRow("folder gone") << "gone/saved.jpg" << "The picture could not be saved: the folder is gone.";
    QTest::newRow("folder is a file") << "first.png/saved.jpg" << "The picture could not be saved: the folder is gone.";
    QTest::newRow("a folder has the name") << "taken.jpg" << "The picture could not be saved: a folder has this name.";
    QTest::newRow("read-only folder") << "locked/saved.jpg" << "The picture could not be saved: no permission.";
}

void TestMainWindow::failedSaveSaysWhy()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    // The superuser is not stopped by permission bits, so the read-only row would save
    // successfully.
    if (target.startsWith("locked/") && geteuid() == 0)
        QSKIP("folder permissions do not bind the superuser");
    OpenEditedPhoto();
    QDir folder(m_dir->path());
    QVERIFY(folder.mkdir("taken.jpg"));
    QVERIFY(folder.mkdir("locked"));
    // The owner can read and enter the folder but not create files in it.
    QVERIFY(QFile::setPermissions(m_dir->filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The folder's entries are listed now, so the test can check afterwards that the save added
    // nothing, not even a leftover file.
    const QStringList before = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QString title = m_dlg->TitleText();

    ScriptedDialogs& d = **m_dialogs;
    d.saveAnswers.push_back(m_dir->filePath(target));
    m_dlg->OnSaveCommand();
    // Write permission is given back right away, before any check can fail and return early, so
    // the temporary folder can still be removed in cleanup.
    QFile::setPermissions(m_dir->filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QCOMPARE(d.boxes.size(), size_t(1));
    QCOMPARE(d.boxes[0].text, message);
    QCOMPARE(d.boxes[0].caption, QString("Zelkor Pictavo"));
    // The low four bits of the box type select its buttons. Here they must be OK alone.
    QCOMPARE(d.boxes[0].type & 0x0F, UINT(MB_OK));
    // Nothing written and nothing lost: the edits are still unsaved under the old name.
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // The directory that is in the way must still be empty after the failed save.
    QVERIFY(QDir(m_dir->filePath("taken.jpg")).isEmpty());
    // The failed save leaves the edits in place.
    QVERIFY(m_dlg->Photo().IsModified());
    QVERIFY(m_dlg->Photo().HasFrame());
    QCOMPARE(m_dlg->TitleText(), title);
    QCOMPARE(m_dlg->FilePath(), m_dir->filePath("first.png"));
}

void TestMainWindow::failedSaveAtCloseAsksAgain_data()
{
    QTest::addColumn<int>("secondAnswer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("then cancel: the program stays") << int(IDCANCEL) << false;
    QTest::newRow("then another place: saved and closed") << int(IDYES) << true;
}

void TestMainWindow::failedSaveAtCloseAsksAgain()
{
    QFETCH(int, secondAnswer);
    QFETCH(bool, closed);
    OpenEditedPhoto();
    // The window is shown so that its visibility shows whether the close went through.
    m_dlg->show();
    ScriptedDialogs& d = **m_dialogs;
    // Yes to the save question, OK on the failure message, then the row's answer when the question
    // comes again.
    d.boxAnswers = {IDYES, IDOK, secondAnswer};
    // The first save goes into a missing folder and fails. The second writes saved.jpg and is used
    // only when the second answer is Yes.
    d.saveAnswers = {m_dir->filePath("gone/saved.jpg"), m_dir->filePath("saved.jpg")};
    m_dlg->OnCloseCommand();

    // The three boxes arrive in order: the question, the failure, and the question again.
    QCOMPARE(d.boxes.size(), size_t(3));
    QCOMPARE(d.boxes[0].text, QString("Save editing on this photo?"));
    QCOMPARE(d.boxes[1].text, QString("The picture could not be saved: the folder is gone."));
    QCOMPARE(d.boxes[2].text, QString("Save editing on this photo?"));
    QCOMPARE(QFileInfo::exists(m_dir->filePath("saved.jpg")), closed);
    // The window hides only when the close goes through.
    QCOMPARE(m_dlg->isVisible(), !closed);
    QCOMPARE(m_dlg->Photo().IsModified(), !closed);
}

void TestMainWindow::eraseGoesWithTheOnlyFrameUndone()
{
    OpenPhoto(WritePhoto("first.png"));
    const NamedPicture frame(QImage(64, 48, QImage::Format_ARGB32), m_dir->filePath("frame.png"));
    m_dlg->Photo().SetFrame(&frame, FRAME_SET);
    QVERIFY(m_dlg->Button(IDC_ERASE)->isEnabled());
    // Undoing the frame leaves nothing to erase, so the Erase button is disabled.
    m_dlg->Photo().Undo();
    QVERIFY(!m_dlg->Photo().HasFrame());
    QVERIFY(!m_dlg->Button(IDC_ERASE)->isEnabled());
}

void TestMainWindow::animationRestsDuringDialogs()
{
    OpenPhoto(WritePhoto("first.png"));
    const NamedPicture frame(QImage(64, 48, QImage::Format_ARGB32), m_dir->filePath("frame.png"));
    m_dlg->Photo().SetFrame(&frame, FRAME_SET);
    m_dlg->SelectTool(ToolKind::Animation);
    // Picking the first animation starts it playing.
    m_dlg->Photo().PickAnimation(0);
    QVERIFY(m_dlg->Photo().IsAnimating());

    // Cancel at the save question: the animation goes on.
    ScriptedDialogs& d = **m_dialogs;
    d.boxAnswers.push_back(IDCANCEL);
    // The answers are queued one at a time before each command, so each command uses exactly the
    // answers shown next to it.
    m_dlg->OnOpen();
    QVERIFY(m_dlg->Photo().IsAnimating());
    // No, then cancel the open dialog: it goes on too.
    d.boxAnswers.push_back(IDNO);
    // An empty open answer acts as a cancelled open dialog.
    d.openAnswers.push_back(QString());
    // The No answer skips saving, then the open dialog is cancelled.
    m_dlg->OnOpen();
    QVERIFY(m_dlg->Photo().IsAnimating());
    // Cancel at the close question: the program stays and the animation plays.
    d.boxAnswers.push_back(IDCANCEL);
    // Cancel at the close question keeps the window, and the animation goes on playing.
    m_dlg->OnCloseCommand();
    QVERIFY(m_dlg->Photo().IsAnimating());
}

void TestMainWindow::exportAnimation_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("finish");  // the progress dialog runs to the end, or closes at once
    QTest::addColumn<QString>("message");
    // The target to save to, whether the progress dialog runs to its end, and the message
    // expected, if any. The third row's folder is missing.
    QTest::newRow("written") << "wiggle.gif" << true << QString();
    QTest::newRow("cancelled") << "wiggle.gif" << false << QString();
    QTest::newRow("folder gone") << "gone/wiggle.GIF" << true
                                 << "The picture could not be saved: the folder is gone.";
}

void TestMainWindow::exportAnimation()
{
    QFETCH(QString, target);
    QFETCH(bool, finish);
    QFETCH(QString, message);
    OpenEditedPhoto();
    ScriptedDialogs& d = **m_dialogs;
    // With no animation playing only the photo is offered.
    d.saveAnswers.push_back(QString());
    // An empty save answer cancels the save. The filter string the dialog was given is recorded
    // all the same.
    m_dlg->OnSaveCommand();
    // With no animation playing, the save dialog offers no GIF choice.
    QVERIFY(!d.saveFilters.last().contains("gif"));

    m_dlg->SelectTool(ToolKind::Animation);
    m_dlg->Photo().PickAnimation(int(AnimationKind::Wave));
    const QString path = m_dir->filePath(target);
    d.saveAnswers.push_back(path);
    // With this hook the progress dialog really runs until it finishes. Without it, the scripted
    // dialog returns at once and the export is cancelled.
    if (finish)
        d.onModal = [](QDialog& dialog) { return dialog.exec(); };
    // A playing Wave animation makes the save dialog offer the GIF filter, and saving to a GIF
    // name exports the animation.
    m_dlg->OnSaveCommand();

    QVERIFY(d.saveFilters.last().contains("Animated picture (*.gif) (*.gif *.GIF)"));
    // The progress dialog is run once in every row, the failing one included.
    QCOMPARE(d.modalCount, 1);
    QCOMPARE(d.boxes.size(), size_t(message.isEmpty() ? 0 : 1));
    if (!message.isEmpty())
        QCOMPARE(d.boxes[0].text, message);
    // The GIF exists only when the export ran to the end and no error was reported.
    const bool written = finish && message.isEmpty();
    QCOMPARE(QFile::exists(path), written);
    // No file with .zpsave- in its name is left behind, hidden files included, whether the export
    // was written, cancelled or failed.
    QVERIFY(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).filter(".zpsave-").isEmpty());
    // The photo itself is still unsaved under its name, and the animation plays on.
    QVERIFY(m_dlg->Photo().IsModified());
    QCOMPARE(m_dlg->FilePath(), m_dir->filePath("first.png"));
    QVERIFY(m_dlg->Photo().IsAnimating());
    if (written) {
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("gif"));
        // The file holds one frame for each step of a wave period.
        QCOMPARE(reader.imageCount(), WaveAnimation::FramesPerPeriod());
        QCOMPARE(reader.size(), AnimationLoop::SizeFor(m_dlg->Photo().size()));
        // For QImageReader, -1 means the animation loops forever.
        QCOMPARE(reader.loopCount(), -1);
    }
}

void TestMainWindow::fileNotFoundAsksAgain()
{
    ScriptedDialogs& d = **m_dialogs;
    // Two missing files are given, then an empty answer that cancels the open dialog.
    d.openAnswers = {m_dir->filePath("vanished.jpg"), m_dir->filePath("also-gone.jpg"), QString()};
    m_dlg->OnOpen();
    // The open dialog is shown three times: each missing file brings it back.
    QCOMPARE(d.openFilters.size(), 3);
    QCOMPARE(d.boxes.size(), size_t(2));
    QCOMPARE(d.boxes[0].text, QString("File not found."));
    // The first filter string starts with this label.
    QVERIFY(d.openFilters[0].startsWith("image file (*.bmp, *.jpg) ("));
    QVERIFY(m_dlg->NoPhoto());
}

void TestMainWindow::failedOpenKeepsTitle()
{
    OpenPhoto(WritePhoto("good.png"));
    // grab paints the window before its title is read, here and after the failed open.
    m_dlg->grab();
    const QString title = m_dlg->TitleText();
    QVERIFY(title.endsWith("-[good.png]"));

    QFile bad(m_dir->filePath("bad.jpg"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The file holds text after a GIF signature under a .jpg name, and the program turns it down
    // as unsupported.
    bad.write("GIF89a not really");
    bad.close();
    ScriptedDialogs& d = **m_dialogs;
    d.boxes.clear();
    OpenPhoto(bad.fileName());
    QCOMPARE(d.boxes.size(), size_t(1));
    // The open fails with this one message.
    QCOMPARE(d.boxes[0].text, QString("Not supported files"));
    m_dlg->grab();
    QCOMPARE(m_dlg->TitleText(), title);
    // After the failed open the file path is empty, while the title still names good.png.
    QVERIFY(m_dlg->FilePath().isEmpty());
}

namespace {

// Notes the override cursor each time the widget paints.
class PaintCursorWatch : public QObject {
public:
    explicit PaintCursorWatch(QWidget* widget) { widget->installEventFilter(this); }
    QList<Qt::CursorShape> shapes;

protected:
    // Runs for every event of the watched widget and records the cursor shape at each paint.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            // With no override cursor set, the shape is recorded as an arrow.
            shapes << (cursor ? cursor->shape() : Qt::ArrowCursor);
        }
        // Returns false so the paint still reaches the widget.
        return false;
    }
};

// Hands every call on to another host, noting whether a message box meets an override cursor.
class CursorAtMessages final : public IDialogHost {
public:
    explicit CursorAtMessages(IDialogHost& inner) : m_inner(inner) {}
    QList<bool> overridden;

    // Records whether an override cursor is set at the moment the box is asked for, then passes
    // the call on.
    int MessageBox(QWidget* parent, const QString& text, const QString& caption, UINT type) override
    {
        overridden << (QGuiApplication::overrideCursor() != nullptr);
        return m_inner.MessageBox(parent, text, caption, type);
    }
    QString GetOpenFileName(QWidget* parent, const QString& filter, const QString& folder) override
    {
        return m_inner.GetOpenFileName(parent, filter, folder);
    }
    QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& proposed) override
    {
        return m_inner.GetSaveFileName(parent, filter, proposed);
    }
    // The other calls are passed on unchanged.
    int DoModal(QDialog& dialog) override { return m_inner.DoModal(dialog); }
    bool Print(QWidget* parent, QPrinter& printer) override { return m_inner.Print(parent, printer); }

private:
    IDialogHost& m_inner;
};

} // namespace

void TestMainWindow::openShowsBusyAfterRepaint_data()
{
    QTest::addColumn<bool>("picture");
    QTest::newRow("a photo") << true;
    QTest::newRow("not a picture, with its message") << false;
}

void TestMainWindow::openShowsBusyAfterRepaint()
{
    QFETCH(bool, picture);
    // notes.jpg is used only in the row without a picture, where it is filled with plain text.
    QString path = m_dir->filePath("notes.jpg");
    if (picture) {
        path = WritePhoto("photo.png");
    } else {
        QFile notes(path);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("a shopping list");
    }
    // Shown and exposed, so that closing the open dialog leads to a real repaint.
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    // Paints still pending from showing the window run now, before the watcher is installed.
    QCoreApplication::processEvents();

    // The window paints what the file dialog covered once the dialog is closed,
    // with the wait cursor up; the cursor is back before any message.
    PaintCursorWatch paints(m_dlg.get());
    (*m_dialogs)->openAnswers.push_back(path);
    // Wraps the scripted host, so the message boxes still get their scripted answers while the
    // cursor state is recorded.
    auto messages = std::make_unique<CursorAtMessages>(**m_dialogs);
    const CursorAtMessages& seen = *messages;
    std::unique_ptr<IDialogHost> scripted = SetDialogHost(std::move(messages));
    m_dlg->OnOpen();
    // The list must be copied before the next line: restoring the scripted host hands the wrapper
    // back, and it is destroyed at the end of that statement, leaving `seen` dangling.
    const QList<bool> overriddenAtMessages = seen.overridden;
    // Puts the scripted host back for cleanup.
    SetDialogHost(std::move(scripted));

    QVERIFY(paints.shapes.contains(Qt::WaitCursor));
    // A picture brings no message box. A file that is not a picture brings one message, and no
    // override cursor is set when it appears.
    QCOMPARE(overriddenAtMessages, picture ? QList<bool>{} : QList<bool>{false});
    // The wait cursor is gone once the open is over.
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(m_dlg->FilePath().isEmpty(), !picture);
}

void TestMainWindow::help_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    // Whether help.chm exists, the result the shell opener returns, and the message and caption
    // expected. An empty message means the file was handed to the opener. The last row returns a
    // code that is neither opened nor no-association.
    QTest::newRow("opened") << true << int(kShellOpened) << "" << "";
    QTest::newRow("missing") << false << 0 << "Zelkor Pictavo is missing." << "Zelkor Pictavo";
    QTest::newRow("no program") << true << int(kShellNoAssociation) << "No program to open the file!" << AppName();
    // Any result other than the two named ones gets this general error message.
    QTest::newRow("other error") << true << 5 << "Open file error!" << AppName();
}

void TestMainWindow::help()
{
    QFETCH(bool, present);
    QFETCH(int, result);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    // The file's contents are never read here, since the opener below is replaced.
    if (present)
        WritePhoto("help.chm");
    QString opened;
    // The lambda records the path it was given and returns the row's result. It holds `opened` by
    // reference, which is why cleanup clears the opener.
    SetShellOpener([&](const QString& path) {
        opened = path;
        return result;
    });
    ScriptedDialogs& d = **m_dialogs;
    m_dlg->OnHelpCommand();
    if (message.isEmpty()) {
        QVERIFY(d.boxes.empty());
        QCOMPARE(opened, m_dir->filePath("help.chm"));
    } else {
        QCOMPARE(d.boxes.size(), size_t(1));
        QCOMPARE(d.boxes[0].text, message);
        QCOMPARE(d.boxes[0].caption, caption);
    }
}

void TestMainWindow::selectTool()
{
    OpenPhoto(WritePhoto("photo.png"));
    QCOMPARE(m_dlg->Mode(), ToolKind::Frame);
    QVERIFY(m_dlg->Panel(ToolKind::Frame)->isVisibleTo(m_dlg.get()));
    const NamedPicture frame(QImage(64, 48, QImage::Format_ARGB32), m_dir->filePath("frame.png"));
    m_dlg->Photo().SetFrame(&frame, FRAME_SET);
    QVERIFY(m_dlg->Button(IDC_ERASE)->isEnabled());

    m_dlg->SelectTool(ToolKind::Animation);
    // The animation tool disables Undo, Erase and Reset, though the photo has a frame.
    QVERIFY(!m_dlg->Button(IDC_UNDO)->isEnabled());
    QVERIFY(!m_dlg->Button(IDC_ERASE)->isEnabled());
    QVERIFY(!m_dlg->Button(IDC_RESET)->isEnabled());
    QVERIFY(m_dlg->Panel(ToolKind::Animation)->isVisibleTo(m_dlg.get()));
    QVERIFY(!m_dlg->Panel(ToolKind::Frame)->isVisibleTo(m_dlg.get()));
    QCOMPARE(m_dlg->Photo().GetToolMode(), ToolKind::Animation);

    // The active tool again changes nothing, not even the photo window's mode.
    m_dlg->Photo().SetToolMode(ToolKind::None);
    // The photo's mode was set to None by hand just before. Selecting the active tool again leaves
    // it at None, so the repeat selection did nothing.
    m_dlg->SelectTool(ToolKind::Animation);
    QCOMPARE(m_dlg->Photo().GetToolMode(), ToolKind::None);

    m_dlg->SelectTool(ToolKind::Frame);
    QVERIFY(m_dlg->Button(IDC_ERASE)->isEnabled());
    QVERIFY(m_dlg->Button(IDC_RESET)->isEnabled());
    // The slider stays hidden in the frame tool.
    QVERIFY(!m_dlg->Slider().isVisibleTo(m_dlg.get()));

    // The animation picked last plays again when its tool comes back.
    m_dlg->SelectTool(ToolKind::Animation);
    // The first animation is picked and starts playing.
    m_dlg->Photo().PickAnimation(0);
    m_dlg->SelectTool(ToolKind::Frame);
    // Leaving the animation tool stops the animation.
    QVERIFY(!m_dlg->Photo().IsAnimating());
    m_dlg->SelectTool(ToolKind::Animation);
    // Coming back to the animation tool starts the last picked animation again, with no new pick.
    QVERIFY(m_dlg->Photo().IsAnimating());
    m_dlg->SelectTool(ToolKind::Frame);

    m_dlg->SelectTool(ToolKind::Kaleidoscope);
    QVERIFY(m_dlg->Button(IDC_ERASE)->isVisibleTo(m_dlg.get()));
    // The kaleidoscope tool shows the Erase button but keeps it disabled, although a frame is set.
    QVERIFY(!m_dlg->Button(IDC_ERASE)->isEnabled());
}

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Runs the event loop until a reference timer has ticked `ticks` times.
void RunTicks(int ticks)
{
    // A private 50 ms timer sets the pace. Four ticks take about 200 ms of event processing.
    QTimer reference;
    QSignalSpy spy(&reference, &QTimer::timeout);
    // The 50 ms period is only the test's own measure of time.
    reference.start(50);
    // QTRY_VERIFY keeps processing events until the count is reached, or fails after its timeout.
    QTRY_VERIFY(spy.count() >= ticks);
}

} // namespace

void TestMainWindow::idleWithTheSliderShown()
{
    // A picked item shows the slider; with nothing happening nothing is painted.
    OpenPhoto(WritePhoto("first.png"));
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    // The signal is sent directly, as the photo view would send it, with minimum 0, maximum 100
    // and value 50.
    emit m_dlg->Photo().sliderRequested(SliderRecord{0, 100, 50});
    QVERIFY(m_dlg->Slider().isVisible());
    // A first wait lets the paints from showing the window and the slider finish before anything
    // is counted.
    RunTicks(4);

    // The counters start only after that wait, so they count only paints that happen while the
    // window is idle.
    PaintCounter window(m_dlg.get());
    PaintCounter slider(&m_dlg->Slider());
    RunTicks(4);
    // Neither the window nor the slider painted while nothing happened.
    QCOMPARE(window.count, 0);
    QCOMPARE(slider.count, 0);
}

void TestMainWindow::idleInEveryTool_data()
{
    QTest::addColumn<ToolKind>("tool");
    QTest::addColumn<int>("item");  // picked in the tool's panel, -1 for none
    QTest::newRow("frame") << ToolKind::Frame << -1;
    QTest::newRow("stamp") << ToolKind::Stamp << -1;
    // The item numbers are indices into the tool's own panel.
    QTest::newRow("distortion, an item picked, the pointer resting") << ToolKind::Distortion << 8;
    QTest::newRow("kaleidoscope, a shape picked, the pointer resting") << ToolKind::Kaleidoscope << 0;
    QTest::newRow("animation, none playing") << ToolKind::Animation << -1;
}

// With nothing happening nothing is painted, and after a last pointer move the
// previews stop too.
void TestMainWindow::idleInEveryTool()
{
    QFETCH(ToolKind, tool);
    QFETCH(int, item);
    OpenPhoto(WritePhoto("first.png"));
    m_dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dlg.get()));
    m_dlg->SelectTool(tool);
    PhotoView& photo = m_dlg->Photo();
    // Only the distortion and kaleidoscope rows pick an item, each with strength 50.
    if (tool == ToolKind::Distortion)
        photo.PickDistortion(item, 50);
    else if (tool == ToolKind::Kaleidoscope)
        photo.PickKaleidoscope(item, 50);
    // One last pointer move over the photo's centre, after which the pointer rests.
    MouseMove(photo, QPoint(photo.width() / 2, photo.height() / 2));
    // Any preview the pointer move triggered gets time to finish before counting starts.
    RunTicks(4);

    // Counting starts only after that, for both the window and the photo view.
    PaintCounter window(m_dlg.get());
    PaintCounter view(&photo);
    // A longer idle spell than before, eight ticks, in which no paint may happen.
    RunTicks(8);
    QCOMPARE(window.count, 0);
    QCOMPARE(view.count, 0);
}

void TestMainWindow::warnDialog_data()
{
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<bool>("checked");
    // OK accepts the dialog, and accept records the ticked box, so the flag reads true.
    QTest::newRow("ok with the box ticked") << true << true;
    // Escape rejects the dialog, so accept never runs and the flag stays false although the box is
    // ticked.
    QTest::newRow("escape with the box ticked") << false << false;
}

void TestMainWindow::warnDialog()
{
    QFETCH(bool, pressOk);
    QFETCH(bool, checked);
    WarnDialog dialog;
    dialog.SetMessage("This will save the photo in a new size. (856x642)");
    QString label;
    (*m_dialogs)->onModal = [&](QDialog& d) {
        // The scripted host is given the very dialog passed to DoModal, so the cast is sound.
        auto& warn = static_cast<WarnDialog&>(d);
        label = warn.CheckBox()->text();
        // The box is ticked before either the OK click or the Escape key.
        warn.CheckBox()->setChecked(true);
        if (pressOk)
            QTest::mouseClick(warn.OkButton(), Qt::LeftButton);
        else
            QTest::keyClick(&warn, Qt::Key_Escape);
        // The dialog's result after the click or the key is returned as DoModal's value.
        return d.result();
    };
    // DoModal fills in the texts first and then reaches the hook through the scripted host.
    dialog.DoModal();
    QCOMPARE(label, QString("Don't display this message in the future."));
    QCOMPARE(dialog.IsDontShowChecked(), checked);
}

void TestMainWindow::warnDialogIsAFixedNote()
{
    WarnDialog dialog;
    dialog.SetMessage("This will save the photo in a new size. (856x642)");
    QSize minimum, maximum;
    (*m_dialogs)->onModal = [&](QDialog& d) {
        // The dialog must be shown for the fixed-size layout to set its minimum and maximum sizes.
        d.show();
        minimum = d.minimumSize();
        maximum = d.maximumSize();
        d.hide();
        // Returns Rejected without touching the check box or the OK button.
        return int(QDialog::Rejected);
    };
    dialog.DoModal();
    // The minimum and maximum sizes are equal, so the dialog cannot be resized.
    QCOMPARE(minimum, maximum);
    // The fixed size is not empty.
    QVERIFY(!minimum.isEmpty());
    // An empty title would be replaced by the application's name: the caption bar shows a blank.
    QVERIFY(!dialog.windowTitle().isEmpty());
    QVERIFY(dialog.windowTitle().trimmed().isEmpty());
    // Only the window hints asked for: a title and a close button, no minimise or maximise.
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

void TestMainWindow::commandLineFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    // The arguments, and the file CommandLineFile should take from them. The program name is
    // skipped, options are skipped, the first other argument is the file, and an empty string
    // means no file.
    QTest::newRow("none") << QStringList{"zp"} << "";
    QTest::newRow("one file") << QStringList{"zp", "a.jpg"} << "a.jpg";
    QTest::newRow("the first of two") << QStringList{"zp", "a.jpg", "b.png"} << "a.jpg";
    QTest::newRow("after an option") << QStringList{"zp", "--verbose", "a.jpg"} << "a.jpg";
    QTest::newRow("only options") << QStringList{"zp", "-x", "--help"} << "";
    // After "--" even a name starting with a dash counts as the file.
    QTest::newRow("after the end of options") << QStringList{"zp", "--", "-odd.jpg"} << "-odd.jpg";
}

void TestMainWindow::commandLineFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    // The function is given the argument list directly, with no application or window involved.
    QCOMPARE(CommandLineFile(arguments), file);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
