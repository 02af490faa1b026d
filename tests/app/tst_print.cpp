// Printing: where the picture goes on the paper, and real prints to PDF files
// checked by rendering their page with pdftoppm.
#include "app/MainWindow.h"
#include "common/ScriptedDialogs.h"
#include "lang/LanguageSupport.h"
#include "port/AppGlobals.h"
#include "widgets/PhotoPrint.h"

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The photo's quarters differ, so a turned or mirrored print shows.
const QRgb kQuarters[2][2] = {{qRgb(220, 40, 40), qRgb(40, 170, 60)}, {qRgb(40, 80, 210), qRgb(240, 200, 30)}};
// Made opaque by OR-ing 0xFF000000 when written into the frame; composed pixel (5, 5) is checked
// against it to prove the frame lies over the photo's top-left corner.
const QRgb kFrameColour = qRgb(150, 40, 170);

// True when each of the four edges is within slack, so a wrong size shows as a drifted right or
// bottom edge even when the top-left corner matches.
bool Near(const QRectF& a, const QRectF& b, qreal slack)
{
    return qAbs(a.left() - b.left()) <= slack && qAbs(a.top() - b.top()) <= slack
           && qAbs(a.right() - b.right()) <= slack && qAbs(a.bottom() - b.bottom()) <= slack;
}

