// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// Draws padbinder's artwork: the window's backdrop (a dim gamepad outline in
// the empty middle of the window, dark enough for white captions) and the
// application icon. Run by Resources/art/remake to refresh the PNG files.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// A gamepad silhouette in a 400 x 230 box whose top-left is the origin.
QPainterPath gamepadBody()
{
    QPainterPath body;
    body.moveTo(120, 20);
    body.cubicTo(150, 8, 250, 8, 280, 20);
    body.cubicTo(340, 20, 372, 40, 388, 110);
    body.cubicTo(400, 165, 398, 220, 360, 226);
    body.cubicTo(330, 230, 310, 200, 290, 172);
    body.cubicTo(270, 150, 130, 150, 110, 172);
    body.cubicTo(90, 200, 70, 230, 40, 226);
    body.cubicTo(2, 220, 0, 165, 12, 110);
    body.cubicTo(28, 40, 60, 20, 120, 20);
    body.closeSubpath();
    return body;
}

void drawGamepad(QPainter &p, const QColor &line, const QColor &fill, qreal width)
{
    p.setPen(QPen(line, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(gamepadBody());

    p.setBrush(Qt::NoBrush);
    // Bumpers.
    p.drawRoundedRect(QRectF(70, 2, 80, 14), 7, 7);
    p.drawRoundedRect(QRectF(250, 2, 80, 14), 7, 7);
    // D-pad.
    QPainterPath cross;
    cross.addRoundedRect(QRectF(62, 72, 56, 18), 4, 4);
    cross.addRoundedRect(QRectF(81, 53, 18, 56), 4, 4);
    p.drawPath(cross.simplified());
    // Face buttons.
    for (const QPointF centre : {QPointF(318, 62), QPointF(318, 110), QPointF(294, 86), QPointF(342, 86)})
        p.drawEllipse(centre, 11, 11);
    // Sticks.
    p.drawEllipse(QPointF(150, 128), 22, 22);
    p.drawEllipse(QPointF(250, 128), 22, 22);
    p.drawEllipse(QPointF(150, 128), 12, 12);
    p.drawEllipse(QPointF(250, 128), 12, 12);
}

QImage backdrop()
{
    QImage image(439, 505, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(220, 230), 330);
    glow.setColorAt(0, QColor(0x1b, 0x22, 0x2c));
    glow.setColorAt(1, QColor(0x05, 0x06, 0x08));
    p.fillRect(image.rect(), glow);
    p.translate(20, 105);
    drawGamepad(p, QColor(0x3a, 0x4a, 0x5c), QColor(0x10, 0x15, 0x1c), 3);
    return image;
}

// The backdrop as a palette image: its 256 most used colours, every other
// pixel (a few anti-aliased edge pixels) mapped to the nearest of them. The
// look is the same to the eye, and decoding one byte per pixel instead of
// three costs less than half as much at every start.
QImage withPalette(const QImage &image)
{
    std::map<QRgb, int> uses;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++uses[image.pixel(x, y)];
    std::vector<std::pair<int, QRgb>> byUse;
    byUse.reserve(uses.size());
    for (const auto &[colour, count] : uses)
        byUse.emplace_back(count, colour);
    std::sort(byUse.begin(), byUse.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    byUse.resize(std::min<std::size_t>(byUse.size(), 256));
    QList<QRgb> palette;
    for (const auto &entry : byUse)
        palette.append(entry.second);
    std::sort(palette.begin(), palette.end());

    auto nearest = [&palette](QRgb colour) {
        int best = 0;
        int bestDistance = INT_MAX;
        for (int i = 0; i < palette.size(); ++i) {
            const int dr = qRed(colour) - qRed(palette[i]);
            const int dg = qGreen(colour) - qGreen(palette[i]);
            const int db = qBlue(colour) - qBlue(palette[i]);
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        return best;
    };
    std::map<QRgb, int> index;
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            auto found = index.find(colour);
            if (found == index.end())
                found = index.emplace(colour, nearest(colour)).first;
            indexed.setPixel(x, y, uint(found->second));
        }
    }
    return indexed;
}

QImage icon()
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tile(0, 0, 0, 256);
    tile.setColorAt(0, QColor(0x24, 0x2e, 0x3a));
    tile.setColorAt(1, QColor(0x0b, 0x0e, 0x12));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);
    p.translate(18, 64);
    p.scale(0.55, 0.55);
    drawGamepad(p, QColor(0xe8, 0xee, 0xf4), QColor(0x2d, 0x6c, 0xdf), 9);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: gamepad-art BACKDROP.png ICON.png\n", stderr);
        return 2;
    }
    // Maximum compression: the file is written once and read at every start.
    const bool ok = withPalette(backdrop()).save(QString::fromLocal8Bit(argv[1]), "PNG", 0)
                    && icon().save(QString::fromLocal8Bit(argv[2]), "PNG");
    return ok ? 0 : 1;
}
