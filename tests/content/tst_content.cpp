// The built data folder, language files and help pages: every file the program
// loads is there, decodes, and has the shape the code that uses it relies on.
#include "effects/FunnyFace/FunnyFace.h"
#include "lang/LanguageSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdint>

namespace {

// Every path below is joined to this value by plain string concatenation, so it needs a trailing
// separator; kData builds on it the same way.
const QString kApp = QStringLiteral(ZP_APP_DIR);
const QString kData = kApp + "data/";

// Each name is looked up both as distortion/NAME.png and as mask/distortionmask/NAME.png, in
// everyPictureDecodes and overlaysAreMostlyTransparent.
const QStringList kDistortions = {"F1", "F2", "F3", "F4", "F5", "F6", "F7",
                                  "effect_01", "effect_02", "effect_03", "effect_04"};
// Used as file stems under merge/, mask/kaleidomask/ and systemRC/kaleido/, so each entry must
// match the file names exactly.
const QStringList kShapes = {"00E9C3Ftriangle", "0391833round", "08DCC4Cling", "20AD83Fheart",
                             "prism", "square", "Lad", "octagon"};

// Every language file must supply a text for each key; lookups match the key string exactly, so
// each entry must be spelt as the program asks for it.
const QStringList kLangKeys = {
    "Language", "Zelkor Pictavo", "Not supported files", "Minimize", "Help", "Close", "Open", "Save As", "Undo", "Erase",
    "Reset", "frame", "Stamps", "distortion", "Animations", "Kaleidoscope", "help.chm",
    "Zelkor Pictavo is missing.", "No program to open the file!", "Open file error!",
    "Save editing on this photo?", "image file (*.bmp, *.jpg)", "File not found.", "image file(*.jpg)",
    "This will save the photo in a new size.", "Don't display this message in the future.",
    "read m_MaskStamp failed.", "cover transparent stamp failed.", "read m_transparentDisttStamp failed.",
    "The data lenght does not match the expected value.", "must input normal status picture.",
    "must input hover status picture.", "must input sunken status picture.", "must input gray status picture.",
    "The picture could not be saved.", "The picture could not be saved: no permission.",
    "The picture could not be saved: the disk is full.", "The picture could not be saved: the folder is gone.",
    "The picture could not be saved: a folder has this name.", "Redo", "OK", "Print",
    "The picture could not be printed."};

// Each skinned button and the picture endings the window loads for it.
struct ButtonSet {
    // Path stem relative to data/; each state is appended as NAME_STATE.png.
    const char* name;
    QStringList states;
};
// State lists shared by the buttons: a button given kTool needs five pictures, one with kBottom
// only two.
const QStringList kTop = {"nor", "over", "down"};
const QStringList kEdit = {"nor", "over", "down", "hide"};
const QStringList kTool = {"nor", "over", "down", "select", "hide"};
const QStringList kBottom = {"nor", "over"};
// Both everyPictureDecodes and buttonStatesDiffer expand this table, so adding a button here adds
// checks in both.
const ButtonSet kButtons[] = {
    {"systemRC/system/btn_top01", kTop},          {"systemRC/system/btn_top02", kTop},
    {"systemRC/system/btn_top03", kTop},          {"systemRC/system/btn_top04", kEdit},
    {"systemRC/system/btn_open", kEdit},
    {"systemRC/system/btn_save", kEdit},          {"systemRC/system/btn_eraser", kEdit},
    {"systemRC/system/btn_undo", kEdit},          {"systemRC/system/btn_reset", kEdit},
    {"systemRC/system/btn_border", kTool},        {"systemRC/system/btn_stamp", kTool},
    {"systemRC/system/btn_distortion", kTool},    {"systemRC/system/btn_ani", kTool},
    {"systemRC/system/btn_scope", kTool},         {"systemRC/system/zoom_out", kBottom},
    {"systemRC/system/zoom_in", kBottom},         {"systemRC/system/rotate_l", kBottom},
    {"systemRC/system/rotate_r", kBottom},        {"systemRC/system/btn_flip-left", kBottom},
    {"systemRC/system/btn_flip-up", kBottom},     {"systemRC/box/icon_up", kTop},
    {"systemRC/box/icon_dn", kTop},
};

// Converting to ARGB32 makes qAlpha on pixel() read a real alpha channel in every test, even for
// files stored without one.
QImage LoadData(const QString& rel)
{
    return QImage(kData + rel).convertToFormat(QImage::Format_ARGB32);
}

// Share of the pixels in `r` whose alpha is at most `maxAlpha`.
double ClearShare(const QImage& img, const QRect& r, int maxAlpha)
{
    // QRect's right() and bottom() are inclusive, so the loops visit exactly width × height
    // pixels, the divisor below; QRect(0, 0, 1600, 30) covers 48,000.
    qint64 clear = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            clear += qAlpha(img.pixel(x, y)) <= maxAlpha;
    // 1.0 means every pixel in the rectangle is at or below maxAlpha; 0.0 means none is.
    return double(clear) / (qint64(r.width()) * r.height());
}

// A ".filter" file read by its format: keyword, step, two unused values, width,
// height, point count (the rest of each header line ignored), one skipped line,
// then "source x, source y, target x, target y" per point.
struct Mesh {
    // source and target are parallel: point k moves from source[k] to target[k].
    int step = 0, width = 0, height = 0, count = 0;
    QVector<QPoint> source, target;
};

bool ParseFilter(const QString& path, Mesh& mesh, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot open";
        return false;
    }
    QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.size() < 8 || !lines[0].simplified().split(' ').value(0).contains("GRID_POINT_TYPE")) {
        error = "bad header";
        return false;
    }
    // header[1] and header[2] are read and checked as numbers but not kept.
    int header[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        // Only the first word of each line counts; the error names the one-based file line, i + 2.
        header[i] = lines[i + 1].simplified().split(' ').value(0).toInt(&ok);
        if (!ok) {
            error = QString("header line %1 is not a number").arg(i + 2);
            return false;
        }
    }
    mesh.step = header[0];
    mesh.width = header[3];
    mesh.height = header[4];
    mesh.count = header[5];
    for (int i = 0; i < mesh.count; ++i) {
        // value() gives an empty array past the end, which splits into a single element, so a file
        // with fewer points than its count fails here with a message instead of reading out of
        // range.
        const QList<QByteArray> v = lines.value(8 + i).simplified().split(' ');
        if (v.size() != 4) {
            error = QString("point line %1 does not hold four numbers").arg(9 + i);
            return false;
        }
        // toInt gives 0 for a word that is not a number; only the word count is checked.
        mesh.source.append(QPoint(v[0].toInt(), v[1].toInt()));
        mesh.target.append(QPoint(v[2].toInt(), v[3].toInt()));
    }
    return true;
}