// The largest single-channel difference, with alpha ignored; for example, (220,40,40) against
// (210,48,40) gives 10.
int ColourDistance(QRgb a, QRgb b)
{
    return std::max({qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
}

// The smallest rectangle holding every pixel that is not paper white.
QRect InkBox(const QImage& page)
{
    // Starts as a null rectangle, and uniting a null rectangle with a pixel yields just that
    // pixel; a page with no ink returns the null rectangle.
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 235)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Returns false when the program cannot start, runs over 60 seconds, crashes or exits non-zero;
// the output is read only on success.
bool Run(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

} // namespace

// init builds a fresh temporary folder, scripted dialogs and main window before every test, and
// cleanup tears them down, so no test sees another's photo, files or dialog answers.
class TestPrint : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void placement_data();
    void placement();
    void printsOnePageCentred_data();
    void printsOnePageCentred();
    void cancelLeavesEverything();
    void failedPrintSaysWhy();
    void onlyWithAPhoto();

private:
    void OpenDecoratedPhoto();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
};

void TestPrint::init()
{
    // g_appFolder is pointed at the new folder before the window is built.
    m_dir = std::make_unique<QTemporaryDir>();
    g_appFolder = m_dir->path() + u'/';
    m_dialogs = std::make_unique<ScopedDialogs>();
    m_window = std::make_unique<MainWindow>();
    m_window->SetUp(1920, 1080, 40);
}

void TestPrint::cleanup()
{
    // Torn down in the reverse of init's order: the window goes before the scripted dialogs and
    // the folder.
    m_window.reset();
    m_dialogs.reset();
    m_dir.reset();
}

// A 4:3 photo in four colours with a frame over its top-left corner.
void TestPrint::OpenDecoratedPhoto()
{
    QImage photo(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, kQuarters[y * 2 / photo.height()][x * 2 / photo.width()]);
    const QString path = m_dir->filePath("party.png");
    QVERIFY(photo.save(path, "PNG"));
    (*m_dialogs)->openAnswers.push_back(path);
    m_window->OnOpen();
    QVERIFY(!m_window->NoPhoto());

    QImage frame(640, 480, QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    // Only the top-left 160 x 120 block, a quarter of each side and wholly inside the red quarter,
    // is opaque; the rest stays transparent.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            frame.setPixel(x, y, kFrameColour | 0xFF000000);
    const NamedPicture picture(frame, m_dir->filePath("frame.png"));
    m_window->Photo().SetFrame(&picture, FRAME_SET);
}

// Each row gives a picture size and a page, with the orientation and target in points that
// PlaceOnPage must return; in the uneven Letter row the wider margins, 50 and 30, apply on both
// sides, leaving 512 x 732, so the 3:4 picture is 512 x 682.67 at top (792 - 682.67) / 2 = 54.67.
void TestPrint::placement_data()
{
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QPageLayout>("page");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<QRectF>("target");
    const QPageSize a4(QPageSize::A4);  // 595 x 842 points
    const QPageSize square(QSizeF(500, 500), QPageSize::Point, QString(), QPageSize::ExactMatch);

    // Turned landscape, the paper is 842 x 595; the 4:3 picture fills the 595 height at 793.33
    // wide, leaving (842 - 793.33) / 2 = 24.33 on each side.
    QTest::newRow("4:3 on A4 turns the paper") << QSizeF(1600, 1200)
                                               << QPageLayout(a4, QPageLayout::Portrait, QMarginsF())
                                               << QPageLayout::Landscape << QRectF(24 + 1 / 3.0, 0, 793 + 1 / 3.0, 595);
    // With 36 on every side the room is 770 x 523; the height limits, giving 523 * 4 / 3 = 697.33
    // wide at left (842 - 697.33) / 2 = 72.33.
    QTest::newRow("margins keep it clear and centred")
        << QSizeF(1600, 1200) << QPageLayout(a4, QPageLayout::Portrait, QMarginsF(36, 36, 36, 36))
        << QPageLayout::Landscape << QRectF(72 + 1 / 3.0, 36, 697 + 1 / 3.0, 523);
    QTest::newRow("already landscape stays") << QSizeF(800, 600)
                                             << QPageLayout(a4, QPageLayout::Landscape, QMarginsF())
                                             << QPageLayout::Landscape << QRectF(24 + 1 / 3.0, 0, 793 + 1 / 3.0, 595);
    // The wider margin of a pair counts on both sides, so the picture stays in the paper's middle.
    QTest::newRow("upright picture, uneven margins")
        << QSizeF(300, 400)
        << QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(10, 20, 50, 30))
        << QPageLayout::Portrait << QRectF(50, 54 + 2 / 3.0, 512, 682 + 2 / 3.0);
    // The room is 480 x 480, so the picture is 480 x 360 at top (500 - 360) / 2 = 70.
    QTest::newRow("square paper keeps its orientation")
        << QSizeF(1600, 1200) << QPageLayout(square, QPageLayout::Portrait, QMarginsF(10, 10, 10, 10))
        << QPageLayout::Portrait << QRectF(10, 70, 480, 360);
    // A left margin of 260 counts on both sides, 520 in all, which is more than the 500 width, so
    // the target is the empty rectangle.
    QTest::newRow("no room inside the margins")
        << QSizeF(1600, 1200) << QPageLayout(square, QPageLayout::Portrait, QMarginsF(260, 10, 10, 10))
        << QPageLayout::Portrait << QRectF();
}

void TestPrint::placement()
{
    QFETCH(QSizeF, picture);
    QFETCH(QPageLayout, page);
    QFETCH(QPageLayout::Orientation, orientation);
    QFETCH(QRectF, target);
    const PagePlacement placed = PlaceOnPage(picture, page);
    QCOMPARE(placed.orientation, orientation);
    QVERIFY2(Near(placed.target, target, 1e-6),
             qPrintable(QStringLiteral("placed at %1,%2 %3x%4")
                            .arg(placed.target.x())
                            .arg(placed.target.y())
                            .arg(placed.target.width())
                            .arg(placed.target.height())));
}

void TestPrint::printsOnePageCentred_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<QPageLayout::Orientation>("dialogOrientation");
    // A negative left margin keeps the printer's own margins, because onPrint below sets margins
    // only when the left one is zero or more.
    QTest::newRow("A4, the printer's margins") << QPageSize::A4 << QMarginsF(-1, -1, -1, -1) << QPageLayout::Landscape;
    // The picture still prints as large as the paper allows.
    QTest::newRow("Letter, uneven margins, left upright")
        << QPageSize::Letter << QMarginsF(10, 40, 30, 20) << QPageLayout::Portrait;
}

