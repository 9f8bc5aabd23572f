/*
 * Turns the program's message and file requests into Qt's modal boxes and file dialogs. Each call
 * asks the parent function for the owner, builds the dialog on the stack and blocks until it
 * closes. Both file dialogs share startPath for the initial location and qtFilter for the file
 * types, and answer nullopt when cancelled.
 */
#include "shell/qt/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace rigwell {

QtDialogs::QtDialogs(std::function<QWidget*()> parent) : parent_(std::move(parent)) {}

MessageAnswer QtDialogs::message(const MessageRequest& request)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.icon) {
    case MessageIcon::None: icon = QMessageBox::NoIcon; break;
    case MessageIcon::Error: icon = QMessageBox::Critical; break;
    case MessageIcon::Warning: icon = QMessageBox::Warning; break;
    case MessageIcon::Information: icon = QMessageBox::Information; break;
    case MessageIcon::Question: icon = QMessageBox::Question; break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (request.buttons) {
    case MessageButtons::Ok: buttons = QMessageBox::Ok; break;
    case MessageButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MessageButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case MessageButtons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    // Asked for at each call, so the box belongs to whichever window is in front now; without a
    // parent function, Qt's active window serves.
    QWidget* owner = parent_ ? parent_() : QApplication::activeWindow();
    QMessageBox box(icon, QString::fromStdString(request.caption), QString::fromStdString(request.text), buttons,
                    owner);
    // Messages quote names from receivers and files: "<b>" in a stored name is text, not markup.
    box.setTextFormat(Qt::PlainText);
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok
                    : request.buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                                 : MessageAnswer::Cancel;
    }
}

// The text alternates names and patterns. Only the names are kept, as Qt reads the pattern from
// their parentheses. The header's example splits into six parts: indexes 0 and 2 are taken, and
// the empty part at 4 ends the loop.
QString QtDialogs::qtFilter(const std::string& filter)
{
    QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString name = parts[i];
        // As a wildcard, *.* would pass over file names without a dot.
        name.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
        out << name;
    }
    // A filter without a bar, such as "Text (*.txt)", is a single part that the loop never
    // reaches; it is used as it stands.
    if (out.isEmpty() && !parts.isEmpty() && !parts[0].isEmpty())
        out << parts[0];
    return out.join(QStringLiteral(";;"));
}

namespace {

// Joins folder and name with exactly one slash: "/data" and "a.cfg" give "/data/a.cfg". Qt opens
// the folder and preselects the name; without a name, only the folder is given.
QString startPath(const FileDialogRequest& r)
{
    QString dir = QString::fromStdString(r.directory);
    if (r.fileName.empty())
        return dir;
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + QString::fromStdString(r.fileName);
}

}  // namespace

std::optional<std::string> QtDialogs::openFile(const FileDialogRequest& request)
{
    QFileDialog dialog(parent_ ? parent_() : QApplication::activeWindow(), QString(), startPath(request),
                       qtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt wants the bare suffix, so "*.cfg" becomes "cfg"; it is added to a typed name that has
    // none.
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension).remove(QStringLiteral("*.")));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> QtDialogs::saveFile(const FileDialogRequest& request)
{
    QFileDialog dialog(parent_ ? parent_() : QApplication::activeWindow(), QString(), startPath(request),
                       qtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The Qt option is the negative of the request: a wanted prompt means DontConfirmOverwrite is
    // off.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension).remove(QStringLiteral("*.")));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace rigwell
