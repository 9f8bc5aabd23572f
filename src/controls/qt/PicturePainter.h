#pragma once

#include "controls/Picture.h"

#include <QImage>
#include <QPalette>
#include <QRect>
#include <QWidget>

class QPainter;

namespace rigwell {

// Draws a picture into a rectangle with the palette's colours: text, frame and grid follow the
// palette, and the inks take lighter tones on a dark background, so a picture reads in either theme.
void paintPicture(QPainter& painter, const Picture& picture, const QRect& area, const QPalette& palette);

// The picture drawn on an image of the size in pixels, in the light palette (a PNG file's).
QImage pictureImage(const Picture& picture, QSize size);

// Writes the picture as a PNG file, replacing the file only when the whole image was written. Works
// without a display: where the program has no GUI application yet, an off-screen one is made.
bool savePictureImage(const Picture& picture, const char* path, QSize size);

// The widget of a PictureBox: draws its picture, and gives screen readers the picture's title as
// its name and the picture's sentence as its description.
class PictureView : public QWidget {
public:
    explicit PictureView(QWidget* parent = nullptr);

    const Picture& picture() const { return picture_; }
    void setPicture(const Picture& picture);
    QSize sizeHint() const override { return {360, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture picture_;
};

}  // namespace rigwell