// z component of (a − o) × (b − o), in 64 bits. For the unwarped corner o = (0, 0) with a = (0,
// 10) and b = (10, 0) it is 0·0 − 10·10 = −100.
qint64 Cross(QPoint o, QPoint a, QPoint b)
{
    return qint64(a.x() - o.x()) * (b.y() - o.y()) - qint64(a.y() - o.y()) * (b.x() - o.x());
}

} // namespace

class TestContent : public QObject {
    Q_OBJECT

private slots:
    void everyPictureDecodes_data();
    void everyPictureDecodes();
    void buttonStatesDiffer_data();
    void buttonStatesDiffer();
    void skinPicturesFitTheLayout();
    void sliderFollowsTheClickRule();
    void panelsHoldEnoughContent();
    void framesLeaveThePhotoVisible();
    void overlaysAreMostlyTransparent_data();
    void overlaysAreMostlyTransparent();
    void shapesAreRealAlphaShapes_data();
    void shapesAreRealAlphaShapes();
    void filtersWarpWithoutFolding_data();
    void filtersWarpWithoutFolding();
    void languageFilesHoldEveryKey_data();
    void languageFilesHoldEveryKey();
    void helpPagesShowExistingPictures_data();
    void helpPagesShowExistingPictures();
};

void TestContent::everyPictureDecodes_data()
{
    QTest::addColumn<QString>("path");
    QStringList files = {"systemRC/system/bar_top.png", "systemRC/system/bg.png", "systemRC/system/logo.png",
                         "systemRC/system/logo_bg.png", "systemRC/system/bar_right.png",
                         "systemRC/slider/zoom_bar_00.png", "systemRC/slider/zoom_bar_13.png"};
    for (const ButtonSet& b : kButtons)
        for (const QString& state : b.states)
            files << QString("%1_%2.png").arg(b.name, state);
    for (int i = 0; i < 12; ++i)
        files << QString("frame/B%1.png").arg(i, 2, 10, QChar('0'));
    for (int i = 0; i < 36; ++i)
        files << QString("stamp/S%1.png").arg(i, 2, 10, QChar('0'));
    for (int i = 51; i <= 54; ++i)
        files << QString("animation/Crom0%1.png").arg(i);
    for (const QString& d : kDistortions)
        files << "distortion/" + d + ".png" << "mask/distortionmask/" + d + ".png";
    for (const QString& s : kShapes)
        files << "merge/" + s + ".png" << "mask/kaleidomask/" + s + ".png" << "systemRC/kaleido/" + s + ".png";
    for (const QString& f : files)
        QTest::newRow(qPrintable(f)) << f;
}

