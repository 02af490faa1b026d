/*
 * Runs a dialog modally in a local event loop that EndDialog leaves, returning the result it
 * stored.
 */
#include "port/DialogWnd.h"

#include "port/Dialogs.h"

CDialogWnd::CDialogWnd(QWidget* parent) : CWnd(parent)
{
}

int CDialogWnd::DoModal()
{
    OnInitDialog();
    show();
    m_loop.exec();
    hide();
    return m_result;
}

void CDialogWnd::EndDialog(int result)
{
    m_result = result;
    m_loop.exit(result);
    hide();
}
