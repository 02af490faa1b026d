#include "widgets/WarnDialog.h"

#include "lang/LanguageSupport.h"
#include "widgets/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

WarnDialog::WarnDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Children are owned by the dialog through Qt's parent chain.
    m_text = new QLabel(this);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_check = new QCheckBox(this);
    m_ok = new QPushButton(GetLangText(QStringLiteral("OK")), this);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    // A small note of fixed size: nothing to minimise, maximise or stretch.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_text);
    layout->addWidget(m_check);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    setFont(font);
    // An empty title would show the application's name in the caption bar instead.
    setWindowTitle(QStringLiteral(" "));
    setModal(true);
}

void WarnDialog::OnInitDialog()
{
    m_text->setText(m_message);
    m_check->setText(GetLangText(QStringLiteral("Don't display this message in the future.")));
    m_check->setChecked(false);
}

int WarnDialog::DoModal()
{
    OnInitDialog();
    return Dialogs().DoModal(*this);
}

void WarnDialog::accept()
{
    m_dontShow = m_check->isChecked();
    QDialog::accept();
}
