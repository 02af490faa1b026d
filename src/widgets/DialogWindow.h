#pragma once
// A top-level window run modally: DoModal shows it and returns the code given
// to EndDialog once the window ends.
#include "widgets/Window.h"

#include <QEventLoop>

class DialogWindow : public Window {
    Q_OBJECT
public:
    explicit DialogWindow(QWidget* parent = nullptr);

    // Calls OnInitDialog, shows the window and runs until EndDialog.
    int DoModal();
    void EndDialog(int result);

protected:
    virtual bool OnInitDialog() { return true; }

private:
    QEventLoop m_loop;
    int m_result = 0;
};
