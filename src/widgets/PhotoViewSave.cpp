// Saving the edited photo as a JPEG, with the one-time size warning.
#include "widgets/PhotoView.h"

#include "widgets/WarnDialog.h"
#include "lang/LanguageSupport.h"
#include "port/UserFiles.h"

#include <QFile>

namespace {

// The reader and the writer below both resolve this same name, so the file one writes is the file
// the other checks.
const QString kMarkerName = QStringLiteral("disableResizeWarning");

// The marker file silences the warning when its first byte is "D".
bool ResizeWarningEnabled()
{
    QFile marker(UserFileToRead(kMarkerName));
    // If the marker cannot be opened, for example because it was never written, the warning stays
    // on.
    if (!marker.open(QIODevice::ReadOnly))
        return true;
    const QByteArray head = marker.read(10);
    // Only the first byte counts: an empty file, or one starting with any other byte such as "X",
    // keeps the warning on.
    return head.isEmpty() || head.at(0) != 'D';
}

void DisableResizeWarning()
{
    const QString path = UserFileToWrite(kMarkerName);
    if (path.isEmpty())
        return;  // UserFileToWrite said why
    QFile marker(path);
    // Truncating leaves the file holding only the single byte the reader checks.
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate) || marker.write("D", 1) != 1 || !marker.flush())
        qWarning("Cannot write %s: %s", qPrintable(path), qPrintable(marker.errorString()));
}

} // namespace

bool PhotoView::Save(const QString& path, SaveError* error)
{
    QImage composed = m_document.ComposeForSave();
    // A null composition fails the save before any dialog or write, and leaves the modified flag
    // and the saved size unchanged.
    if (composed.isNull()) {
        if (error)
            *error = SaveError::Other;
        return false;
    }

    // The dialog appears only when the size differs from the last saved one, for example 1600x1200
    // against 1200x900; its answer never stops the save.
    if (composed.size() != m_document.SavedSize() && ResizeWarningEnabled()) {
        WarnDialog dialog;
        dialog.SetMessage(QStringLiteral("%1 (%2x%3)")
                              .arg(GetLangText(QStringLiteral("This will save the photo in a new size.")))
                              .arg(composed.width())
                              .arg(composed.height()));
        dialog.DoModal();
        if (dialog.IsDontShowChecked())
            DisableResizeWarning();
    }

    // The tags are set only as a pair; if either is missing, neither is written.
    if (m_document.MakeTag() && m_document.ModelTag()) {
        SetPropertyItem(composed, *m_document.MakeTag());
        SetPropertyItem(composed, *m_document.ModelTag());
    }
    const bool saved = SaveJpeg(composed, path, error) != 0;
    if (saved)
        m_document.SetModified(false);
    // The size is recorded even after a failed write, so a retry does not warn about the same size
    // again.
    m_document.SetSavedSize(composed.size());
    return saved;
}
