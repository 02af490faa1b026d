/*
 * Runs a window modally on its own event loop: DoModal waits in exec until EndDialog stores the
 * code and exits the loop.
 */
#include "widgets/DialogWindow.h"

#include "widgets/Dialogs.h"

DialogWindow::DialogWindow(QWidget* parent) : Window(parent)
{
}

int DialogWindow::DoModal()
{
    OnInitDialog();
    show();
    m_loop.exec();
    hide();
    return m_result;
}

void DialogWindow::EndDialog(int result)
{
    m_result = result;
    m_loop.exit(result);
    hide();
}
