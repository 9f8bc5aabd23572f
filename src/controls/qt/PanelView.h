#pragma once

#include "controls/ControlPanel.h"
#include "controls/qt/DialogUnits.h"

#include <QButtonGroup>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rigwell {

class ListBox;

// Renders any ControlPanel (a record page, a page dialog, the configuration file window's own
// controls) as Qt widgets placed by their dialog-unit rectangles, keeps them in step with the models
// and forwards what the user does to the models' user operations. It holds no page logic.
class PanelView : public QWidget {
    Q_OBJECT
public:
    // sizeUnits: the view's size in dialog units when the panel's own rectangle is empty.
    // reservedMnemonics: the mnemonics (lower case) of the window around the view; the panel's
    // controls whose mnemonic is among them or repeats one of the panel show another letter.
    PanelView(ControlPanel& panel, QWidget* parent = nullptr, QSize sizeUnits = {}, std::string reservedMnemonics = {});
    ~PanelView() override;

    // The panel is gone or about to go: the view no longer touches it and ignores its widgets.
    void detach();

    // The widget of a control (for tests and for the window's own layout), or nullptr.
    QWidget* widgetOf(const std::string& id) const;
    const DialogUnits& units() const { return units_; }
    // The mnemonics the view's controls use, with the reserved ones.
    const std::string& mnemonics() const { return mnemonics_; }

    // Pixels by which a rectangle moves and grows beyond its dialog-unit place: how a window that the
    // user enlarged lays out its own controls.
    struct Stretch {
        int dx = 0;
        int dy = 0;
        int dw = 0;
        int dh = 0;
    };
    // For one control of the panel, or (setSelfStretch) for the view itself; set again to change it.
    void setStretch(const std::string& id, Stretch stretch);
    void setSelfStretch(Stretch stretch);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* makeWidget(Control& control);
    QWidget* makeColumnList(ListBox& model);
    void takeSelection(ListBox& model, const std::vector<bool>& shown);
    QString shownText(const Control& control);
    bool moveInRadioGroup(const Control& from, int step);
    void update(const Control& control, ControlChange change);
    void updateAll(const Control& control);
    void panelChanged();
    void placeSelf();
    void setBuddies();
    Control* controlOf(QObject* widget) const;
    // The right edge, in dialog units, up to which a drop-down list may widen to show its longest
    // item: the next control to its right on the same row, the frame around it or the panel's edge.
    int roomRight(const Control& control) const;
    // A drop-down list's place widened towards the width that shows its longest item: to the right
    // as far as roomRight, then to the left over what its row's label leaves free; with the
    // leftmost and rightmost pixel it could take.
    struct ChoiceFit {
        QRect rect;
        int leftmost;
        int rightmost;
    };
    ChoiceFit fitChoice(const Control& control, QRect rect, int wanted) const;
    void placeChoiceColumn(const Control& control);
    // Its place in pixels: its dialog-unit rectangle stretched, at least as tall as Qt needs.
    QRect laidOutRect(const Control& control, const QWidget& widget) const;

    ControlPanel* panel_;
    DialogUnits units_;
    QSize sizeUnits_;
    std::map<const Control*, QWidget*> widgets_;
    std::map<QObject*, Control*> controls_;
    std::map<int, QButtonGroup*> radioGroups_;
    std::map<std::string, Stretch> stretches_;
    Stretch selfStretch_;
    std::string mnemonics_;
    // A control's text and the text shown for it (with its mnemonic moved when taken).
    std::map<const Control*, std::pair<std::string, std::string>> shownTexts_;
    int token_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Set while the view writes model state into a widget, so the widget's signals are not taken
    // for the user's actions.
    bool syncing_ = false;
    // Set while a field is being validated: the message box takes the focus, which must not start
    // another validation.
    bool leaving_ = false;
};

}  // namespace rigwell