// Three checks per row: the file exists, it decodes to a non-empty size, and at least one pixel
// has alpha above zero.
void TestContent::everyPictureDecodes()
{
    QFETCH(QString, path);
    QVERIFY2(QFile::exists(kData + path), qPrintable("missing: data/" + path));
    const QImage img(kData + path);
    QVERIFY2(!img.isNull() && img.width() > 0 && img.height() > 0, qPrintable("does not decode: " + path));
    QVERIFY2(ClearShare(img.convertToFormat(QImage::Format_ARGB32), img.rect(), 0) < 1.0,
             qPrintable("shows nothing: " + path));
}

void TestContent::buttonStatesDiffer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("states");
    for (const ButtonSet& b : kButtons)
        QTest::newRow(b.name) << QString(b.name) << b.states;
}

// Every state must be the size of the first and differ from each other state in pixels; five
// states mean ten pairwise comparisons.
void TestContent::buttonStatesDiffer()
{
    QFETCH(QString, name);
    QFETCH(QStringList, states);
    QList<QImage> pictures;
    for (const QString& s : states)
        pictures << LoadData(name + "_" + s + ".png");
    for (int i = 0; i < pictures.size(); ++i) {
        QCOMPARE(pictures[i].size(), pictures[0].size());
        for (int j = i + 1; j < pictures.size(); ++j)
            QVERIFY2(pictures[i] != pictures[j], qPrintable(QString("%1: %2 looks like %3").arg(name, states[i], states[j])));
    }
}

void TestContent::skinPicturesFitTheLayout()
{
    // The start picture is centred in a 1790 x 1200 area and must fit it.
    const QImage start = LoadData("systemRC/system/logo_bg.png");
    QVERIFY(start.width() <= 1790 && start.height() <= 1200);
    // The logo sits left of the title, which starts 250 units in, in the 102-unit top band.
    const QImage logo = LoadData("systemRC/system/logo.png");
    QVERIFY(logo.width() <= 250 && logo.height() <= 102);
    // The hover box takes its proportions from its background: about twice as wide as high.
    const QImage box = LoadData("systemRC/system/bar_right.png");
    // A 200 × 100 background gives 2.0 and passes; the accepted band is 1.8 to 2.2.
    const double ratio = double(box.width()) / box.height();
    QVERIFY2(ratio > 1.8 && ratio < 2.2, qPrintable(QString::number(ratio)));
    // Panel page buttons are drawn for 35 x 30 pixels.
    for (const char* name : {"icon_up", "icon_dn"})
        for (const char* state : {"nor", "over", "down"})
            QCOMPARE(LoadData(QString("systemRC/box/%1_%2.png").arg(name, state)).size(), QSize(35, 30));
}

