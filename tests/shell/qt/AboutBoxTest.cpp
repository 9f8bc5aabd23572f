/*
 * Checks the About box, the program icon and the message boxes for command-line warnings against
 * real Qt widgets. Icon tests compare rendered pixels, since two pixmaps of one icon need not be
 * the same object. The SVG file serves as the reference for the drawn icon at each size the icon
 * offers. The warning test runs a modal box, so its checks on the box are collected by a timer
 * callback and compared once the box has closed.
 */
#include "shell/qt/AboutBox.h"
#include "shell/qt/CommandLineWarningBoxes.h"
#include "shell/qt/ProgramIcon.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <QImageReader>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

using namespace rigwell;

class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void showsVersionBuildTimeAndDefinition()
    {
        AboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("About Rigwell"));
        QRegularExpression version(QStringLiteral(R"(^\d+\.\d+\.\d+\.0   \[[A-Z][a-z]+ \d\d, \d{4} \d\d:\d\d:\d\d   UTC\]$)"));
        QVERIFY2(version.match(box.versionText()).hasMatch(), qPrintable(box.versionText()));
        QCOMPARE(box.definitionText(), QStringLiteral("3.00   [February  11, 2002]"));
    }

    void theProgramIconIsDrawnInTheAboutBox()
    {
        const QIcon icon = programIcon();
        QVERIFY(!icon.pixmap(48, 48).isNull());
        // The application icon has to be set before the box is built, in case the box takes it in
        // its constructor.
        QApplication::setWindowIcon(icon);
        AboutBox box;
        const QImage expected = icon.pixmap(48, 48).toImage();
        bool shown = false;
        for (QLabel* label : box.findChildren<QLabel*>())
            shown = shown || (!label->pixmap().isNull() && label->pixmap().toImage() == expected);
        QVERIFY(shown);
    }

    // The icon the program draws is share/rigwell.svg, as Qt's SVG image plugin draws the file, at
    // the sizes a window manager is offered.
    void theDrawnIconIsTheSvgFile()
    {
        if (!QImageReader::supportedImageFormats().contains("svg"))
            QSKIP("Qt's SVG image plugin is not installed");
        const QIcon icon = programIcon();
        QVERIFY(!icon.availableSizes().isEmpty());
        for (const QSize& size : icon.availableSizes()) {
            QImageReader reader(QStringLiteral(RIGWELL_SOURCE_DIR "/share/rigwell.svg"));
            reader.setScaledSize(size);
            const QImage svg = reader.read().convertToFormat(QImage::Format_ARGB32);
            // Both images are brought to ARGB32 so that their channel values are not premultiplied
            // by alpha in one image and plain in the other.
            const QImage drawn = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(drawn.size(), size);
            QCOMPARE(svg.size(), size);
            // Both antialias the same shapes; only the edges may differ a little.
            long long difference = 0;
            int largest = 0;
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const QRgb a = svg.pixel(x, y);
                    const QRgb b = drawn.pixel(x, y);
                    for (int channel : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b),
                                        qAlpha(a) - qAlpha(b)}) {
                        difference += std::abs(channel);
                        largest = std::max(largest, std::abs(channel));
                    }
                }
            }
            // The sum runs over four channels per pixel. At 48x48 that is 9216 values, so the
            // differences must add up to less than 9216 to keep the mean under 1.0.
            const double mean = static_cast<double>(difference) / (size.width() * size.height() * 4);
            qInfo("%dx%d: mean difference %.2f, largest %d", size.width(), size.height(), mean, largest);
            QVERIFY2(mean < 1.0, qPrintable(QStringLiteral("%1x%2: %3").arg(size.width()).arg(size.height()).arg(mean)));
        }
    }

    // A command-line warning on a desktop is a box without owner, captioned "Rigwell", with the
    // warning icon.
    void commandLineWarningsAreOwnerlessWarningBoxes()
    {
        CommandLineWarningBoxes boxes;
        QMessageBox* seen = nullptr;
        QString text, caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Starts as a non-null marker that is never dereferenced. The final comparison with null
        // then proves that the callback ran and found no parent.
        QWidget* owner = reinterpret_cast<QWidget*>(1);
        // Queued before message() is called, because that call blocks in the box's own event loop
        // until the OK click below ends it.
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(seen != nullptr);
            text = seen->text();
            caption = seen->windowTitle();
            icon = seen->icon();
            owner = seen->parentWidget();
            seen->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(boxes.message({"Invalid command line parameter \"/bogus\"", "Rigwell", MessageIcon::Warning,
                                MessageButtons::Ok, MessageAnswer::Ok}),
                 MessageAnswer::Ok);
        QVERIFY(seen != nullptr);
        QCOMPARE(text, QStringLiteral("Invalid command line parameter \"/bogus\""));
        QCOMPARE(caption, QStringLiteral("Rigwell"));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(owner, static_cast<QWidget*>(nullptr));
    }
};

// Runs the private slots in the order they are declared. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
