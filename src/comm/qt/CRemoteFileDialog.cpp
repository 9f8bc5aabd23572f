#include "comm/qt/CRemoteFileDialog.h"
#include "comm/qt/WaitForState.h"

#include "base/HelpViewer.h"
#include "comm/RemoteFileDialog.h"
#include "controls/qt/DialogUnits.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace rigwell {

namespace {

constexpr int kColumns = static_cast<int>(std::size(RemoteFileDialog::kHeadings));
// The list's width in dialog units: the last tab stop and room for the time after it.
constexpr int kListWidthUnits = 150;
constexpr int kListHeightUnits = 90;

}  // namespace

CRemoteFileDialog::CRemoteFileDialog(RemoteFileDialog& model, HelpViewer* help, QWidget* parent)
    : QDialog(parent), model_(model), help_(help)
{
    const RemoteFileDialog::Mode mode = model_.mode();
    setWindowTitle(QString::fromStdString(RemoteFileDialog::caption(mode)));
    setObjectName(QStringLiteral("remoteFileDialog"));

    frame_ = new QGroupBox(QString::fromLatin1(RemoteFileDialog::kFrameText), this);
    list_ = new QTreeWidget(frame_);
    list_->setObjectName(QStringLiteral("files"));
    list_->setColumnCount(kColumns);
    QStringList headings;
    for (const char* heading : RemoteFileDialog::kHeadings)
        headings << QString::fromLatin1(heading);
    list_->setHeaderLabels(headings);
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->header()->setSectionsMovable(false);
    list_->header()->setStretchLastSection(true);
    const DialogUnits units(font());
    list_->setMinimumSize(units.size(kListWidthUnits, kListHeightUnits));
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->addWidget(list_);

    auto* buttons = new QDialogButtonBox(this);
    action_ = buttons->addButton(QString::fromStdString(RemoteFileDialog::actionLabel(mode)),
                                 QDialogButtonBox::ActionRole);
    action_->setObjectName(QStringLiteral("action"));
    cancel_ = buttons->addButton(QString::fromStdString(RemoteFileDialog::cancelLabel(mode)),
                                 QDialogButtonBox::RejectRole);
    cancel_->setObjectName(QStringLiteral("cancel"));
    if (const auto context = RemoteFileDialog::helpContext(mode)) {
        helpButton_ = buttons->addButton(QString::fromLatin1(RemoteFileDialog::kHelpText), QDialogButtonBox::HelpRole);
        helpButton_->setObjectName(QStringLiteral("help"));
        const auto topic = static_cast<std::uint32_t>(*context);
        connect(helpButton_, &QPushButton::clicked, this, [this, topic] {
            if (help_ != nullptr)
                help_->showTopic(topic);
        });
    }
    // Enter runs the action (while a line is selected); no other button takes it over.
    for (QPushButton* button : {action_, cancel_, helpButton_})
        if (button != nullptr)
            button->setAutoDefault(false);
    action_->setDefault(true);

    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CRemoteFileDialog::selectionChanged);
    connect(action_, &QPushButton::clicked, this, &CRemoteFileDialog::actionClicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame_);
    layout->addWidget(buttons);
    render();
}

bool CRemoteFileDialog::openHidden()
{
    model_.open();
    waitWhileWorking();
    render();
    return model_.visible();
}

int CRemoteFileDialog::run()
{
    if (!openHidden())
        return QDialog::Rejected;
    return exec();
}

void CRemoteFileDialog::waitWhileWorking()
{
    // The model is back at rest once it shows its list again or has closed.
    waitWhileBusy(model_.onStateChanged, [this] { return model_.busy(); });
}

void CRemoteFileDialog::render()
{
    rendering_ = true;
    frame_->setTitle(QString::fromStdString(model_.frameTitle()));
    const auto& lines = model_.lines();
    list_->clear();
    for (const auto& line : lines) {
        // The model's line is the name, size, date and time separated by tabs: one column each.
        QStringList cells = QString::fromStdString(line.text).split(QLatin1Char('\t'));
        while (cells.size() < kColumns)
            cells << QString();
        auto* item = new QTreeWidgetItem(list_, cells.mid(0, kColumns));
        item->setData(0, Qt::UserRole, line.fileIndex);
    }
    if (const auto selected = model_.selection(); selected && *selected < lines.size())
        list_->setCurrentItem(list_->topLevelItem(static_cast<int>(*selected)));
    else
        list_->clearSelection();
    fitColumns();
    action_->setEnabled(model_.actionEnabled());
    switch (model_.focus()) {
    case RemoteFileDialog::Focus::Cancel:
        cancel_->setFocus();
        break;
    case RemoteFileDialog::Focus::Action:
        action_->setFocus();
        break;
    case RemoteFileDialog::Focus::List:
        list_->setFocus();
        break;
    }
    rendering_ = false;
}

void CRemoteFileDialog::fitColumns()
{
    // At the tab stops, widened where a column's text would otherwise be cut; the list is made wide
    // enough to show the time without scrolling.
    const DialogUnits units(font());
    int start = 0;
    int width = 0;
    for (int column = 0; column < kColumns; ++column) {
        list_->resizeColumnToContents(column);
        const int fitted = list_->header()->sectionSize(column);
        if (column + 1 < kColumns) {
            const int stop = RemoteFileDialog::kTabStops[column];
            list_->header()->resizeSection(column, std::max(units.x(stop - start), fitted));
            start = stop;
        }
        width += list_->header()->sectionSize(column);
    }
    width += 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width();
    list_->setMinimumWidth(std::max(units.x(kListWidthUnits), width));
}

void CRemoteFileDialog::selectionChanged()
{
    if (rendering_)
        return;
    const auto selected = list_->selectedItems();
    if (selected.isEmpty())
        model_.select(std::nullopt);
    else
        model_.select(static_cast<std::size_t>(list_->indexOfTopLevelItem(selected.front())));
    action_->setEnabled(model_.actionEnabled());
}

void CRemoteFileDialog::actionClicked()
{
    if (!model_.actionEnabled())
        return;
    action_->setEnabled(false);
    model_.action();
    waitWhileWorking();
    if (model_.closed()) {
        done(model_.actionSucceeded() ? QDialog::Accepted : QDialog::Rejected);
        return;
    }
    render();
}

void CRemoteFileDialog::done(int result)
{
    // Escape or the window's close button while a step runs: the step's own end decides.
    if (model_.state() == RemoteFileDialog::State::Working)
        return;
    if (!model_.closed())
        model_.cancel();
    QDialog::done(result);
}

}  // namespace rigwell
