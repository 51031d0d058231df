// vexa-icon-png SVG SIZE OUT.png: draws the application icon at one size for the icon theme, so
// the pictures installed beside the scalable icon are made from it at build time.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: vexa-icon-png SVG SIZE OUT.png\n");
        return 2;
    }
    QSvgRenderer renderer{QString::fromLocal8Bit(argv[1])};
    bool number = false;
    const int size = QByteArray(argv[2]).toInt(&number);
    if (!renderer.isValid() || !number || size < 16 || size > 1024) {
        std::fprintf(stderr, "vexa-icon-png: cannot draw %s at %s px\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "vexa-icon-png: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
