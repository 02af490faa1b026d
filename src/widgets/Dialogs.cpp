/*
 * Supplies the real dialog host and the process-wide slot that holds the current one.
 * RealDialogHost maps the platform's message box flags onto QMessageBox and runs the file and
 * print dialogs. After each one it hands focus back to the owning window through ReturnFocus.
 * Host() owns the installed host, Dialogs() hands it out and SetDialogHost swaps it, and
 * AfxMessageBox goes through whichever host is current.
 */
#include "widgets/Dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QRegularExpression>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>

namespace {

// Gives the keyboard back to the window under a modal dialog once it closes:
// without a window manager nobody else would, and the window's keys would stop.
class ReturnFocus {
public:
    // Keeps the top-level window rather than the widget, and through QPointer, so a window
    // destroyed while the dialog ran is skipped.
    explicit ReturnFocus(QWidget* parent) : m_window(parent ? parent->window() : nullptr) {}
    ~ReturnFocus()
    {
        if (m_window && m_window->isVisible())
            m_window->activateWindow();
    }
    ReturnFocus(const ReturnFocus&) = delete;
    ReturnFocus& operator=(const ReturnFocus&) = delete;

private:
    QPointer<QWidget> m_window;
};

class RealDialogHost final : public IDialogHost {
public:
    int MessageBox(QWidget* parent, const QString& text, const QString& caption, UINT type) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(caption);
        box.setText(text);
        // The high nibble picks the icon; 0 or any other value leaves the box without one.
        switch (type & 0xF0) {
        case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        // The low nibble picks the buttons; MB_OK and any unlisted value give a single OK.
        switch (type & 0x0F) {
        case MB_YESNOCANCEL:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MB_OKCANCEL:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        }
        // Declared after box, so it is destroyed first and reactivates the window as soon as the
        // box returns.
        const ReturnFocus returnFocus(parent);
        switch (box.exec()) {
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        case QMessageBox::Ok: return IDOK;
        // Cancel and any other answer map to IDCANCEL.
        default: return IDCANCEL;
        }
    }

    QString GetOpenFileName(QWidget* parent, const QString& filter, const QString& folder) override
    {
        QFileDialog dialog(parent, QString(), folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return Run(dialog);
    }

    QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& proposedPath) override
    {
        QFileDialog dialog(parent, QString(), proposedPath, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // A name typed without an extension takes the kind of file chosen below it.
        const auto takeSuffix = [&dialog](const QString& nameFilter) {
            // Takes the first extension of a filter: "Images (*.PNG *.jpg)" gives "png". A filter
            // with no such pattern sets an empty suffix.
            static const QRegularExpression firstPattern(QStringLiteral("\\*\\.(\\w+)"));
            dialog.setDefaultSuffix(firstPattern.match(nameFilter).captured(1).toLower());
        };
        takeSuffix(dialog.selectedNameFilter());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, takeSuffix);
        if (!proposedPath.isEmpty())
            dialog.selectFile(proposedPath);
        return Run(dialog);
    }

    int DoModal(QDialog& dialog) override
    {
        const ReturnFocus returnFocus(dialog.parentWidget());
        return dialog.exec();
    }

    bool Print(QWidget* parent, QPrinter& printer) override
    {
        QPrintDialog dialog(&printer, parent);
        // One picture on one page: there is no range or selection to choose.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
        const ReturnFocus returnFocus(parent);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    static QString Run(QFileDialog& dialog)
    {
        // The label already names the extensions; the patterns behind it stay hidden.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        const ReturnFocus returnFocus(dialog.parentWidget());
        // A cancel, or an accept with no file, returns an empty string, which is the seam's signal
        // for cancelled.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    }
};

std::unique_ptr<IDialogHost>& Host()
{
    // Created on first use, so Dialogs() works no matter when it is first called.
    static std::unique_ptr<IDialogHost> host = std::make_unique<RealDialogHost>();
    return host;
}

} // namespace

IDialogHost& Dialogs()
{
    return *Host();
}

std::unique_ptr<IDialogHost> SetDialogHost(std::unique_ptr<IDialogHost> host)
{
    // The current host is moved out first, so the caller receives ownership of it.
    std::unique_ptr<IDialogHost> previous = std::move(Host());
    // A null argument installs a fresh real host instead of leaving the slot empty, so Dialogs()
    // can always dereference it.
    Host() = host ? std::move(host) : std::make_unique<RealDialogHost>();
    return previous;
}

QString AppName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

int AfxMessageBox(const QString& text, UINT type)
{
    // No parent is passed, so the box belongs to no window.
    return Dialogs().MessageBox(nullptr, text, AppName(), type);
}
