#pragma once
// A dialog host for tests: answers come from queues, every box shown is recorded.
#include "widgets/Dialogs.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>

struct ShownBox {
    QString text;
    QString caption;
    UINT type = 0;
};

class ScriptedDialogs final : public IDialogHost {
public:
    std::deque<int> boxAnswers;            // answers to message boxes, in order (IDOK when empty)
    std::deque<QString> openAnswers;       // open dialog results ("" = cancelled)
    std::deque<QString> saveAnswers;       // save dialog results ("" = cancelled)
    std::function<int(QDialog&)> onModal;  // plays a modal dialog (default: rejects it)
    std::function<bool(QPrinter&)> onPrint;  // sets up the printer and accepts (default: cancels)

    std::vector<ShownBox> boxes;
    QStringList openFilters, saveFilters, saveProposals;
    int modalCount = 0;
    int printCount = 0;

    int MessageBox(QWidget*, const QString& text, const QString& caption, UINT type) override
    {
        boxes.push_back({text, caption, type});
        if (boxAnswers.empty())
            return IDOK;
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    QString GetOpenFileName(QWidget*, const QString& filter, const QString&) override
    {
        openFilters << filter;
        return Take(openAnswers);
    }
    QString GetSaveFileName(QWidget*, const QString& filter, const QString& proposed) override
    {
        saveFilters << filter;
        saveProposals << proposed;
        return Take(saveAnswers);
    }
    int DoModal(QDialog& dialog) override
    {
        ++modalCount;
        return onModal ? onModal(dialog) : QDialog::Rejected;
    }
    bool Print(QWidget*, QPrinter& printer) override
    {
        ++printCount;
        return onPrint && onPrint(printer);
    }

private:
    static QString Take(std::deque<QString>& queue)
    {
        if (queue.empty())
            return QString();
        QString v = queue.front();
        queue.pop_front();
        return v;
    }
};

// Installs a scripted host for the lifetime of the guard.
class ScopedDialogs {
public:
    ScopedDialogs() : m_previous(SetDialogHost(std::make_unique<ScriptedDialogs>())) {}
    ~ScopedDialogs() { SetDialogHost(std::move(m_previous)); }
    ScriptedDialogs* operator->() { return static_cast<ScriptedDialogs*>(&Dialogs()); }
    ScriptedDialogs& operator*() { return static_cast<ScriptedDialogs&>(Dialogs()); }

private:
    std::unique_ptr<IDialogHost> m_previous;
};
