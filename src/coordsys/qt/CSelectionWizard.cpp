/*
 * Binds the widgets of a two-page wizard to a SelectionWizard, which holds the choices. Row
 * changes and typed text go to the model first; the lists, the map and the state of the buttons
 * are then refreshed from it. Entering the second page starts it afresh with an empty search.
 * QtSelectionView::runWizard owns both objects for one modal run and calls finish on the model
 * only after the window was accepted.
 */
#include "coordsys/qt/CSelectionWizard.h"

#include "controls/qt/PicturePainter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWizardPage>

#include <functional>

namespace rigwell {

namespace {

// A page that is complete while its rule says so.
class RulePage : public QWizardPage {
public:
    explicit RulePage(std::function<bool()> complete) : complete_(std::move(complete)) {}
    bool isComplete() const override { return complete_(); }
    // QWizard asks isComplete again only on this signal, so it must follow every model change that
    // affects the rule, or Next and Finish keep their old state.
    void changed() { emit completeChanged(); }

private:
    std::function<bool()> complete_;
};

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The model is kept by reference and must outlive the window.
CSelectionWizard::CSelectionWizard(SelectionWizard& model, QWidget* parent) : QWizard(parent), model_(model)
{
    setWindowTitle(tr("Coordinate System Selection"));
    setOption(QWizard::NoBackButtonOnStartPage);

    auto* groupPage = new RulePage([this] { return model_.canGoNext(); });
    groupPage->setTitle(tr("Zone group"));
    groupPage->setSubTitle(tr("Choose the group of the zone, or a site saved from a DC file."));
    auto* groupLabel = new QLabel(tr("&Groups:"));
    groups_ = new QListWidget;
    groups_->setObjectName("groups");
    groupLabel->setBuddy(groups_);
    // Qt's list views do not report their buddy label; their name says it instead.
    groups_->setAccessibleName(tr("Groups:"));
    for (const auto& group : model_.groups())
        groups_->addItem(text(group));
    auto* groupLayout = new QVBoxLayout(groupPage);
    groupLayout->addWidget(groupLabel);
    groupLayout->addWidget(groups_);
    connect(groups_, &QListWidget::currentRowChanged, this, [this, groupPage](int row) {
        model_.chooseGroup(row);
        groupPage->changed();
    });
    // The first press has already made the row current, so the model knows the group before the
    // page turns.
    connect(groups_, &QListWidget::itemDoubleClicked, this, [this] { next(); });

    auto* zonePage = new RulePage([this] { return model_.canFinish(); });
    zonePage->setTitle(tr("Zone"));
    zonePage->setSubTitle(tr("Choose the zone, or search all groups by name or EPSG code."));
    auto* searchLabel = new QLabel(tr("&Search:"));
    search_ = new QLineEdit;
    search_->setObjectName("search");
    search_->setClearButtonEnabled(true);
    searchLabel->setBuddy(search_);
    auto* zoneLabel = new QLabel(tr("&Zones:"));
    zones_ = new QListWidget;
    zones_->setObjectName("zones");
    zoneLabel->setBuddy(zones_);
    zones_->setAccessibleName(tr("Zones:"));
    auto* zoneLayout = new QVBoxLayout(zonePage);
    zoneLayout->addWidget(searchLabel);
    zoneLayout->addWidget(search_);
    zoneLayout->addWidget(zoneLabel);
    // The chosen zone's area of use beside the list.
    area_ = new PictureView;
    area_->setObjectName("areaOfUse");
    area_->setMinimumSize(240, 200);
    area_->setPicture(model_.areaPicture());
    auto* listAndArea = new QHBoxLayout;
    listAndArea->addWidget(zones_, 1);
    listAndArea->addWidget(area_, 1);
    zoneLayout->addLayout(listAndArea, 1);
    // showEntries blocks the list's signals, so the row handler below does not run and the page
    // has to be told here that its completeness may differ.
    connect(search_, &QLineEdit::textChanged, this, [this, zonePage](const QString& typed) {
        model_.search(typed.toStdString());
        showEntries();
        zonePage->changed();
    });
    connect(zones_, &QListWidget::currentRowChanged, this, [this, zonePage](int row) {
        model_.chooseEntry(row);
        area_->setPicture(model_.areaPicture());
        zonePage->changed();
    });
    // Only closes the window as accepted; runWizard makes the final handover.
    connect(zones_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

    // Pages are numbered from 0 in the order added, which makes the zone page the 1 tested below.
    addPage(groupPage);
    addPage(zonePage);
    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        if (id == 1) {
            search_->clear();
            // Clearing a field that is already empty emits no textChanged, so the list is filled
            // here as well to follow a newly chosen group.
            showEntries();
        }
    });
    resize(760, 460);
}

void CSelectionWizard::showEntries()
{
    // Without this, emptying and reselecting the list could report row changes back to the model
    // and overwrite its chosen entry. The map is therefore refreshed by hand at the end.
    const QSignalBlocker blocker(zones_);
    zones_->clear();
    for (const auto& entry : model_.entries())
        zones_->addItem(text(entry.text));
    zones_->setCurrentRow(model_.entryIndex());
    area_->setPicture(model_.areaPicture());
}

bool QtSelectionView::runWizard(cs::ICsSelect& model)
{
    SelectionWizard wizard(model);
    CSelectionWizard window(wizard, QApplication::activeWindow());
    // A cancelled window never reaches finish. A negative result code also gives false, while a
    // positive notice counts as success.
    return window.exec() == QDialog::Accepted && cs::succeeded(wizard.finish());
}

}  // namespace rigwell
