/*
 * Draws a Picture, its axes, shapes, heat scale and legend, with QPainter, for a widget or an
 * image alike. paintPicture does the drawing: it has layoutPicture place everything from the
 * area's size and the font's measures, then maps each point to pixels through that layout.
 * PictureView keeps a copy of a picture and repaints it in its own palette. savePictureImage
 * writes a PNG of what pictureImage renders in fixed light colours. The helpers at the top turn
 * inks, heat values and marks into colours and strokes, so shapes and legend entries look the
 * same.
 */
#include "controls/qt/PicturePainter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSaveFile>

#include <cmath>
#include <memory>

namespace rigwell {

namespace {

// Each ink has two shades, a lighter one for dark backgrounds and a darker one for light
// backgrounds, Grid being the other way round so that it stays faint.
QColor inkColour(Ink ink, bool dark)
{
    switch (ink) {
    case Ink::Grid: return dark ? QColor(90, 90, 90) : QColor(196, 196, 196);
    case Ink::First: return dark ? QColor(110, 170, 255) : QColor(31, 95, 191);
    case Ink::Second: return dark ? QColor(255, 120, 100) : QColor(192, 57, 43);
    case Ink::Area: return dark ? QColor(100, 210, 140) : QColor(46, 139, 87);
    case Ink::Reference: return dark ? QColor(200, 140, 240) : QColor(142, 68, 173);
    case Ink::Site: return dark ? QColor(250, 250, 250) : QColor(17, 17, 17);
    case Ink::Nodes: return dark ? QColor(235, 235, 235) : QColor(32, 32, 32);
    case Ink::Worst: return dark ? QColor(255, 160, 60) : QColor(211, 84, 0);
    }
    // Reached for an ink without a case above; the result is an invalid QColor, so a new ink needs
    // its own case.
    return {};
}

QColor heat(double value, double low, double high)
{
    const Rgb c = heatColour(value, low, high);
    return QColor(c[0], c[1], c[2]);
}

// The mark is centred on the given point and scales with size: at size 18, r is about 5, so a dot
// is about 10 pixels across and a square about 5. The painter's pen and brush are restored on
// return, so callers can go on drawing with theirs.
void drawMark(QPainter& p, Mark mark, QPointF at, const QColor& ink, const QColor& background, double size)
{
    const double r = size * 0.28;
    p.save();
    switch (mark) {
    case Mark::Dot:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(at, r, r);
        break;
    case Mark::Ring:
        p.setPen(QPen(ink, std::max(1.0, size / 9)));
        p.setBrush(background);
        p.drawEllipse(at, r, r);
        break;
    case Mark::Cross:
        // On a halo of the background, so that it stands out on any colour beneath.
        for (const auto& [colour, width] : {std::pair{background, std::max(5.0, size / 3)}, {ink, std::max(2.0, size / 6)}}) {
            p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(at + QPointF(-r * 1.4, -r * 1.4), at + QPointF(r * 1.4, r * 1.4));
            p.drawLine(at + QPointF(-r * 1.4, r * 1.4), at + QPointF(r * 1.4, -r * 1.4));
        }
        break;
    case Mark::Square:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(QRectF(at.x() - r / 2, at.y() - r / 2, r, r));
        break;
    }
    p.restore();
}

}  // namespace

// Paints in layers, later ones covering earlier ones: background, title, grid, shapes, then frame
// and axis texts, heat scale and legend. The painter comes back in the state it was passed in.
void paintPicture(QPainter& p, const Picture& picture, const QRect& area, const QPalette& palette)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The layout knows only a width and a height, so from here on the coordinates count from the
    // area's top left corner.
    p.translate(area.topLeft());
    const QColor background = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    // The palette's base colour decides which set of inks is used: a lightness of 127 counts as
    // dark, 128 as light.
    const bool dark = background.lightness() < 128;
    p.fillRect(QRect(QPoint(0, 0), area.size()), background);
    // Taken from the painter's font as it was passed in, before the title turns it bold; the
    // layout and the text positions below rely on these measures.
    const QFontMetricsF metrics(p.font());
    const PictureLayout layout = layoutPicture(picture, area.width(), area.height(), metrics.height(), [&](const std::string& s) {
        return metrics.horizontalAdvance(QString::fromStdString(s));
    });
    const QRectF plot(layout.left, layout.top, layout.width, layout.height);
    auto at = [&](const PicturePoint& point) { return QPointF(layout.px(point.x), layout.py(point.y)); };

    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(text);
    if (!picture.compact)
        p.drawText(QPointF(layout.left, metrics.ascent() + 2), QString::fromStdString(picture.title));
    QFont plain = bold;
    plain.setBold(false);
    p.setFont(plain);

