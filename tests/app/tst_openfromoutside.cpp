// Photos that come from outside the program: a file named on the command line
// and a file dropped on the main window open as the open button opens a chosen
// one, decided by the file's content; other drops are refused without a word.
#include "app/MainWindow.h"
#include "common/ScriptedDialogs.h"
#include "document/Stamp.h"
#include "image/ImageFile.h"
#include "port/AppGlobals.h"
#include "widgets/StampDrag.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <QtTest>

namespace {

// These tests open photos through the window's own entry points and through drops sent to its
// native window, then check what it shows afterwards. Before each test, init gives it a fresh
// temporary folder as the program folder, scripted dialogs that queue answers and record every
// box, and a shown main window. Files are written into that folder before use, and each drop is a
// drag enter, then a move, then a drop. A file manager offers copy, move and link together, so
// these actions are the drop default.
constexpr Qt::DropActions kFileManagerActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// A drag from another program delivered to the window's native window, as the
// platform delivers it: the widget under the point is found by the toolkit.
// Returns whether the drop was taken, and as a copy (a move would let the
// source remove the file).
bool DropOnWindow(QWidget& window, const QMimeData& data, QPoint at, Qt::DropActions actions = kFileManagerActions)
{
    // Events go to the QWindow rather than a widget, so the toolkit's routing picks the child
    // under the point, which is what the drop-target tests exercise.
    QWindow* native = window.windowHandle();
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(native, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(native, &move);
    // A refused move ends the drag with a leave event, as the platform would, and no drop is sent.
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(native, &leave);
        return false;
    }
    // The drop carries no button, as at release.
    QDropEvent drop(QPointF(at), actions, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(native, &drop);
    // An accepted move or link counts as refused here, because only a copy leaves the source's
    // file in place.
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

// The caller owns the returned data and must keep it alive while events built on it are sent.
std::unique_ptr<QMimeData> FileDrag(const QList<QUrl>& urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

// Lists the text of each recorded box in recorded order, so one QCOMPARE checks both which boxes
// appeared and how many.
QStringList Texts(const ScriptedDialogs& dialogs)
{
    QStringList texts;
    for (const ShownBox& box : dialogs.boxes)
        texts << box.text;
    return texts;
}

} // namespace

// Each slot runs between init and cleanup, so no test sees another's files, dialog answers or
// window.
class TestOpenFromOutside : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openNamed_data();
    void openNamed();
    void namedAfterEdits_data();
    void namedAfterEdits();
    void openFilterOffersEveryReadFormat();
    void dropOpens_data();
    void dropOpens();
    void dropRefused_data();
    void dropRefused();
    void droppedFileThatIsNoPicture();
    void stampDragStillReachesThePhoto();

private:
    // Writes a fixture of a kind ("jpeg", "png", "bmp", "text") under a name.
    QString Write(const QString& kind, const QString& name);
    QPoint Centre(const QWidget& widget) const;
    void OpenFirstPhoto();

    // Holds the fixtures and serves as the program folder; its contents go when it is deleted at
    // cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Dereferenced to ScriptedDialogs to queue answers and read what was shown.
    std::unique_ptr<ScopedDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

void TestOpenFromOutside::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Set before the dialogs and window are created, so both see this test's folder.
    g_appFolder = m_dir->path() + u'/';
    m_dialogs = std::make_unique<ScopedDialogs>();
    m_window = std::make_unique<MainWindow>();
    m_window->SetUp(1920, 1080, 40);
    // Drops go to windowHandle(), which needs a shown window, and mapped points only mean
    // something once it is laid out on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestOpenFromOutside::cleanup()
{
    // The window goes first, before the dialogs it may still use, and the folder goes last, once
    // nothing refers to its files.
    m_window.reset();
    m_dialogs.reset();
    m_dir.reset();
}

QString TestOpenFromOutside::Write(const QString& kind, const QString& name)
{
    const QString path = m_dir->filePath(name);
    // A text fixture is plain bytes whatever its name, so "notes.jpg" is not an image.
    if (kind == u"text") {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("A shopping list, not a photo.\n");
        return path;
    }
    // The kind is passed to Qt as the encoding format, so the content does not depend on the
    // name's ending; "really a png.jpeg" holds PNG data.
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(path, kind.toLatin1().constData());
    return path;
}

QPoint TestOpenFromOutside::Centre(const QWidget& widget) const
{
    // Window coordinates are the space DropOnWindow's point uses.
    return widget.mapTo(m_window.get(), widget.rect().center());
}

// Gives edit and drop tests a photo already open, and clears the boxes so later checks see only
// what follows.
void TestOpenFromOutside::OpenFirstPhoto()
{
    m_window->OpenNamedPhoto(Write("png", "first.png"));
    QVERIFY(!m_window->NoPhoto());
    (*m_dialogs)->boxes.clear();
}

void TestOpenFromOutside::openNamed_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // The content decides, not the name; the button and a name from outside agree.
    const struct {
        const char* kind;
        const char* name;
        const char* message;
    } files[] = {
        {"jpeg", "camera.jpg", ""},
        {"png", "really a png.jpeg", ""},
        {"bmp", "drawing.bmp", ""},
        {"jpeg", "NO ENDING", ""},
        {"text", "notes.jpg", "Not supported files"},
        {"missing", "vanished.jpg", "File not found."},
    };
    // Each file runs twice, for example "named, notes.jpg" and "button, notes.jpg", and both rows
    // must give the same message and result.
    for (const bool byButton : {false, true}) {
        for (const auto& f : files) {
            QTest::addRow("%s, %s", byButton ? "button" : "named", f.name)
                << byButton << QString(f.kind) << QString(f.name) << QString(f.message);
        }
    }
}

void TestOpenFromOutside::openNamed()
{
    QFETCH(bool, byButton);
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, message);
    // "missing" writes nothing, so the path names a file that does not exist.
    const QString path = kind == u"missing" ? m_dir->filePath(name) : Write(kind, name);
    ScriptedDialogs& dialogs = **m_dialogs;
    if (byButton) {
        // A file the dialog returns that cannot be read is told, and the dialog comes again.
        dialogs.openAnswers = {path, QString()};
        // The empty second answer ends the repeated dialog after an unreadable file; a readable
        // file never uses it.
        m_window->OnOpen();
    } else {
        m_window->OpenNamedPhoto(path);
    }

    // An empty message means success with no box at all; otherwise exactly that one box is shown.
    QCOMPARE(Texts(dialogs), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(m_window->NoPhoto(), !message.isEmpty());
    QCOMPARE(m_window->FilePath(), message.isEmpty() ? path : QString());
    m_window->grab();
    // On success the title carries the name as given, for example "NO ENDING" in brackets; on
    // failure it shows only the program name.
    QCOMPARE(m_window->TitleText(), message.isEmpty() ? QStringLiteral("Zelkor Pictavo -[%1]").arg(name)
                                                      : QStringLiteral("Zelkor Pictavo"));
    if (message.isEmpty()) {
        QVERIFY(m_window->Photo().isVisible());
        // A newly opened photo starts in the frame tool with Save As enabled.
        QCOMPARE(m_window->Mode(), ToolKind::Frame);
        QVERIFY(m_window->Button(IDC_SAVE_AS)->isEnabled());
    }
}

void TestOpenFromOutside::namedAfterEdits_data()
{
    // Cancel must keep the edited first photo; no must drop the edits and open the dropped file.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("cancel keeps the edited photo") << int(IDCANCEL) << false;
    QTest::newRow("no opens the new one") << int(IDNO) << true;
}

void TestOpenFromOutside::namedAfterEdits()
{
    QFETCH(int, answer);
    QFETCH(bool, opened);
    OpenFirstPhoto();
    const QString first = m_window->FilePath();
    // Setting a frame is the edit that marks the photo modified, so opening another file must ask
    // first.
    const NamedPicture frame(QImage(64, 48, QImage::Format_ARGB32), m_dir->filePath("frame.png"));
    m_window->Photo().SetFrame(&frame, FRAME_SET);
    QVERIFY(m_window->Photo().IsModified());

    // Dropped: the question comes once the drop has been answered.
    const QString second = Write("jpeg", "second.jpg");
    ScriptedDialogs& dialogs = **m_dialogs;
    dialogs.boxAnswers.push_back(answer);
    QVERIFY(DropOnWindow(*m_window, *FileDrag({QUrl::fromLocalFile(second)}), Centre(m_window->Photo())));
    // No box may appear while the drop event is handled; the question comes only once queued
    // events run.
    QVERIFY(dialogs.boxes.empty());
    QCoreApplication::processEvents();

    // The question is asked exactly once, whichever answer is given.
    QCOMPARE(Texts(dialogs), QStringList{"Save editing on this photo?"});
    QCOMPARE(m_window->FilePath(), opened ? second : first);
    QCOMPARE(m_window->Photo().IsModified(), !opened);
}

void TestOpenFromOutside::openFilterOffersEveryReadFormat()
{
    ScriptedDialogs& dialogs = **m_dialogs;
    m_window->OnOpen();
    QCOMPARE(dialogs.openFilters.size(), 1);
    const QString filter = dialogs.openFilters.first();
    // Takes the last parenthesised part, so "Images (*.jpg *.png)" yields "*.jpg" and "*.png" once
    // the closing bracket is chopped.
    const QStringList patterns = filter.mid(filter.lastIndexOf(u'(') + 1).chopped(1).split(u' ');
    for (const char* name : {"a.jpg", "A.JPG", "b.jpeg", "c.png", "C.Png", "d.bmp"}) {
        // The dialog matches letter case as the file system does.
        const auto matches = [name](const QString& pattern) {
            // Matching is case sensitive, so "A.JPG" needs its own pattern and lower-case endings
            // alone fail.
            return QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(QLatin1String(name)).hasMatch();
        };
        const bool matched = std::any_of(patterns.cbegin(), patterns.cend(), matches);
        QVERIFY2(matched, name);
    }
}

void TestOpenFromOutside::dropOpens_data()
{
    QTest::addColumn<QString>("over");
    QTest::newRow("the photo") << "photo";
    QTest::newRow("a panel") << "panel";
    QTest::newRow("a button") << "button";
    QTest::newRow("the skin") << "skin";
}

void TestOpenFromOutside::dropOpens()
{
    QFETCH(QString, over);
    OpenFirstPhoto();
    QPoint at;
    if (over == u"photo")
        at = Centre(m_window->Photo());
    else if (over == u"panel")
        at = Centre(*m_window->Panel(ToolKind::Frame));
    else if (over == u"button")
        at = Centre(*m_window->Button(IDC_OPEN));
    else
        at = QPoint(m_window->width() / 2, 5);
    QWidget* under = m_window->childAt(at);
    // Each other target must be a visible child, so the drop really lands on it.
    QVERIFY(over == u"skin" ? !under : under && under->isVisible());

    // Several files from the file manager: the first picture file opens.
    const QString second = Write("bmp", "second.bmp");
    // The folder comes first and is skipped; second.bmp is the first picture, so it opens and
    // third.png is ignored.
    const auto data = FileDrag({QUrl::fromLocalFile(m_dir->path()), QUrl::fromLocalFile(second),
                                QUrl::fromLocalFile(Write("png", "third.png"))});
    QVERIFY(DropOnWindow(*m_window, *data, at));
    QCoreApplication::processEvents();
    QCOMPARE(m_window->FilePath(), second);
    // Skipping the folder and extra files produces no message.
    QVERIFY((*m_dialogs)->boxes.empty());
}

void TestOpenFromOutside::dropRefused_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("text") << "text";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a web address") << "web";
    QTest::newRow("a file that may only be moved") << "move only";
    QTest::newRow("a stamp off the photo") << "stamp";
}

void TestOpenFromOutside::dropRefused()
{
    QFETCH(QString, what);
    OpenFirstPhoto();
    const QString first = m_window->FilePath();
    std::unique_ptr<QMimeData> data;
    Qt::DropActions actions = kFileManagerActions;
    // Declared outside the branches so it lives as long as the drag data built from it.
    Stamp stamp(QImage(40, 40, QImage::Format_ARGB32), kStampDefaultScale, 640);
    if (what == u"text") {
        data = std::make_unique<QMimeData>();
        data->setText(Write("jpeg", "photo.jpg"));
    } else if (what == u"folder") {
        data = FileDrag({QUrl::fromLocalFile(m_dir->path())});
    } else if (what == u"web") {
        data = FileDrag({QUrl("https://example.org/photo.jpg")});
    } else if (what == u"move only") {
        data = FileDrag({QUrl::fromLocalFile(Write("jpeg", "photo.jpg"))});
        // Only a move is offered, so the drop is refused even though the file is a readable photo.
        actions = Qt::MoveAction;
    } else {
        data = MakeStampDragData(STAMP_DRAG_NEW, &stamp);
    }
    QList<QPoint> places{Centre(*m_window->Panel(ToolKind::Frame)), QPoint(m_window->width() / 2, 5)};
    // The photo is left out for a stamp because the photo takes stamp drops, as the last test
    // shows; panels and the skin must still refuse them.
    if (what != u"stamp")
        places << Centre(m_window->Photo());
    for (const QPoint at : places)
        QVERIFY(!DropOnWindow(*m_window, *data, at, actions));
    QCoreApplication::processEvents();
    // After every refusal the first photo is still open and no box was shown.
    QCOMPARE(m_window->FilePath(), first);
    QVERIFY((*m_dialogs)->boxes.empty());
}

void TestOpenFromOutside::droppedFileThatIsNoPicture()
{
    // Taken as any file is, then told as the open button tells it; the photo stays.
    OpenFirstPhoto();
    const QString first = m_window->FilePath();
    // A file is taken at drop time; only afterwards is its content read and found not to be a
    // picture.
    QVERIFY(DropOnWindow(*m_window, *FileDrag({QUrl::fromLocalFile(Write("text", "notes.jpg"))}),
                         QPoint(m_window->width() / 2, 5)));
    QCoreApplication::processEvents();
    QCOMPARE(Texts(**m_dialogs), QStringList{"Not supported files"});
    // The failed open leaves the first photo in place.
    QVERIFY(!m_window->NoPhoto());
}

void TestOpenFromOutside::stampDragStillReachesThePhoto()
{
    OpenFirstPhoto();
    m_window->SelectTool(ToolKind::Stamp);
    QImage picture(40, 40, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    Stamp stamp(picture, kStampDefaultScale, 640);
    stamp.SetHotspotFraction(0.5, 0.5);
    const auto data = MakeStampDragData(STAMP_DRAG_NEW, &stamp);
    // Events are sent by hand because DropOnWindow counts only a copy as taken, while a stamp drag
    // offers only a move.
    QDragEnterEvent enter(Centre(m_window->Photo()), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window->windowHandle(), &enter);
    QDragMoveEvent move(Centre(m_window->Photo()), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window->windowHandle(), &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(QPointF(Centre(m_window->Photo())), Qt::MoveAction, data.get(), Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window->windowHandle(), &drop);
    QVERIFY(drop.isAccepted());
    // The accepted drop adds exactly one stamp to the photo.
    QCOMPARE(m_window->Photo().StampCount(), 1);
}

QTEST_MAIN(TestOpenFromOutside)
#include "tst_openfromoutside.moc"
