// The main window's file commands: open, save as, close, help.
#include "app/MainWindow.h"

#include "lang/LanguageSupport.h"
#include "port/AppGlobals.h"
#include "widgets/Dialogs.h"
#include "widgets/PhotoPrint.h"
#include "port/Shell.h"
#include "port/TempFolder.h"
#include "tools/AnimationPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QPrinter>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <optional>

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
// The loader goes by content; the filter only lists the names photos usually carry.
QString OpenFilter()
{
    return GetLangText(QStringLiteral("image file (*.bmp, *.jpg)"))
           + QStringLiteral(" (*.[bB][mM][pP] *.[jJ][pP][gG] *.[jJ][pP][eE][gG] *.[pP][nN][gG])");
}

QString SaveFilter(bool withAnimation)
{
    // The save dialog takes its first pattern's extension for the name it proposes.
    QString filter = GetLangText(QStringLiteral("image file(*.jpg)")) + QStringLiteral(" (*.jpg *.JPG)");
    if (withAnimation)
        filter += QStringLiteral(";;") + GetLangText(QStringLiteral("Animated picture (*.gif)"))
                  + QStringLiteral(" (*.gif *.GIF)");
    return filter;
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

// The name after `path` in the numbering: "_01" for a name without a number,
// else the number plus one, at least two digits wide; always a ".jpg".
QString NextNumberedName(const QString& path)
{
    // Only the file name is numbered: a dot or underscore in a folder name does not count.
    const qsizetype nameStart = FolderOfPath(path).size();
    qsizetype d = path.lastIndexOf(u'.');
    if (d < nameStart)
        d = path.size();
    qsizetype u = d > 0 ? path.lastIndexOf(u'_', d - 1) : -1;
    if (u < nameStart)
        u = -1;
    const long number = u == -1 ? 0 : ParseLeadingNumber(path.mid(u + 1, d - u - 1));
    if (number == 0)
        return path.left(d) + QStringLiteral("_01.jpg");
    const long next = number + 1;
    const QString ending = next > 9 ? QStringLiteral("%1.jpg") : QStringLiteral("0%1.jpg");
    return path.left(u + 1) + ending.arg(next);
}

// A file name ending in "_" and digits before its extension, split there.
struct NumberedName {
    QString stem;
    long number = 0;
};

std::optional<NumberedName> SplitNumberedName(const QString& name)
{
    qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        dot = name.size();
    const qsizetype underscore = dot > 0 ? name.lastIndexOf(u'_', dot - 1) : -1;
    if (underscore < 0)
        return std::nullopt;
    const QStringView digits = QStringView(name).mid(underscore + 1, dot - underscore - 1);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const long number = digits.toLong(&ok);
    if (!ok)
        return std::nullopt;
    return NumberedName{name.left(underscore), number};
}

// Whether an entry of the folder carries the stem and number of the path's name,
// whatever its zero padding, letter case or extension: the camera's IMG_0641.JPG
// holds number 641 as much as IMG_641.jpg would.
bool NumberTaken(const QString& path, const QStringList& entries)
{
    const std::optional<NumberedName> wanted = SplitNumberedName(FileNameOf(path));
    if (!wanted)
        return false;
    return std::any_of(entries.cbegin(), entries.cend(), [&](const QString& entry) {
        const std::optional<NumberedName> other = SplitNumberedName(entry);
        return other && other->number == wanted->number
               && other->stem.compare(wanted->stem, Qt::CaseInsensitive) == 0;
    });
}

QString SaveErrorText(SaveError error)
{
    switch (error) {
    case SaveError::NoPermission:
        return GetLangText(QStringLiteral("The picture could not be saved: no permission."));
    case SaveError::DiskFull:
        return GetLangText(QStringLiteral("The picture could not be saved: the disk is full."));
    case SaveError::FolderMissing:
        return GetLangText(QStringLiteral("The picture could not be saved: the folder is gone."));
    case SaveError::NameIsFolder:
        return GetLangText(QStringLiteral("The picture could not be saved: a folder has this name."));
    default:
        return GetLangText(QStringLiteral("The picture could not be saved."));
    }
}

// Shows the wait cursor while it lives.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY_MOVE(WaitCursor)
};

// Loading a big photo holds up the event loop for seconds: the window first
// paints what the file dialog covered, and the wait cursor shows meanwhile.
bool OpenPhotoBusy(QWidget& window, PhotoView& photo, const QString& path)
{
    const WaitCursor busy;
    window.repaint();
    return photo.OpenPhoto(path);
}

} // namespace