void TestContent::sliderFollowsTheClickRule()
{
    // A click counts only below the line from (0, 5/8 of the height) to (270/310 of the
    // width, 0); the ramp must look like that: clear above the line, solid well below it.
    for (const char* name : {"zoom_bar_00", "zoom_bar_13"}) {
        const QImage ramp = LoadData(QString("systemRC/slider/%1.png").arg(name));
        const int w = ramp.width(), h = ramp.height();
        // a is where the line meets the top edge and d where it meets the left edge; a 310 × 80
        // ramp gives a = 270 and d = 50.
        const double a = w * 270.0 / 310.0, d = h * 5.0 / 8.0;
        int wrong = 0, checked = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Signed distance from the sloping edge, in pixels (positive below it).
                const double below = (a * y - d * (a - x)) / std::hypot(a, d);
                // Columns past a lie where the line has already left the picture; the rule says
                // nothing there.
                if (x > a)
                    continue;
                // The 8- and 12-pixel margins leave the soft edge unchecked; the solid side also
                // skips 12 pixels along the left and bottom borders.
                if (below < -8) {
                    ++checked;
                    wrong += qAlpha(ramp.pixel(x, y)) > 0;
                } else if (below > 12 && x > 12 && y < h - 12) {
                    ++checked;
                    wrong += qAlpha(ramp.pixel(x, y)) < 255;
                }
            }
        // The checked pixels must cover more than a quarter of the picture, so a ramp with almost
        // nothing checked cannot pass.
        QVERIFY(checked > w * h / 4);
        QVERIFY2(wrong == 0, qPrintable(QString("%1: %2 pixels on the wrong side").arg(name).arg(wrong)));
    }
}

void TestContent::panelsHoldEnoughContent()
{
    // Frames and stamps are numbered without gaps from 00; the panels list them in that order.
    int frames = 0, stamps = 0;
    // Counting stops at the first missing number: B00 to B11 with B12 absent gives 12, and a gap
    // lower down gives a smaller count that fails.
    while (QFile::exists(kData + QString("frame/B%1.png").arg(frames, 2, 10, QChar('0'))))
        ++frames;
    while (QFile::exists(kData + QString("stamp/S%1.png").arg(stamps, 2, 10, QChar('0'))))
        ++stamps;
    QVERIFY2(frames >= 12, qPrintable(QString::number(frames)));
    QVERIFY2(stamps >= 36, qPrintable(QString::number(stamps)));
    for (int i = 0; i < stamps; ++i) {
        const QImage s = LoadData(QString("stamp/S%1.png").arg(i, 2, 10, QChar('0')));
        const int longSide = std::max(s.width(), s.height());
        // The longer side of each stamp must lie between 400 and 640 pixels.
        QVERIFY2(longSide >= 400 && longSide <= 640, qPrintable(QString("S%1: %2").arg(i).arg(longSide)));
        // Stickers stand on a transparent background.
        QVERIFY(qAlpha(s.pixel(0, 0)) == 0 && qAlpha(s.pixel(s.width() - 1, s.height() - 1)) == 0);
        // More than 15% of each stamp must be fully clear.
        QVERIFY(ClearShare(s, s.rect(), 0) > 0.15);
    }
}

void TestContent::framesLeaveThePhotoVisible()
{
    // Ends at the first missing number, the same rule the panel count uses.
    for (int i = 0;; ++i) {
        const QString name = QString("frame/B%1.png").arg(i, 2, 10, QChar('0'));
        if (!QFile::exists(kData + name))
            break;
        const QImage f = LoadData(name);
        QCOMPARE(f.size(), QSize(1600, 1200));
        // The middle is the photo's: clear inside a 70% box, and the edge is covered.
        const QRect middle(240, 180, 1120, 840);
        // Of the box's 940,800 pixels, at most 940 may be non-clear.
        QVERIFY2(ClearShare(f, middle, 0) > 0.999, qPrintable(name));
        // Fewer than half of the top 30 rows may be clear, so the frame reaches the edge.
        QVERIFY2(ClearShare(f, QRect(0, 0, 1600, 30), 0) < 0.5, qPrintable(name));
    }
}

void TestContent::overlaysAreMostlyTransparent_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& d : kDistortions)
        QTest::newRow(qPrintable(d)) << "mask/distortionmask/" + d + ".png";
    for (const QString& s : kShapes)
        QTest::newRow(qPrintable(s)) << "mask/kaleidomask/" + s + ".png";
}

void TestContent::overlaysAreMostlyTransparent()
{
    QFETCH(QString, path);
    const QImage m = LoadData(path);
    // An outline shows where the effect lands and leaves the photo under it visible.
    QVERIFY2(ClearShare(m, m.rect(), 8) > 0.6, qPrintable(path));
    QVERIFY2(ClearShare(m, m.rect(), 8) < 0.99, qPrintable(path + " shows nothing"));
}

void TestContent::shapesAreRealAlphaShapes_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& s : kShapes)
        QTest::newRow(qPrintable(s)) << s;
}

