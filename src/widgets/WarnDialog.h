#pragma once
// A small modal dialog with a message, an OK button and a "don't show again" box.
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

class WarnDialog : public QDialog {
    Q_OBJECT
public:
    explicit WarnDialog(QWidget* parent = nullptr);

    void SetMessage(const QString& text) { m_message = text; }
    // Sets up the texts and runs the dialog through the dialog seam.
    int DoModal();
    bool IsDontShowChecked() const { return m_dontShow; }

    QCheckBox* CheckBox() const { return m_check; }
    QPushButton* OkButton() const { return m_ok; }
    QLabel* MessageLabel() const { return m_text; }

protected:
    void accept() override;

private:
    void OnInitDialog();

    bool m_dontShow = false;
    QString m_message;
    QLabel* m_text = nullptr;
    QCheckBox* m_check = nullptr;
    QPushButton* m_ok = nullptr;
};