QString MainWindow::StartFolder() const
{
    // Where the last photo came from, else the user's pictures.
    if (!m_filePath.isEmpty() && QFileInfo(m_filePath).isAbsolute())
        return QFileInfo(m_filePath).path();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QDir(pictures).exists() ? pictures : QDir::homePath();
}

QString MainWindow::ProposeSaveName(const QString& currentPath)
{
    if (!FileExists(currentPath))
        return QString();
    // In a camera's folder the next number is usually the next photo: numbers
    // that a file of the folder carries are passed over.
    const QStringList entries = QDir(FolderOfPath(currentPath))
                                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    QString proposal = currentPath;
    do
        proposal = NextNumberedName(proposal);
    while (FileExists(proposal) || NumberTaken(proposal, entries));
    return proposal;
}

bool MainWindow::AskSaveEdits()
{
    // Unsaved changes are asked about even when the undo stack no longer holds them.
    if (!m_photo.IsModified())
        return true;
    // A failed save has told why; the question comes again, so that another
    // place, No or Cancel can be chosen.
    for (;;) {
        const int answer = Dialogs().MessageBox(nullptr, GetLangText(QStringLiteral("Save editing on this photo?")),
                                                Caption(), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return false;
        if (answer != IDYES)
            return true;
        const SaveOutcome outcome = SavePhotoAs();
        if (outcome != SaveOutcome::Failed)
            return outcome == SaveOutcome::Saved;
    }
}

void MainWindow::OnOpen()
{
    OpenPhoto(std::nullopt);
}

void MainWindow::OpenNamedPhoto(const QString& path)
{
    OpenPhoto(path);
}

void MainWindow::OpenPhoto(const std::optional<QString>& named)
{
    // The animation rests while the questions and dialogs are up.
    const bool animating = m_toolMode == ToolKind::Animation;
    if (animating)
        m_photo.StopAnimation();
    QString chosen;
    if (AskSaveEdits())
        chosen = named ? ReadableOrTold(*named) : ChooseReadableFile();
    if (chosen.isEmpty()) {
        if (animating)
            m_photo.ResumeAnimationTimer();
        return;
    }

    if (OpenChosenPhoto(chosen)) {
        // The new photo shows once everything is reset for it.
        setUpdatesEnabled(false);
        SelectTool(ToolKind::Frame);
        m_btnUndo.EnableWindow(false);
        m_btnErase.EnableWindow(false);
        m_btnReset.EnableWindow(false);
        m_photo.ShowWindow(true);
        m_noPhoto = false;
        m_photo.ClearToolChoices();
        m_animtList.ClearPick();
        m_distortionList.ClearPick();
        m_kaleidoscopeList.ClearPick();
        setUpdatesEnabled(true);
    }
    Invalidate();
}

QString MainWindow::ChooseReadableFile()
{
    const QString filter = OpenFilter();
    for (;;) {
        const QString chosen = Dialogs().GetOpenFileName(this, filter, StartFolder());
        if (chosen.isEmpty() || !ReadableOrTold(chosen).isEmpty())
            return chosen;
    }
}

QString MainWindow::ReadableOrTold(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return path;
    Dialogs().MessageBox(nullptr, GetLangText(QStringLiteral("File not found.")), Caption(), MB_OK);
    return QString();
}

bool MainWindow::OpenChosenPhoto(const QString& path)
{
    if (!OpenPhotoBusy(*this, m_photo, path)) {
        m_filePath.clear();
        Dialogs().MessageBox(this, GetLangText(QStringLiteral("Not supported files")), Caption(),
                             MB_OK | MB_ICONERROR);
        return false;
    }
    m_frameList.SelectIndex(-1);
    m_filePath = path;
    m_savedPath.clear();
    for (SkinButton* b : {&m_btnFrame, &m_btnStamp, &m_btnDistortion, &m_btnAnimation, &m_btnSave, &m_btnPrint})
        b->EnableWindow(true);
    m_btnReset.EnableWindow(false);
    m_btnKaleidoscope.EnableWindow(true);
    ShowZoomGroup(false);
    ShowRotateGroup(false);
    SetTitle();
    return true;
}

MainWindow::SaveOutcome MainWindow::SavePhotoAs(bool offerAnimation)
{
    const QString proposal = ProposeSaveName(m_savedPath.isEmpty() ? m_filePath : m_savedPath);
    QString chosen = Dialogs().GetSaveFileName(this, SaveFilter(offerAnimation), proposal);
    if (chosen.isEmpty())
        return SaveOutcome::Cancelled;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".jpg");
    // The photo itself is not saved: its name and modified state stay.
    if (offerAnimation && QFileInfo(chosen).suffix().compare(QStringLiteral("gif"), Qt::CaseInsensitive) == 0)
        return ExportAnimation(chosen);
    SaveError error = SaveError::None;
    if (!m_photo.Save(chosen, &error)) {
        // Nothing is lost: the photo stays unsaved and the title keeps its name.
        Dialogs().MessageBox(this, SaveErrorText(error), Caption(), MB_OK | MB_ICONWARNING);
        return SaveOutcome::Failed;
    }
    m_savedPath = chosen;
    m_filePath = QFileInfo(chosen).fileName();
    SetTitle();
    return SaveOutcome::Saved;
}