void TestContent::shapesAreRealAlphaShapes()
{
    QFETCH(QString, name);
    const QImage shape = LoadData("merge/" + name + ".png");
    QVERIFY(shape.hasAlphaChannel());
    // clear counts alpha 0; solid counts alpha 255, the complement of everything at or below 254.
    const double clear = ClearShare(shape, shape.rect(), 0);
    const double solid = 1.0 - ClearShare(shape, shape.rect(), 254);
    QVERIFY2(clear > 0.005, qPrintable(QString("%1: clear %2").arg(name).arg(clear)));
    QVERIFY2(solid > 0.3, qPrintable(QString("%1: solid %2").arg(name).arg(solid)));
    // A solid body, not a thin line: the middle of the shape is inside it.
    QCOMPARE(qAlpha(shape.pixel(shape.width() / 2, shape.height() / 2 + shape.height() / 8)), 255);
}

void TestContent::filtersWarpWithoutFolding_data()
{
    QTest::addColumn<QString>("name");
    for (int i = 1; i <= 7; ++i)
        QTest::newRow(qPrintable(QString("F%1").arg(i))) << QString("F%1").arg(i);
}

void TestContent::filtersWarpWithoutFolding()
{
    QFETCH(QString, name);
    const QString path = kData + "filter/" + name + ".filter";
    Mesh mesh;
    QString error;
    QVERIFY2(ParseFilter(path, mesh, error), qPrintable(name + ": " + error));
    QVERIFY(mesh.step >= 1 && mesh.width > 0 && mesh.height > 0);
    // One more column than steps: width 100 and step 10 give 11 columns, at 0, 10, … 100.
    const int cols = (mesh.width + mesh.step - 1) / mesh.step + 1;
    const int rows = (mesh.height + mesh.step - 1) / mesh.step + 1;
    QCOMPARE(mesh.count, cols * rows);

    int moved = 0;
    for (int k = 0; k < mesh.count; ++k) {
        // Points run row by row: k = cols is column 0 of row 1.
        const int col = k % cols, row = k / cols;
        QCOMPARE(mesh.source[k], QPoint(col * mesh.step, row * mesh.step));
        const QPoint t = mesh.target[k];
        QVERIFY(t.x() >= 0 && t.x() <= mesh.width && t.y() >= 0 && t.y() <= mesh.height);
        moved += t != mesh.source[k];
        // The edge stays put, so the warped square joins the untouched photo around it.
        if (col == 0 || row == 0 || col == cols - 1 || row == rows - 1)
            QCOMPARE(t, mesh.source[k]);
    }
    // At least a tenth of the points must move; with 121 points that is 12, by integer division.
    QVERIFY2(moved >= mesh.count / 10, qPrintable(QString("%1 points move").arg(moved)));

    // No cell turns over: every corner of every target cell turns the same way as in the source.
    for (int row = 0; row + 1 < rows; ++row)
        for (int col = 0; col + 1 < cols; ++col) {
            const int k = col + row * cols;
            // The corners go cell, below, below right, right; in an unwarped cell each Cross is
            // −step², so all four negative means the target cell turns as the source does.
            const QPoint q[4] = {mesh.target[k], mesh.target[k + cols], mesh.target[k + cols + 1], mesh.target[k + 1]};
            for (int c = 0; c < 4; ++c)
                QVERIFY2(Cross(q[c], q[(c + 1) % 4], q[(c + 3) % 4]) < 0,
                         qPrintable(QString("%1: cell (%2, %3) folds").arg(name).arg(col).arg(row)));
        }

    // The program's warp engine reads it the same way and moves pixels with it.
    FunnyFace face;
    face.LoadFilter(path);
    // The engine's target grid must hold as many points as the parser read and agree on one
    // interior point; for an 11 × 11 grid the index is 60 + 2 = 62, column 7 of row 5.
    QCOMPARE(face.GetTargetGrid().GetCount(), mesh.count);
    QCOMPARE(face.GetTargetGrid().GetPoints()[mesh.count / 2 + cols / 4].x, mesh.target[mesh.count / 2 + cols / 4].x());
    const int W = 200, H = 200;
    std::vector<std::uint32_t> src(W * H), dst(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            src[y * W + x] = 0xFF000000u | ((x / 10 + y / 10) % 2 ? 0xFFFFFFu : 0x3DB4F2u);
    // dst starts as a copy, so only pixels the warp writes differently count as changed.
    dst = src;
    face.Apply(src.data(), dst.data(), W, H, 100, 100, 80);
    int changed = 0;
    for (int i = 0; i < W * H; ++i)
        changed += src[i] != dst[i];
    // More than 200 pixels must change.
    QVERIFY2(changed > 200, qPrintable(QString("%1 pixels change").arg(changed)));
}

void TestContent::languageFilesHoldEveryKey_data()
{
    QTest::addColumn<QString>("path");
    // One row per subfolder of lang, each expected to hold its Lang.zlang.
    const QStringList languages = QDir(kApp + "lang").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& l : languages)
        QTest::newRow(qPrintable(l)) << kApp + "lang/" + l + "/Lang.zlang";
}

