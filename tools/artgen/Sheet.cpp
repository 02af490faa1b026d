/*
 * Draws review pictures with QPainter and saves each as a PNG. Contact sheets walk the data tree
 * once, group every PNG path by its subfolder in a sorted map, then paint one labelled grid per
 * folder. The mock-up draws the skin of an app directory: bands, title-bar buttons and the left
 * button column. It then adds either the start logo or an SVG photo with a frame, stamps, the
 * frame panel and the bottom controls. Both functions report success only through the save
 * results.
 */
#include "Sheet.h"

#include "Render.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <map>

namespace art {

namespace {

// Light grey ground with darker squares that shift by one cell on alternate rows, so transparent
// parts of a picture show as a checker. Squares at the right and bottom edges are clipped to r.
void Checkerboard(QPainter& p, const QRect& r)
{
    const int cell = 10;
    p.fillRect(r, QColor(0xF2, 0xF2, 0xF2));
    for (int y = r.top(); y < r.bottom(); y += cell)
        for (int x = r.left() + ((y - r.top()) / cell % 2) * cell; x < r.right(); x += 2 * cell)
            p.fillRect(QRect(x, y, cell, cell).intersected(r), QColor(0xDD, 0xDD, 0xDD));
}

// Paths are joined as plain strings, so appDir must end with a separator. A missing file yields a
// null image.
QImage Load(const QString& appDir, const QString& rel)
{
    return QImage(appDir + "data/" + rel).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

int WriteContactSheets(const QString& dataDir, const QString& outDir)
{
    // Keys are folder paths relative to dataDir, and the top folder itself gives "". The map sorts
    // the sheets by key, and every entry holds at least one file, so cols is never 0.
    std::map<QString, QStringList> folders;
    QDirIterator it(dataDir, {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        folders[QDir(dataDir).relativeFilePath(fi.absolutePath())] << fi.absoluteFilePath();
    }
    QDir().mkpath(outDir);
    int written = 0;
    for (auto& [folder, files] : folders) {
        files.sort(Qt::CaseInsensitive);
        // Example: 50 files give cell 150, cols 8 and rows 7. The sheet is then 8*160+10 = 1290
        // wide and 7*(150+22+10)+50 = 1324 high.
        const int cell = files.size() > 40 ? 150 : 200, label = 22, cols = std::min<int>(8, int(files.size()));
        const int rows = int((files.size() + cols - 1) / cols);
        QImage sheet(cols * (cell + 10) + 10, rows * (cell + label + 10) + 50, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(QFont("DejaVu Sans", 14, QFont::Bold));
        p.setPen(QColor(0x2D, 0x2A, 0x4A));
        p.drawText(10, 30, "data/" + folder + QString("  (%1 pictures)").arg(files.size()));
        p.setFont(QFont("DejaVu Sans", 8));
        for (int i = 0; i < files.size(); ++i) {
            const QRect box(10 + (i % cols) * (cell + 10), 45 + (i / cols) * (cell + label + 10), cell, cell);
            Checkerboard(p, box);
            const QImage img(files[i]);
            if (!img.isNull()) {
                // The picture is scaled to fit the box while keeping its aspect ratio, so small
                // pictures are enlarged too, and it is centred.
                const QSize fit = img.size().scaled(box.size(), Qt::KeepAspectRatio);
                const QRect target(box.center() - QPoint(fit.width() / 2, fit.height() / 2), fit);
                p.drawImage(target, img);
            }
            // A picture that failed to load is still listed, labelled 0x0.
            p.drawText(QRect(box.left(), box.bottom() + 2, cell, label), Qt::AlignHCenter | Qt::AlignTop,
                       QString("%1 %2x%3").arg(QFileInfo(files[i]).fileName()).arg(img.width()).arg(img.height()));
        }
        p.end();
        // "systemRC/system" becomes "systemRC_system.png", and the top folder becomes "data.png".
        QString name = folder;
        name.replace('/', '_');
        if (sheet.save(outDir + "/" + (name.isEmpty() ? "data" : name) + ".png"))
            ++written;
    }
    return written;
}

bool WriteMockup(const QString& appDir, const QString& photoSvg, const QString& outPng)
{
    const bool withPhoto = !photoSvg.isEmpty();
    // Design size: two 102-pixel bands around a 1200-pixel middle, which holds ten left buttons of
    // 120 pixels each.
    QImage win(1934, 1404, QImage::Format_ARGB32_Premultiplied);
    win.fill(Qt::white);
    QPainter p(&win);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    // Skin: top band, middle, bottom band (the same band picture twice), logo, title.
    const QImage bar = Load(appDir, "systemRC/system/bar_top.png");
    const QImage bg = Load(appDir, "systemRC/system/bg.png");
    p.drawImage(QRect(0, 0, 1934, 102), bar);
    p.drawImage(QRect(0, 102, 1934, 1200), bg);
    p.drawImage(QRect(0, 1302, 1934, 102), bar);
    const QImage logo = Load(appDir, "systemRC/system/logo.png");
    p.drawImage(0, 0, logo);
    p.setPen(Qt::white);
    QFont title("DejaVu Sans");
    title.setPixelSize(48);
    p.setFont(title);
    p.drawText(QRect(250, 41, 1400, 61), Qt::AlignLeft | Qt::AlignTop,
               withPhoto ? "Zelkor Pictavo -[Party.jpg]" : "Zelkor Pictavo");
    int x = 1934;
    // Buttons are placed right to left, 41 wide with a 2-pixel gap, at x 1891, 1848, 1805 and
    // 1762.
    for (const char* name : {"btn_top03", "btn_top02", "btn_top01", "btn_top04"}) {
        x -= 41 + 2;
        p.drawImage(QRect(x, 0, 41, 41), Load(appDir, QString("systemRC/system/%1_nor.png").arg(name)));
    }
    const char* left[] = {"btn_open", "btn_save", "btn_eraser", "btn_undo", "btn_reset",
                          "btn_border", "btn_stamp", "btn_distortion", "btn_ani", "btn_scope"};
    // Without a photo, only the open button is normal and the rest are hidden. With a photo,
    // border is selected and undo is hovered.
    for (int i = 0; i < 10; ++i) {
        QString state = "nor";
        if (withPhoto && i == 5)
            state = "select";
        else if (!withPhoto && i > 0)
            state = "hide";
        else if (withPhoto && i == 3)
            state = "over";
        p.drawImage(QRect(0, 102 + 120 * i, 144, 120), Load(appDir, QString("systemRC/system/%1_%2.png").arg(left[i], state)));
    }
    if (!withPhoto) {
        const QImage start = Load(appDir, "systemRC/system/logo_bg.png");
        // The start logo is centred in the 1790-wide area to the right of the 144-pixel button
        // column.
        p.drawImage((1790 - start.width()) / 2 + 144, (1200 - start.height()) / 2 + 102, start);
        p.end();
        return win.save(outPng);
    }
    // The photo on its white 4:3 canvas, with a frame and a few stamps.
    p.fillRect(QRect(144, 102, 1600, 1200), Qt::white);
    p.drawImage(QRect(144, 102, 1600, 1200), RenderSvgFile(photoSvg, QSize(1600, 1200)));
    p.drawImage(QRect(144, 102, 1600, 1200), Load(appDir, "frame/B03.png"));
    p.drawImage(QRect(1180, 260, 300, 300), Load(appDir, "stamp/S05.png"));
    p.drawImage(QRect(420, 820, 260, 260), Load(appDir, "stamp/S12.png"));
    // The frame panel: white, page buttons, a column of thumbnails.
    const int px = 1743, pw = 191, ph = 1200;
    p.fillRect(QRect(px, 102, pw, ph), Qt::white);
    p.drawImage(QRect(px + pw / 2 - 17, 102, 35, 30), Load(appDir, "systemRC/box/icon_up_down.png"));
    p.drawImage(QRect(px + pw / 2 - 17, 102 + ph - 30, 35, 30), Load(appDir, "systemRC/box/icon_dn_nor.png"));
    // t = 143 and g = 54, so cells step 197 from y 183. Cell 5 would end at 1310, past the 1272
    // limit, so only B00–B04 are drawn. B03 is ringed, matching the frame on the photo.
    const int t = pw * 3 / 4, g = t * 8 / 21;
    for (int i = 0; i < 6; ++i) {
        const QRect cell(px + (pw - t) / 2, 102 + 81 + i * (t + g), t, t);
        if (cell.bottom() > 102 + ph - 30)
            break;
        // i is zero-padded to two digits, so 3 gives frame/B03.png.
        const QImage thumb = Load(appDir, QString("frame/B%1.png").arg(i, 2, 10, QChar('0')));
        const QSize fit = thumb.size().scaled(cell.size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(cell.center() - QPoint(fit.width() / 2, fit.height() / 2), fit), thumb);
        if (i == 3) {
            p.setPen(QPen(QColor(0xFF, 0x6F, 0x61), 4));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(cell.adjusted(-4, -4, 4, 4), 8, 8);
        }
    }
    // Bottom row (shown for stamps): zoom buttons around the slider, turn and mirror buttons.
    const int by = 1302;
    p.drawImage(QRect(144, by, 118, 100), Load(appDir, "systemRC/system/zoom_out_nor.png"));
    const QImage ramp0 = Load(appDir, "systemRC/slider/zoom_bar_00.png");
    const QImage ramp1 = Load(appDir, "systemRC/slider/zoom_bar_13.png");
    p.drawImage(QRect(262, by, 310, 100), ramp0);
    // The left 60% of the full ramp, scaled to the whole 310-pixel width, is laid over the empty
    // ramp, so the fill is cropped rather than squeezed.
    p.drawImage(QRectF(262, by, 310 * 0.6, 100), ramp1.scaled(310, 100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                QRectF(0, 0, 310 * 0.6, 100));
    p.drawImage(QRect(572, by, 118, 100), Load(appDir, "systemRC/system/zoom_in_over.png"));
    // Four buttons 118 apart, spanning x 1272 to 1744.
    int bx = 1272;
    for (const char* name : {"rotate_l", "rotate_r", "btn_flip-left", "btn_flip-up"}) {
        p.drawImage(QRect(bx, by, 118, 100), Load(appDir, QString("systemRC/system/%1_nor.png").arg(name)));
        bx += 118;
    }
    p.end();
    return win.save(outPng);
}

} // namespace art
