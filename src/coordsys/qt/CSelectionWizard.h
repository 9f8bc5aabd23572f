#pragma once

#include "coordsys/SelectionWizard.h"
#include "cscomponents/ICsSelect.h"

#include <QWizard>

class QLineEdit;
class QListWidget;

namespace rigwell {

class PictureView;

// The selection wizard's window: the zone groups on the first page, the group's zones (or the
// search's) on the second. It only binds to the display-free SelectionWizard.
class CSelectionWizard : public QWizard {
public:
    CSelectionWizard(SelectionWizard& model, QWidget* parent = nullptr);

    QListWidget* groupList() const { return groups_; }
    QListWidget* zoneList() const { return zones_; }
    QLineEdit* searchField() const { return search_; }
    PictureView* areaView() const { return area_; }

private:
    void showEntries();

    SelectionWizard& model_;
    QListWidget* groups_ = nullptr;
    QListWidget* zones_ = nullptr;
    QLineEdit* search_ = nullptr;
    PictureView* area_ = nullptr;
};

// Shows the wizard modally over the active window when the selection component asks for it.
class QtSelectionView : public cs::ICsSelectionView {
public:
    bool runWizard(cs::ICsSelect& model) override;
};

}  // namespace rigwell