void TestContent::languageFilesHoldEveryKey()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // UTF-16 little-endian with a byte-order mark, CR LF lines.
    QVERIFY(bytes.startsWith("\xFF\xFE"));
    QVERIFY(bytes.size() % 2 == 0);
    // Skips the two-byte mark; the length is in 16-bit units, (size − 2) / 2.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // Equal counts mean every '\n' follows a '\r', so no line ends with a bare LF.
    QCOMPARE(text.count("\r\n"), text.count('\n'));

    // Mark every key, then let the program's reader replace what the file holds.
    QTemporaryDir dir;
    QFile marks(dir.filePath("marks.zlang"));
    QVERIFY(marks.open(QIODevice::WriteOnly));
    for (const QString& key : kLangKeys) {
        // Key line then value line beginning with character 1, written as UTF-16 without a
        // byte-order mark; any key the real file lacks keeps that marked value.
        const QString pair = key + "\n\x01missing\n";
        marks.write(reinterpret_cast<const char*>(pair.utf16()), pair.size() * 2);
    }
    marks.close();
    // Clearing first keeps texts from an earlier row out of this one; the clear at the end does
    // the same for the next test.
    ClearLanguage();
    LoadLanguage(marks.fileName());
    LoadLanguage(path);
    for (const QString& key : kLangKeys) {
        const QString value = GetLangText(key);
        QVERIFY2(!value.startsWith(QChar(1)), qPrintable("no text for: " + key));
        QVERIFY2(!value.trimmed().isEmpty(), qPrintable("empty text for: " + key));
    }
    // The text for "help.chm" is a path relative to the program folder.
    QVERIFY2(QFile::exists(kApp + GetLangText("help.chm")), qPrintable("help page missing: " + GetLangText("help.chm")));
    QVERIFY(!GetLangText("The data lenght does not match the expected value.").contains("lenght"));
    // The language is named by its code, which picks Qt's translation and matches the system language.
    QVERIFY2(QRegularExpression("^[a-z]{2}$").match(GetLangText("Language")).hasMatch(),
             qPrintable("not a language code: " + GetLangText("Language")));
    // The English file is also checked for exact texts.
    if (path.endsWith("lang/English/Lang.zlang")) {
        QCOMPARE(GetLangText("Language"), QString("en"));
        QCOMPARE(GetLangText("frame"), QString("Frames"));
        QCOMPARE(GetLangText("Zelkor Pictavo"), QString("Zelkor Pictavo"));
    }
    ClearLanguage();
}

void TestContent::helpPagesShowExistingPictures_data()
{
    QTest::addColumn<QString>("page");
    for (const QString& page : QDir(kApp).entryList({"*.html"}, QDir::Files))
        QTest::newRow(qPrintable(page)) << page;
}

void TestContent::helpPagesShowExistingPictures()
{
    QFETCH(QString, page);
    QFile file(kApp + page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // Captures every double-quoted src value, whatever tag carries it.
    const QRegularExpression src("src=\"([^\"]+)\"");
    int pictures = 0;
    // ++pictures runs after each body, so it ends equal to the number of matches.
    for (auto it = src.globalMatch(html); it.hasNext(); ++pictures) {
        const QString rel = it.next().captured(1);
        QVERIFY2(!QImage(kApp + rel).isNull(), qPrintable(page + " shows a missing picture: " + rel));
    }
    // Each page must show at least 19 pictures and the program folder must hold Setup.ini.
    QVERIFY(pictures >= 19);
    QVERIFY(QFile::exists(kApp + "Setup.ini"));
}

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestContent)
#include "tst_content.moc"
