// The yardstick of the desktop benchmark: a bare Qt 6 Widgets program that opens a main window with a
// menu bar and one modeless dialog over it (two lists, a few labels and buttons, an edit field), as
// the desktop opens its main window and a configuration file window. It runs until it is ended.
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Hello"));
    main.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &application,
                                                                &QApplication::quit);
    main.menuBar()->addMenu(QStringLiteral("&Help"));
    main.resize(800, 600);
    main.show();

    QDialog dialog(&main);
    dialog.setWindowTitle(QStringLiteral("Hello Dialog"));
    auto* grid = new QGridLayout(&dialog);
    auto* contents = new QListWidget(&dialog);
    auto* available = new QListWidget(&dialog);
    for (const char* name : {"File", "General", "Serial", "Output"})
        contents->addItem(QString::fromLatin1(name));
    for (const char* name : {"Reference", "Logging", "Device", "Antenna"})
        available->addItem(QString::fromLatin1(name));
    grid->addWidget(new QLabel(QStringLiteral("&Contents:"), &dialog), 0, 0);
    grid->addWidget(contents, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("A&vailable:"), &dialog), 2, 0);
    grid->addWidget(available, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Name:"), &dialog), 0, 1);
    grid->addWidget(new QLineEdit(QStringLiteral("hello"), &dialog), 1, 1);
    grid->addWidget(new QPushButton(QStringLiteral("&Save"), &dialog), 2, 1);
    grid->addWidget(new QPushButton(QStringLiteral("Close"), &dialog), 3, 1);
    dialog.show();
    return QApplication::exec();
}
