// The main window's file commands: open, save as, close, help.
#include "app/PictavoDlg.h"

#include "lang/LanguageSupport.h"
#include "port/AppGlobals.h"
#include "port/Dialogs.h"
#include "port/Shell.h"
#include "port/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString Caption()
{
    return GetLangText(QStringLiteral("Zelkor Pictavo"));
}

// Reads a decimal number as the C library does: leading white space, an
// optional sign, then digits up to the first other character; no digits give 0.
long ParseLeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 100000000; ++i)
        value = value * 10 + (text[i].unicode() - u'0');
    return negative ? -value : value;
}

// File filters in the dialogs' form; both letter cases of each extension match.
QString OpenFilter()
{
    return GetLangText(QStringLiteral("image file (*.bmp, *.jpg)")) + QStringLiteral(" (*.[bB][mM][pP] *.[jJ][pP][gG])");
}

QString SaveFilter()
{
    // The save dialog takes its first pattern's extension for the name it proposes.
    return GetLangText(QStringLiteral("image file(*.jpg)")) + QStringLiteral(" (*.jpg *.JPG)");
}

// Whether the path names an existing file; a path with wildcards is a pattern.
bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (path.contains(u'*') || path.contains(u'?'))
        return !QDir(info.path()).entryList({info.fileName()}, QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
    return info.exists();
}

} // namespace

QString CPictavoDlg::StartFolder() const
{
    // Where the last photo came from, else the user's pictures.
    if (!m_strFilePath.isEmpty() && QFileInfo(m_strFilePath).isAbsolute())
        return QFileInfo(m_strFilePath).path();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QDir(pictures).exists() ? pictures : QDir::homePath();
}

QString CPictavoDlg::ProposeSaveName(const QString& currentPath)
{
    QString c = currentPath;
    QString n;
    while (FileExists(c)) {
        // Only the file name is numbered: a dot or underscore in a folder name does not count.
        const qsizetype nameStart = FolderOfPath(c).size();
        qsizetype d = c.lastIndexOf(u'.');
        if (d < nameStart)
            d = c.size();
        qsizetype u = d > 0 ? c.lastIndexOf(u'_', d - 1) : -1;
        if (u < nameStart)
            u = -1;
        if (u == -1) {
            n = c.left(d) + QStringLiteral("_01.jpg");
        } else {
            long number = ParseLeadingNumber(c.mid(u + 1, d - u - 1));
            if (number != 0) {
                ++number;
                const QString ending = number > 9 ? QStringLiteral("%1.jpg").arg(number)
                                                  : QStringLiteral("0%1.jpg").arg(number);
                n = c.left(u + 1) + ending;
            } else {
                n = c.left(d) + QStringLiteral("_01.jpg");
            }
        }
        c = n;
    }
    return n;
}