MainWindow::SaveOutcome MainWindow::ExportAnimation(const QString& path)
{
    // The loop has a player of its own, over the decorated photo as it is now.
    AnimationLoop loop(m_photo.Document().Compose(), m_photo.PickedAnimation(),
                       AnimationLoop::SizeFor(m_photo.size()));
    std::atomic<bool> cancel{false};
    QProgressDialog progress(this);
    progress.setWindowTitle(Caption());
    progress.setLabelText(GetLangText(QStringLiteral("Making the animated picture...")));
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    QFutureWatcher<GifResult> watcher;
    connect(&watcher, &QFutureWatcherBase::progressRangeChanged, &progress, &QProgressDialog::setRange);
    connect(&watcher, &QFutureWatcherBase::progressValueChanged, &progress, &QProgressDialog::setValue);
    connect(&watcher, &QFutureWatcherBase::finished, &progress, &QDialog::accept);
    connect(&progress, &QProgressDialog::canceled, this, [&cancel] { cancel = true; });
    watcher.setFuture(QtConcurrent::run([&](QPromise<GifResult>& promise) {
        const auto report = [&promise](int done, int total) {
            promise.setProgressRange(0, total);
            promise.setProgressValue(done);
        };
        promise.addResult(WriteAnimatedGif(path, loop, AnimationLoop::kFileSettings, report, cancel));
    }));
    Dialogs().DoModal(progress);
    // Closed before the export finished, however it was closed: it stops.
    if (!watcher.isFinished())
        cancel = true;
    watcher.waitForFinished();
    const GifResult result = watcher.result();
    if (result.outcome == GifOutcome::Written)
        return SaveOutcome::Exported;
    if (result.outcome == GifOutcome::Cancelled)
        return SaveOutcome::Cancelled;
    Dialogs().MessageBox(this, SaveErrorText(result.error), Caption(), MB_OK | MB_ICONWARNING);
    return SaveOutcome::Failed;
}

void MainWindow::OnSaveCommand()
{
    const bool animating = m_toolMode == ToolKind::Animation;
    if (animating)
        m_photo.StopAnimation();
    SavePhotoAs(animating && m_photo.PickedAnimation() != -1);
    if (animating)
        m_photo.ResumeAnimationTimer();
}

void MainWindow::OnPrintCommand()
{
    const QImage picture = m_photo.Document().ComposeForSave();
    if (picture.isNull())
        return;
    const bool animating = m_toolMode == ToolKind::Animation;
    if (animating)
        m_photo.StopAnimation();
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The print job, and a file printed to, take the photo's name.
    m_printer->setDocName(FileNameOf(m_filePath));
    if (PrintPicture(this, *m_printer, picture) == PrintOutcome::Failed)
        Dialogs().MessageBox(this, GetLangText(QStringLiteral("The picture could not be printed.")), Caption(),
                             MB_OK | MB_ICONWARNING);
    if (animating)
        m_photo.ResumeAnimationTimer();
}

void MainWindow::OnCloseCommand()
{
    const bool animating = m_toolMode == ToolKind::Animation;
    if (animating)
        m_photo.StopAnimation();
    if (!AskSaveEdits()) {
        // The program keeps running; the animation starts afresh.
        if (animating)
            m_photo.StartAnimation();
        return;
    }
    // The paging thread writes into the temporary folder: it stops before the folder goes.
    m_photo.StopTools();
    m_photo.StopWorker();
    RemoveTempFolder();
    EndDialog(IDCANCEL);
}

void MainWindow::OnHelpCommand()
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
