#include "image/ImageFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Appends the files of `folder` whose names match `pattern`, in name order, and
// those of its sub-folders whose names match it too. Linked folders are not
// entered, so a link back to a parent cannot make the search endless.
void CollectFiles(QString folder, const QString& pattern, QStringList& out)
{
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QFileInfoList entries = dir.entryInfoList({pattern}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                              QDir::Unsorted);
    std::sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const int byName = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.fileName() < b.fileName();
    });
    for (const QFileInfo& entry : entries) {
        const QString path = JoinPath(folder, entry.fileName());
        if (!entry.isDir())
            out.append(path);
        else if (!entry.isSymLink())
            CollectFiles(path, pattern, out);
    }
}

// A pattern path is a folder, "/" and a pattern; without "/" it is a folder whose
// every file is wanted, as is one that ends with "/".
void CollectPattern(const QString& patternPath, QStringList& out)
{
    const qsizetype slash = patternPath.lastIndexOf(u'/');
    QString folder = patternPath;
    QString pattern;
    if (slash >= 0) {
        folder = slash == 0 ? QStringLiteral("/") : patternPath.left(slash);
        pattern = patternPath.mid(slash + 1);
    }
    if (pattern.isEmpty() || pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    CollectFiles(folder, pattern, out);
}

} // namespace

bool PictureFolder::LoadFolder(const QString& patternPath)
{
    CollectPattern(patternPath, m_paths);
    m_count = int(m_paths.size());
    return m_count != 0;
}

bool PictureFolder::LoadFolderOrdered(const QString& patternPath, const QStringList& names)
{
    QStringList found;
    CollectPattern(patternPath, found);
    m_count = int(found.size());

    QStringList fileNames;
    fileNames.reserve(found.size());
    for (const QString& path : found)
        fileNames.append(QFileInfo(path).fileName());
    std::vector<bool> taken(found.size(), false);
    for (const QString& name : names) {
        for (qsizetype i = 0; i < found.size(); ++i) {
            if (fileNames[i].compare(name, Qt::CaseInsensitive) == 0) {
                taken[i] = true;
                m_paths.append(found[i]);
            }
        }
    }
    for (qsizetype i = 0; i < found.size(); ++i) {
        if (!taken[i])
            m_paths.append(found[i]);
    }
    return m_count != 0;
}

QString PictureFolder::GetPath(int i) const
{
    Q_ASSERT(i >= 0 && i < m_paths.size());
    return m_paths.value(i);
}

std::unique_ptr<NamedPicture> PictureFolder::GetImage(int i) const
{
    if (i < 0 || i >= m_count || i >= m_paths.size())
        return nullptr;
    return std::make_unique<NamedPicture>(LoadImageFile(m_paths[i]), m_paths[i]);
}

int PictureFolder::FindPath(const QString& path) const
{
    return int(m_paths.indexOf(path));
}