bool CPictavoDlg::AskSaveEdits()
{
    // Unsaved changes are asked about even when the undo stack no longer holds them.
    if (!m_photo.IsModified())
        return true;
    switch (Dialogs().MessageBox(nullptr, GetLangText(QStringLiteral("Save editing on this photo?")), Caption(),
                                 MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
        return false;
    case IDYES:
        return SavePhotoAs();
    default:
        return true;
    }
}

void CPictavoDlg::OnOpen()
{
    // The animation rests while the dialogs are up.
    const bool animating = m_nMode == MODE_ANIMATION;
    if (animating)
        m_photo.StopAnimation();
    if (!AskSaveEdits()) {
        if (animating)
            m_photo.ResumeAnimationTimer();
        return;
    }
    const QString filter = OpenFilter();
    QString chosen;
    for (;;) {
        chosen = Dialogs().GetOpenFileName(this, filter, StartFolder());
        if (chosen.isEmpty()) {
            if (animating)
                m_photo.ResumeAnimationTimer();
            return;
        }
        QFile file(chosen);
        if (file.open(QIODevice::ReadOnly))
            break;
        Dialogs().MessageBox(nullptr, GetLangText(QStringLiteral("File not found.")), Caption(), MB_OK);
    }

    setUpdatesEnabled(false);
    if (OpenChosenPhoto(chosen)) {
        SelectTool(MODE_FRAME);
        m_photo.ResetEdits();
        m_btnUndo.EnableWindow(false);
        m_btnErase.EnableWindow(false);
        m_btnReset.EnableWindow(false);
        m_photo.SetKaleidoRendered(false);
        m_photo.ShowWindow(true);
        m_bNoPhoto = false;
        m_photo.ClearToolChoices();
        m_animtList.ClearPick();
        m_disttList.ClearPick();
        m_kaleidoList.ClearPick();
    }
    setUpdatesEnabled(true);
    Invalidate();
}

bool CPictavoDlg::OpenChosenPhoto(const QString& path)
{
    if (!m_photo.OpenPhoto(path)) {
        m_strFilePath.clear();
        Dialogs().MessageBox(this, GetLangText(QStringLiteral("Not supported files")), Caption(),
                             MB_OK | MB_ICONERROR);
        return false;
    }
    m_frameList.SelectIndex(-1);
    m_strFilePath = path;
    m_strSavedPath.clear();
    for (CQuibButton* b : {&m_btnFrame, &m_btnStamp, &m_btnDistortion, &m_btnAnimation, &m_btnSave})
        b->EnableWindow(true);
    m_btnReset.EnableWindow(false);
    m_btnKaleido.EnableWindow(true);
    ShowZoomGroup(false);
    ShowRotateGroup(false);
    SetTitle();
    return true;
}

bool CPictavoDlg::SavePhotoAs()
{
    const QString proposal = ProposeSaveName(m_strSavedPath.isEmpty() ? m_strFilePath : m_strSavedPath);
    QString chosen = Dialogs().GetSaveFileName(this, SaveFilter(), proposal);
    if (chosen.isEmpty())
        return false;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".jpg");
    if (!m_photo.Save(chosen))
        return false;
    m_strSavedPath = chosen;
    m_strFilePath = QFileInfo(chosen).fileName();
    SetTitle();
    return true;
}

void CPictavoDlg::OnSaveCommand()
{
    const bool animating = m_nMode == MODE_ANIMATION;
    if (animating)
        m_photo.StopAnimation();
    SavePhotoAs();
    if (animating)
        m_photo.ResumeAnimationTimer();
}

void CPictavoDlg::OnCloseCommand()
{
    const bool animating = m_nMode == MODE_ANIMATION;
    if (animating)
        m_photo.StopAnimation();
    if (!AskSaveEdits()) {
        // The program keeps running; the animation starts afresh.
        if (animating)
            m_photo.StartAnimation();
        return;
    }
    // The paging thread writes into the temporary folder: it stops before the folder goes.
    m_photo.StopAnimation();
    m_photo.EndDistortionPreview();
    m_photo.StopToolTimer();
    m_photo.StopWorker();
    RemoveTempFolder();
    EndDialog(IDCANCEL);
}

void CPictavoDlg::OnHelpCommand()
{
    // The language file may name another help file, but only one inside the program's folder.
    const QString name = GetLangText(QStringLiteral("help.chm"));
    const QString path = QDir::cleanPath(g_appFolder + name);
    const bool inside = !name.isEmpty() && !QDir::isAbsolutePath(name)
                        && path.startsWith(QDir::cleanPath(g_appFolder) + u'/');
    const int result = inside ? ShellOpenFile(path) : kShellFileNotFound;
    if (result > 32)
        return;
    if (result == kShellFileNotFound)
        Dialogs().MessageBox(nullptr, GetLangText(QStringLiteral("Zelkor Pictavo is missing.")), Caption(), MB_OK);
    else if (result == kShellNoAssociation)
        AfxMessageBox(GetLangText(QStringLiteral("No program to open the file!")), MB_OK);
    else
        AfxMessageBox(GetLangText(QStringLiteral("Open file error!")), MB_OK);
}