    const QColor grid = inkColour(Ink::Grid, dark);
    p.setPen(QPen(grid, 1));
    for (double t : layout.xTicks())
        p.drawLine(QPointF(layout.px(t), plot.top()), QPointF(layout.px(t), plot.bottom()));
    for (double t : layout.yTicks())
        p.drawLine(QPointF(plot.left(), layout.py(t)), QPointF(plot.right(), layout.py(t)));

    const double markSize = metrics.height() * 0.9;
    p.save();
    // The clip reaches one mark size beyond the plot, so a mark centred on the edge is drawn whole
    // while lines running far outside are cut off.
    p.setClipRect(plot.adjusted(-markSize, -markSize, markSize, markSize));
    for (const auto& shape : picture.shapes) {
        const QColor ink = inkColour(shape.ink, dark);
        // Lines thicken with the font but never fall below 2 pixels: a font height of 21 gives 3,
        // and a height of 10 still gives 2. Grid ink stays at 1.
        QPen pen(ink, shape.ink == Ink::Grid ? 1.0 : std::max(2.0, metrics.height() / 7));
        if (shape.dashed)
            pen.setStyle(Qt::DashLine);
        QPolygonF polygon;
        for (const auto& point : shape.points)
            polygon << at(point);
        switch (shape.kind) {
        case PictureShape::Kind::Line:
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(polygon);
            break;
        case PictureShape::Kind::Polygon: {
            QColor fill = ink;
            fill.setAlphaF(0.25f);
            p.setPen(pen);
            p.setBrush(fill);
            p.drawPolygon(polygon);
            break;
        }
        case PictureShape::Kind::Marks:
            for (const QPointF& point : polygon)
                drawMark(p, shape.mark, point, ink, background, markSize);
            break;
        case PictureShape::Kind::Cell:
            // The first two points are opposite corners, in either order because the rectangle is
            // normalized; a cell with fewer points is skipped.
            if (polygon.size() >= 2) {
                const auto scale = picture.heat.value_or(Picture::HeatScale{});
                // A hair wider than the cell, so that neighbours meet without seams.
                p.fillRect(QRectF(polygon[0], polygon[1]).normalized().adjusted(-0.5, -0.5, 0.5, 0.5),
                           heat(shape.value, scale.low, scale.high));
            }
            break;
        case PictureShape::Kind::Label:
            if (!polygon.isEmpty()) {
                // Within the plot, in a smaller font when the text is wider than the plot.
                const auto place = layout.labelPlace(shape);
                const QString label = QString::fromStdString(shape.text);
                p.save();
                QFont font = p.font();
                // A font set in pixels reports a point size of -1 and is left as it is.
                if (place.scale < 1.0 && font.pointSizeF() > 0.0) {
                    // Glyphs do not scale exactly with the size: a step smaller until it fits.
                    for (double size = font.pointSizeF() * place.scale; size > 1.0; size -= 0.25) {
                        font.setPointSizeF(size);
                        if (QFontMetricsF(font).horizontalAdvance(label) <= place.width + 0.5)
                            break;
                    }
                }
                p.setFont(font);
                const QFontMetricsF small(font);
                QColor behind = background;
                behind.setAlphaF(0.85f);
                // place.y is the text's baseline, so the backing starts one ascent higher; it lets
                // a little of the shapes beneath show through.
                p.fillRect(QRectF(place.x - 2, place.y - small.ascent() - 1, small.horizontalAdvance(label) + 4,
                                  small.height() + 2),
                           behind);
                p.setPen(text);
                p.drawText(QPointF(place.x, place.y), label);
                p.restore();
            }
            break;
        }
    }
    // Drops the clip, as the axis texts, heat scale and legend lie outside the plot.
    p.restore();

