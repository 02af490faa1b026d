#pragma once
// The one seam for every modal dialog and message box. The program asks the
// current host; the default host shows real dialogs, tests install a host that
// answers from a script and records every text and caption shown.
#include "port/Ids.h"

#include <QString>
#include <memory>

class QDialog;
class QPrinter;
class QWidget;

// Message box types and results, with the platform's values.
enum : UINT {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class IDialogHost {
public:
    virtual ~IDialogHost() = default;
    // Returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int MessageBox(QWidget* parent, const QString& text, const QString& caption, UINT type) = 0;
    // `filter` uses Qt's form ("label (*.a *.b)"); an empty result means cancelled.
    virtual QString GetOpenFileName(QWidget* parent, const QString& filter, const QString& folder) = 0;
    virtual QString GetSaveFileName(QWidget* parent, const QString& filter, const QString& proposedPath) = 0;
    // Runs a dialog of the program's own modally; returns the dialog's result code.
    virtual int DoModal(QDialog& dialog) = 0;
    // The print dialog for `printer`, which it sets up; false when cancelled.
    virtual bool Print(QWidget* parent, QPrinter& printer) = 0;
};

// The current host (the real dialogs unless one was installed).
IDialogHost& Dialogs();
// Installs a host and returns the previous one; a null host restores the real dialogs.
std::unique_ptr<IDialogHost> SetDialogHost(std::unique_ptr<IDialogHost> host);

// A box with the application name as caption (the framework's own boxes).
int AfxMessageBox(const QString& text, UINT type = MB_OK);
// The application name: the executable's file name without folder and extension.
QString AppName();
