#include "widgets/ToolTips.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>

namespace {

// The toolkit reads the tooltip delay from the style, so a thin style on top of
// the current one answers it.
class ToolTipStyle : public QProxyStyle {
public:
    int delay = 700;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return delay;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QPointer<ToolTipStyle>& Style()
{
    static QPointer<ToolTipStyle> style;
    return style;
}

} // namespace

void SetToolTipDelay(int milliseconds)
{
    if (!qApp)
        return;
    if (!Style()) {
        // The application takes ownership of the style.
        auto* style = new ToolTipStyle;
        QApplication::setStyle(style);
        Style() = style;
    }
    Style()->delay = milliseconds;
}

int ToolTipDelay()
{
    return Style() ? Style()->delay : 700;
}
