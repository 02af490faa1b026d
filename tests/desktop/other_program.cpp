// Another program on the desktop suite's screen, as a file manager or a text
// editor would be: the scenarios drag from it and read the clipboard through it.
//
//   other_program drag X Y (--text TEXT | FILE...)
//       Shows a small window at X, Y. A press on it starts a drag of the text,
//       or of the files as a file manager offers them (text/uri-list, copy, move
//       or link). Prints "ready" once the window is shown, "action NAME" each
//       time the target under the pointer answers with another action, and
//       "dropped NAME" when the drag is over. It runs on until it is ended: the
//       target reads the dropped data from it after the drop.
//   other_program selection
//       Prints the text selected on the screen (the X primary selection).
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

const char* ActionName(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return "copy";
    case Qt::MoveAction: return "move";
    case Qt::LinkAction: return "link";
    default: return "ignore";
    }
}

void Say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class DragSource final : public QWidget {
public:
    DragSource(QString text, QList<QUrl> urls) : m_text(std::move(text)), m_urls(std::move(urls))
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setFixedSize(80, 80);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::magenta);
    }
    void showEvent(QShowEvent*) override
    {
        QTimer::singleShot(0, this, [] { Say("ready"); });
    }
    void mousePressEvent(QMouseEvent*) override
    {
        auto* data = new QMimeData;
        if (m_urls.isEmpty())
            data->setText(m_text);
        else
            data->setUrls(m_urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        connect(drag, &QDrag::actionChanged, this,
                [](Qt::DropAction action) { Say(QByteArray("action ") + ActionName(action)); });
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
        Say(QByteArray("dropped ") + ActionName(done));
    }

private:
    QString m_text;
    QList<QUrl> m_urls;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == u"selection") {
        Say(QGuiApplication::clipboard()->text(QClipboard::Selection).toUtf8());
        return 0;
    }
    if (arguments.value(1) != u"drag" || arguments.size() < 5)
        return 2;
    QString text;
    QList<QUrl> urls;
    if (arguments.at(4) == u"--text")
        text = arguments.value(5);
    else
        for (const QString& file : arguments.mid(4))
            urls << QUrl::fromLocalFile(file);
    DragSource source(text, urls);
    source.move(arguments.at(2).toInt(), arguments.at(3).toInt());
    source.show();
    return application.exec();
}
