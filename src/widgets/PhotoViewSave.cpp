// Saving the edited photo as a JPEG, with the one-time size warning.
#include "widgets/PhotoView.h"

#include "widgets/WarnDialog.h"
#include "lang/LanguageSupport.h"
#include "port/UserFiles.h"

#include <QFile>
#include <QPainter>

namespace {

const QString kMarkerName = QStringLiteral("disableResizeWarning");

// The marker file silences the warning when its first byte is "D".
bool ResizeWarningEnabled()
{
    QFile marker(UserFileToRead(kMarkerName));
    if (!marker.open(QIODevice::ReadOnly))
        return true;
    const QByteArray head = marker.read(10);
    return head.isEmpty() || head.at(0) != 'D';
}

void DisableResizeWarning()
{
    const QString path = UserFileToWrite(kMarkerName);
    if (path.isEmpty())
        return;  // UserFileToWrite said why
    QFile marker(path);
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate) || marker.write("D", 1) != 1 || !marker.flush())
        qWarning("Cannot write %s: %s", qPrintable(path), qPrintable(marker.errorString()));
}

} // namespace

bool PhotoView::Save(const QString& path, SaveError* error)
{
    QImage composed = ComposeView();
    if (composed.isNull()) {
        if (error)
            *error = SaveError::Other;
        return false;
    }
    RefreshKaleidoscope();
    if (!m_kaleidoscopeImage.isNull()) {
        QPainter painter(&composed);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), composed.size()), m_kaleidoscopeImage);
    }

    if ((composed.width() != m_origWidth || composed.height() != m_origHeight) && ResizeWarningEnabled()) {
        WarnDialog dialog;
        dialog.SetMessage(QStringLiteral("%1 (%2x%3)")
                              .arg(GetLangText(QStringLiteral("This will save the photo in a new size.")))
                              .arg(composed.width())
                              .arg(composed.height()));
        dialog.DoModal();
        if (dialog.IsDontShowChecked())
            DisableResizeWarning();
    }

    if (m_makeTag && m_modelTag) {
        SetPropertyItem(composed, *m_makeTag);
        SetPropertyItem(composed, *m_modelTag);
    }
    const bool saved = SaveJpeg(composed, path, error) != 0;
    if (saved)
        m_modified = false;
    m_origWidth = composed.width();
    m_origHeight = composed.height();
    return saved;
}
