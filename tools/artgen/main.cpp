// zp_artgen: builds the program's data folder from the SVG sources under assets/.
//   zp_artgen render <assets dir> <data dir>      every picture and mesh file of assets/manifest.txt
//   zp_artgen lang <texts.tsv> <out.zlang>         a language file (UTF-16LE, BOM, CR LF)
//   zp_artgen sheet <data dir> <out dir>           one contact sheet per data folder
//   zp_artgen mockup <app dir> <photo.svg|-> <out.png>  the main window at design size
#include "Effects.h"
#include "Render.h"
#include "Sheet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <QtConcurrent>
#include <atomic>
#include <cstdio>
#include <png.h>

namespace {

struct Job {
    int line = 0;
    QStringList args;
};

QString g_assets, g_data;

// Pictures are written without row filters: the program decodes its skin before
// its first frame, and unfiltered rows decode several times faster than the
// predicted ones an encoder picks by default, with files no larger for this art.
bool Save(const QImage& image, const QString& rel)
{
    const QString path = g_data + "/" + rel;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (image.isNull())
        return false;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(rgba.width());
    png.height = png_uint_32(rgba.height());
    png.format = PNG_FORMAT_RGBA;
    png.flags = PNG_IMAGE_FLAG_FAST;
    return png_image_write_to_file(&png, QFile::encodeName(path).constData(), 0, rgba.constBits(),
                                   png_int_32(rgba.bytesPerLine()), nullptr)
        != 0;
}

QSize SizeArg(const QStringList& a, int i)
{
    return QSize(a.value(i).toInt(), a.value(i + 1).toInt());
}

// The thumbnail sources: a face for the distortions, a scene for the rest, square.
QImage Face()
{
    return art::RenderSvgFile(g_assets + "/thumbs/face.svg", QSize(256, 256));
}

QImage Scene()
{
    return art::RenderSvgFile(g_assets + "/thumbs/scene.svg", QSize(340, 256)).copy(42, 0, 256, 256);
}

bool Run(const Job& job)
{
    const QStringList& a = job.args;
    const QString& kind = a[0];
    if (kind == "picture" && a.size() >= 5) {
        QImage img = art::RenderSvgFile(g_assets + "/" + a[2], SizeArg(a, 3));
        if (a.value(5) == "shadow")
            img = art::WithShadow(img, QPointF(0, img.height() / 60.0 + 2), img.height() / 40.0 + 2, 0.3);
        return Save(img, a[1]);
    }
    if (kind == "button" && a.size() >= 6) {
        bool ok = true;
        for (const QString& state : a[5].split(','))
            ok &= Save(art::RenderButton(g_assets, g_assets + "/" + a[2], a[3], art::Palette(a[4]), state),
                       a[1] + "_" + state + ".png");
        return ok;
    }
    if (kind == "shape" && a.size() >= 5)
        return Save(art::ShapeAlpha(art::RenderSvgFile(g_assets + "/" + a[2], SizeArg(a, 3))), a[1]);
    if (kind == "outline" && a.size() >= 6)
        return Save(art::OutlineOf(art::RenderSvgFile(g_assets + "/" + a[2], SizeArg(a, 3)), a[5].toInt()), a[1]);
    if (kind == "warp" && a.size() >= 3) {
        QDir().mkpath(g_data + "/filter");
        return art::WriteFilter(a[2], g_data + "/filter/" + a[1] + ".filter") &&
               Save(art::WarpThumbnail(a[2], Face()), "distortion/" + a[1] + ".png");
    }
    if (kind == "lens" && a.size() >= 3)
        return Save(art::LensThumbnail(a[2], Face()), "distortion/" + a[1] + ".png");
    if (kind == "anim" && a.size() >= 3)
        return Save(art::AnimationThumbnail(a[2], Scene()), a[1]);
    if (kind == "kaleido" && a.size() >= 4) {
        const QImage shape = art::RenderSvgFile(g_assets + "/" + a[2], QSize(256, 256));
        return Save(art::KaleidoThumbnail(a[3].toInt(), Scene(), shape, QSize(256, 256)), a[1]);
    }
    return false;
}

int Render(const QString& assets, const QString& data)
{
    g_assets = assets;
    g_data = data;
    QFile manifest(assets + "/manifest.txt");
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "zp_artgen: cannot read %s\n", qPrintable(manifest.fileName()));
        return 1;
    }
    QList<Job> jobs;
    QTextStream in(&manifest);
    for (int line = 1; !in.atEnd(); ++line) {
        const QString text = in.readLine().section('#', 0, 0).trimmed();
        if (!text.isEmpty())
            jobs.append({line, text.split(' ', Qt::SkipEmptyParts)});
    }
    QElapsedTimer timer;
    timer.start();
    std::atomic<int> failures = 0;
    QtConcurrent::blockingMap(jobs, [&](const Job& job) {
        if (!Run(job)) {
            std::fprintf(stderr, "zp_artgen: manifest line %d failed: %s\n", job.line, qPrintable(job.args.join(' ')));
            ++failures;
        }
    });
    std::printf("zp_artgen: %lld jobs in %lld ms\n", static_cast<long long>(jobs.size()),
                static_cast<long long>(timer.elapsed()));
    return failures == 0 ? 0 : 1;
}

// Texts are kept as UTF-8 "key<TAB>text" lines; the program reads UTF-16LE line pairs.
int Lang(const QString& tsv, const QString& out)
{
    QFile in(tsv);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "zp_artgen: cannot read %s\n", qPrintable(tsv));
        return 1;
    }
    QString zlang = QString(QChar(0xFEFF));
    const QStringList lines = QString::fromUtf8(in.readAll()).split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i];
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        const QString key = line.section('\t', 0, 0), text = line.section('\t', 1).trimmed();
        // An empty line would end the table early in the reader.
        if (key.isEmpty() || text.isEmpty() || !line.contains('\t')) {
            std::fprintf(stderr, "%s:%d: expected \"key<TAB>text\"\n", qPrintable(tsv), i + 1);
            return 1;
        }
        zlang += key + "\r\n" + text + "\r\n";
    }
    QDir().mkpath(QFileInfo(out).absolutePath());
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QByteArray bytes;
    for (const QChar c : zlang) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return file.write(bytes) == bytes.size() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString cmd = args.value(1);
    if (cmd == "render" && args.size() == 4)
        return Render(args[2], args[3]);
    if (cmd == "lang" && args.size() == 4)
        return Lang(args[2], args[3]);
    if (cmd == "sheet" && args.size() == 4) {
        const int n = art::WriteContactSheets(args[2], args[3]);
        std::printf("zp_artgen: %d contact sheets in %s\n", n, qPrintable(args[3]));
        return n > 0 ? 0 : 1;
    }
    if (cmd == "mockup" && args.size() == 5)
        return art::WriteMockup(args[2], args[3] == "-" ? QString() : args[3], args[4]) ? 0 : 1;
    std::fprintf(stderr, "usage: zp_artgen render <assets> <data> | lang <tsv> <zlang> | sheet <data> <out> | "
                         "mockup <app dir> <photo.svg|-> <out.png>\n");
    return 2;
}
