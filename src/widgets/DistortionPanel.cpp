/*
 * Sets up the thumbnail panel for distortion pictures with per-item strengths and maps each item
 * to a distortion kind. kNamedItems is the single table: it supplies the names listed first and,
 * matched by file name ignoring case, each item's kind. Any unmatched item is a mesh. Filter and
 * mask paths come from ItemDataPath.
 */
#include "widgets/DistortionPanel.h"

#include "widgets/PhotoView.h"

#include <QFileInfo>
#include <iterator>

namespace {

// The pictures listed first, each with what it does.
struct NamedItem {
    const char* picture;
    DistortionKind kind;
};

// Order matters: KindInFullFolder reads this table by position.
constexpr NamedItem kNamedItems[] = {
    {"F1.png", DistortionKind::Mesh},          {"F2.png", DistortionKind::Mesh},
    {"F3.png", DistortionKind::Mesh},          {"F4.png", DistortionKind::Mesh},
    {"F5.png", DistortionKind::Mesh},          {"F6.png", DistortionKind::Mesh},
    {"F7.png", DistortionKind::Mesh},          {"effect_01.png", DistortionKind::Pinch},
    {"effect_02.png", DistortionKind::Magnify}, {"effect_03.png", DistortionKind::Bulge},
    {"effect_04.png", DistortionKind::Twirl},
};

QStringList NamedPictures()
{
    QStringList names;
    for (const NamedItem& item : kNamedItems)
        names << QString::fromLatin1(item.picture);
    return names;
}

} // namespace

DistortionPanel::DistortionPanel(QWidget* parent)
    : ThumbPanel({.pattern = QStringLiteral("data/distortion/*.png"), .firstNames = NamedPictures(), .strengths = true},
                 parent)
{
}

DistortionKind DistortionPanel::ItemKind(int i) const
{
    // An out-of-range index falls back to a mesh and never touches the folder.
    if (i < 0 || i >= GetItemCount())
        return DistortionKind::Mesh;
    const QString name = QFileInfo(Files().GetPath(i)).fileName();
    for (const NamedItem& item : kNamedItems) {
        if (name.compare(QLatin1String(item.picture), Qt::CaseInsensitive) == 0)
            return item.kind;
    }
    return DistortionKind::Mesh;
}

DistortionKind DistortionPanel::KindInFullFolder(int i)
{
    return i >= 0 && i < static_cast<int>(std::size(kNamedItems)) ? kNamedItems[i].kind : DistortionKind::Mesh;
}

QString DistortionPanel::ItemFilterPath(int i) const
{
    // With no message given, an item outside the list yields an empty path silently, unlike the
    // mask lookup.
    return ItemDataPath(i, QStringLiteral("data/filter/"), QStringLiteral(".filter"), QString());
}

QString DistortionPanel::ItemMaskPath(int i) const
{
    return ItemDataPath(i, QStringLiteral("data/mask/distortionmask/"), QStringLiteral(".png"),
                        QStringLiteral("GetMask error"));
}