void TestPrint::printsOnePageCentred()
{
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QMarginsF, margins);
    QFETCH(QPageLayout::Orientation, dialogOrientation);
    OpenDecoratedPhoto();
    const QImage composed = m_window->Photo().Document().ComposeForSave();
    const QString pdf = m_dir->filePath("party.pdf");
    // Recorded inside onPrint after paper, orientation and margins are set, so the expected
    // placement below uses the same page.
    QPageLayout layout;
    (*m_dialogs)->onPrint = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(paper));
        printer.setPageOrientation(dialogOrientation);
        if (margins.left() >= 0)
            printer.setPageMargins(margins, QPageLayout::Point);
        layout = printer.pageLayout();
        return true;
    };
    m_window->OnPrintCommand();
    QCOMPARE((*m_dialogs)->printCount, 1);
    // Exactly one print dialog and no message box.
    QVERIFY((*m_dialogs)->boxes.empty());

    QString info;
    QVERIFY(Run("pdfinfo", {pdf}, &info));
    // The newline after 1 keeps a count such as 12 from passing.
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    const QString prefix = m_dir->filePath("page");
    // At 72 dots per inch one pixel is one point, the unit PlaceOnPage works in; -singlefile
    // writes prefix.png with no page number added.
    QVERIFY(Run("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, prefix}));
    const QImage page(prefix + ".png");
    QVERIFY(!page.isNull());
    QVERIFY2(page.width() > page.height(), "a 4:3 picture prints on landscape paper");

    const QRect box = InkBox(page);
    // QRect's right edge is inclusive, so the blank space past the ink is width - 1 - right.
    QVERIFY(qAbs(box.left() - (page.width() - 1 - box.right())) <= 2);
    QVERIFY(qAbs(box.top() - (page.height() - 1 - box.bottom())) <= 2);
    // A 4:3 shape within rounding: for a 793 x 595 box, 2379 against 2380 differs by 1.
    QVERIFY(qAbs(box.width() * 3 - box.height() * 4) <= 8);
    // As large as the margins allow: the rectangle the placement gives, one point a pixel.
    const QRectF expected = PlaceOnPage(composed.size(), layout).target;
    QVERIFY2(Near(QRectF(box.left(), box.top(), box.width(), box.height()), expected, 2),
             qPrintable(QStringLiteral("printed at %1,%2 %3x%4")
                            .arg(box.x())
                            .arg(box.y())
                            .arg(box.width())
                            .arg(box.height())));

    // The composed photo, the way up it was made: each corner its own colour, the frame's on the top left.
    QCOMPARE(composed.pixel(5, 5), kFrameColour | 0xFF000000);
    // Samples at 5% and 95% stay clear of the edges and the quarter borders; 5% of 640 is 32,
    // inside the frame's 160, so a turned or mirrored print shows a different colour in some
    // corner.
    for (const QPointF at : {QPointF(0.05, 0.05), QPointF(0.95, 0.05), QPointF(0.05, 0.95), QPointF(0.95, 0.95)}) {
        const QRgb printed = page.pixel(box.left() + int(at.x() * box.width()), box.top() + int(at.y() * box.height()));
        const QRgb made = composed.pixel(int(at.x() * composed.width()), int(at.y() * composed.height()));
        QVERIFY2(ColourDistance(printed, made) <= 16,
                 qPrintable(QStringLiteral("at %1,%2: printed %3, composed %4")
                                .arg(at.x()).arg(at.y()).arg(printed, 0, 16).arg(made, 0, 16)));
    }
}

// With no onPrint answer set, the scripted dialog keeps its default answer, and the modified flag,
// undo depth and composed image must be unchanged.
void TestPrint::cancelLeavesEverything()
{
    OpenDecoratedPhoto();
    const QImage before = m_window->Photo().Document().ComposeForSave();
    const bool modified = m_window->Photo().IsModified();
    const size_t undos = m_window->Photo().UndoStack().size();
    m_window->OnPrintCommand();
    QCOMPARE((*m_dialogs)->printCount, 1);
    QVERIFY((*m_dialogs)->boxes.empty());
    QCOMPARE(m_window->Photo().IsModified(), modified);
    QCOMPARE(m_window->Photo().UndoStack().size(), undos);
    QCOMPARE(m_window->Photo().Document().ComposeForSave(), before);
}

// The output file lies in a folder that does not exist, so printing cannot start, and exactly one
// message box must show the translated failure text.
void TestPrint::failedPrintSaysWhy()
{
    OpenDecoratedPhoto();
    (*m_dialogs)->onPrint = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir->filePath("gone/party.pdf"));
        return true;
    };
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    m_window->OnPrintCommand();
    QCOMPARE((*m_dialogs)->boxes.size(), size_t(1));
    QCOMPARE((*m_dialogs)->boxes.front().text, GetLangText(QStringLiteral("The picture could not be printed.")));
}

// With no photo the Print button is disabled, and calling OnPrintCommand directly opens no print
// dialog; opening a photo enables the button.
void TestPrint::onlyWithAPhoto()
{
    SkinButton* print = m_window->Button(IDC_PRINT);
    QVERIFY(print);
    // The tooltip names the key, as the Undo button's does.
    const QString keys = QKeySequence(QKeySequence::Print).toString(QKeySequence::NativeText);
    QCOMPARE(print->toolTip(), QStringLiteral("%1 (%2)").arg(GetLangText(QStringLiteral("Print")), keys));
    QVERIFY(!print->isEnabled());
    m_window->OnPrintCommand();
    QCOMPARE((*m_dialogs)->printCount, 0);
    OpenDecoratedPhoto();
    QVERIFY(print->isEnabled());
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
