// Saves one of two pictures over the target again and again, telling each
// finished save on standard output, until it is killed. tst_killedsave kills it
// at random moments and checks what is left at the target.
#include "image/ImageFile.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString target = QString::fromLocal8Bit(argv[1]);
    QImage pictures[2] = {QImage(400, 300, QImage::Format_RGB32), QImage(400, 300, QImage::Format_RGB32)};
    pictures[0].fill(qRgb(200, 40, 40));
    pictures[1].fill(qRgb(40, 40, 200));
    for (unsigned i = 0;; ++i) {
        if (!SaveJpeg(pictures[i % 2], target))
            return 1;
        std::printf("saved\n");
        std::fflush(stdout);
    }
}
