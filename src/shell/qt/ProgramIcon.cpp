/*
 * Supplies the window icon as an engine that paints vector shapes on request instead of holding
 * bitmaps. programIcon() wraps the engine in a QIcon; paint() and pixmap() both end in drawIcon(),
 * which scales the 64-unit grid to the rectangle asked for.
 */
#include "shell/qt/ProgramIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace rigwell {

namespace {

// share/rigwell.svg, shape by shape, on its 64 x 64 grid.
void drawIcon(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    // Scaling after the move leaves the corner in place. At 32 x 32 the factor is 0.5, so a pen of
    // width 3 draws 1.5 pixels wide.
    painter.scale(rect.width() / 64.0, rect.height() / 64.0);
    const QColor white(0xff, 0xff, 0xff);
    const QColor gold(0xf2, 0xc1, 0x4e);
    // Pen and brush persist in the painter, so each helper sets both; otherwise an outline would
    // be filled with the previous brush.
    auto stroke = [&](const QColor& colour, qreal width) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
    };
    auto fill = [&](const QColor& colour) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
    };

    fill(QColor(0x1f, 0x5f, 0x8b));
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
    stroke(white, 3);
    painter.drawEllipse(QPointF(32, 36), 14, 14);
    fill(white);
    painter.drawEllipse(QPointF(32, 36), 4, 4);
    stroke(white, 3);
    painter.drawLine(QPointF(32, 22), QPointF(32, 12));
    QPainterPath inner(QPointF(20, 14));
    inner.quadTo(QPointF(32, 4), QPointF(44, 14));
    stroke(gold, 3);
    painter.drawPath(inner);
    QPainterPath outer(QPointF(14, 20));
    // The control point lies above the grid, but the curve only reaches y = 0.5 * 20 + 0.5 * (-2)
    // = 9.
    outer.quadTo(QPointF(32, -2), QPointF(50, 20));
    painter.setOpacity(0.7);
    stroke(gold, 2);
    painter.drawPath(outer);
    // Back to full opacity, or the bar below would be translucent too.
    painter.setOpacity(1.0);
    fill(white);
    painter.drawRoundedRect(QRectF(18, 52, 28, 4), 2, 2);
    painter.restore();
}

// Holds no state and ignores mode and state, so a disabled icon looks like a normal one.
class DrawnIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        drawIcon(*painter, rect);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap's contents are undefined, and the drawing leaves the corners uncovered.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // The sizes a window manager is offered (a scalable icon offers none of its own).
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }

    QIconEngine* clone() const override { return new DrawnIconEngine; }
    QString key() const override { return QStringLiteral("rigwell-drawn"); }
};

}  // namespace

// The QIcon takes ownership of the engine.
QIcon programIcon()
{
    return QIcon(new DrawnIconEngine);
}

}  // namespace rigwell