    p.setPen(QPen(text, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
    for (double t : layout.xTicks()) {
        const QString label = QString::fromStdString(tickText(picture.x, t));
        p.drawText(QPointF(layout.px(t) - metrics.horizontalAdvance(label) / 2, plot.bottom() + metrics.height()),
                   label);
    }
    for (double t : layout.yTicks()) {
        const QString label = QString::fromStdString(tickText(picture.y, t));
        p.drawText(QPointF(plot.left() - metrics.horizontalAdvance(label) - 4, layout.py(t) + metrics.ascent() / 2 - 1),
                   label);
    }
    if (!picture.x.title.empty() && !picture.compact) {
        const QString title = QString::fromStdString(picture.x.title);
        p.drawText(QPointF(plot.center().x() - metrics.horizontalAdvance(title) / 2,
                           plot.bottom() + metrics.height() * 2 + 2),
                   title);
    }
    if (!picture.y.title.empty() && !picture.compact) {
        const QString title = QString::fromStdString(picture.y.title);
        p.save();
        // After the turn the text runs upwards, so it starts below the middle by half its length:
        // with the middle at 100 and a length of 60, it runs from 130 up to 70.
        p.translate(layout.yTitleX + metrics.ascent() / 2, plot.center().y() + metrics.horizontalAdvance(title) / 2);
        p.rotate(-90);
        p.drawText(QPointF(0, 0), title);
        p.restore();
    }

    if (picture.heat) {
        const auto& scale = *picture.heat;
        const int steps = 32;
        for (int i = 0; i < steps; ++i) {
            // Bands are stacked from the bottom up, and each is half a pixel taller than its share
            // so that no gap shows between them.
            const QRectF cell(layout.heatLeft, plot.top() + plot.height() * (1.0 - (i + 1.0) / steps), metrics.height(),
                              plot.height() / steps + 0.5);
            // Each band takes the colour at its middle: on a scale from 0 to 64, the lowest shows
            // 1 and the highest 63.
            p.fillRect(cell, heat(scale.low + (scale.high - scale.low) * (i + 0.5) / steps, scale.low, scale.high));
        }
        for (double t : niceTicks(scale.low, scale.high, 4)) {
            // The fraction of the height from the bottom: 15 on a scale from 10 to 20 gives 0.5. A
            // scale without extent also gives 0.5, which avoids dividing by zero.
            const double f = scale.high > scale.low ? (t - scale.low) / (scale.high - scale.low) : 0.5;
            p.drawText(QPointF(layout.heatLeft + metrics.height() + 3,
                               plot.top() + plot.height() * (1.0 - f) + metrics.ascent() / 2 - 1),
                       QString::fromStdString(tickText(PictureAxis{}, t)));
        }
        p.drawText(QPointF(layout.heatLeft, plot.top() - 3), QString::fromStdString(scale.title));
    }

    for (std::size_t i = 0; i < picture.legend.size(); ++i) {
        const LegendEntry& entry = picture.legend[i];
        // Legend places match the entries by index, so the layout must come from this same
        // picture.
        const double x = layout.legend[i].x;
        const double y = layout.legend[i].y + metrics.ascent();
        const QColor ink = inkColour(entry.ink, dark);
        const double swatch = layout.legendSwatch();
        const QPointF middle(x + swatch / 2, y - metrics.ascent() / 2 + 1);
        if (entry.kind == PictureShape::Kind::Marks) {
            drawMark(p, entry.mark, middle, ink, background, markSize);
        } else if (entry.kind == PictureShape::Kind::Polygon) {
            QColor fill = ink;
            fill.setAlphaF(0.25f);
            p.setPen(ink);
            p.setBrush(fill);
            p.drawRect(QRectF(x, middle.y() - metrics.height() / 3, swatch, metrics.height() * 2 / 3));
        } else {
            QPen pen(ink, std::max(2.0, metrics.height() / 7));
            if (entry.dashed)
                pen.setStyle(Qt::DashLine);
            p.setPen(pen);
            p.drawLine(QPointF(x, middle.y()), QPointF(x + swatch, middle.y()));
        }
        p.setPen(text);
        p.drawText(QPointF(x + swatch + metrics.height() * 0.4, y), QString::fromStdString(entry.text));
    }
    p.restore();
}

// The size gives the full width and the greatest height; the image is cut below the last used row.
// Its pixels start out undefined, and paintPicture's background fill covers them all.
QImage pictureImage(const Picture& picture, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, QColor(34, 34, 34));
    QPainter painter(&image);
    paintPicture(painter, picture, QRect(QPoint(0, 0), size), light);
    painter.end();
    const QFontMetricsF metrics(QFont{});
    // Laid out again with the default font only to learn the height used, so it must match the
    // layout made while painting.
    const PictureLayout layout = layoutPicture(picture, size.width(), size.height(), metrics.height(),
                                               [&](const std::string& s) { return metrics.horizontalAdvance(QString::fromStdString(s)); });
    const int used = std::min(size.height(), static_cast<int>(std::ceil(layout.usedHeight())));
    return image.copy(0, 0, size.width(), used);
}

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    // Qt then does not clear the widget before painting, which works because paintPicture fills
    // the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::setPicture(const Picture& picture)
{
    picture_ = picture;
    setAccessibleName(QString::fromStdString(picture.title));
    setAccessibleDescription(QString::fromStdString(picture.description));
    setToolTip(QString::fromStdString(picture.description));
    update();
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    paintPicture(painter, picture_, rect(), palette());
}

bool savePictureImage(const Picture& picture, const char* path, QSize size)
{
    // Text needs a GUI application; an off-screen one needs no display.
    std::unique_ptr<QGuiApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        // Qt keeps referring to argc and argv as long as the application lives, hence the static
        // storage.
        static int argc = 3;
        static char name[] = "rigwell-cli", option[] = "-platform", platform[] = "offscreen";
        static char* argv[] = {name, option, platform, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    const QImage image = pictureImage(picture, size);
    // Written beside the target and renamed over it, so that a failed write leaves the old file.
    QSaveFile file(QString::fromLocal8Bit(path));
    // The steps run in order and stop at the first failure; without commit, QSaveFile discards
    // what was written and the result is false.
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

}  // namespace rigwell
