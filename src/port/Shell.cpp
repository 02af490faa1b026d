/*
 * Checks that a path names a readable file before handing it to a replaceable opener, which
 * defaults to asking the desktop through QDesktopServices.
 */
#include "port/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

int DesktopOpen(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? kShellOpened : kShellNoAssociation;
}

ShellOpener& Opener()
{
    static ShellOpener opener = DesktopOpen;
    return opener;
}

} // namespace

int ShellOpenFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return kShellFileNotFound;
    if (!info.isReadable())
        return kShellAccessDenied;
    return Opener()(path);
}

void SetShellOpener(ShellOpener opener)
{
    // An empty function restores the desktop opener, so Opener() is never left empty.
    Opener() = opener ? std::move(opener) : ShellOpener(DesktopOpen);
}
