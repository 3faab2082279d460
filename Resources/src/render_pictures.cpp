// Renders the program's pictures from their drawings.
//
//   render_pictures <folder of this file> <Resources folder>
//
// Each line of pictures.txt names a drawing, the picture file to write, its
// width and height, and optionally a mask file:
//
//   drawing.svg;picture.png;width;height;mask.png
//
// Without a mask the picture keeps the drawing's transparency. With one, the
// picture is made opaque (each covered pixel keeps its colour, the others
// become white), and the mask holds the drawing's
// coverage as grey: black where the drawing is opaque, white where it is
// transparent. Several pictures may write the same mask (they share an outline).
// Lines starting with "#" and empty lines are skipped.

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>
#include <cstdio>

namespace {

bool Render(const QString& sourceFolder, const QString& targetFolder, const QStringList& fields) {
    const QString svg = sourceFolder + QLatin1Char('/') + fields[0];
    const QSize size(fields[2].toInt(), fields[3].toInt());
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || size.isEmpty()) {
        std::fprintf(stderr, "cannot render %s\n", qPrintable(svg));
        return false;
    }
    QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    const QString maskName = fields.size() > 4 ? fields[4].trimmed() : QString();
    QImage picture = drawn.convertToFormat(QImage::Format_ARGB32);
    if (!maskName.isEmpty()) {
        QImage mask(size, QImage::Format_Grayscale8);
        for (int y = 0; y < size.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            uchar* shade = mask.scanLine(y);
            for (int x = 0; x < size.width(); ++x) shade[x] = static_cast<uchar>(255 - qAlpha(row[x]));
        }
        // The colour of every covered pixel as drawn, without its coverage, so
        // that masking gives the drawing back; uncovered pixels white.
        QImage flat(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            auto* out = reinterpret_cast<QRgb*>(flat.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                out[x] = qAlpha(row[x]) == 0 ? qRgb(255, 255, 255) : qRgb(qRed(row[x]), qGreen(row[x]), qBlue(row[x]));
        }
        picture = flat;
        if (!mask.save(targetFolder + QLatin1Char('/') + maskName, "PNG")) return false;
    }
    return picture.save(targetFolder + QLatin1Char('/') + fields[1], "PNG");
}

} // namespace

int main(int argc, char** argv) {
    // Draws off screen: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: render_pictures <drawings folder> <Resources folder>\n");
        return 2;
    }
    QFile list(args[1] + QStringLiteral("/pictures.txt"));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(list.fileName()));
        return 1;
    }
    QTextStream in(&list);
    int failures = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() < 4 || !Render(args[1], args[2], fields)) {
            std::fprintf(stderr, "failed: %s\n", qPrintable(line));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
