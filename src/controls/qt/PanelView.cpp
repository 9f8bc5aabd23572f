#include "controls/qt/PanelView.h"

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ChoiceList.h"
#include "controls/DateTimePicker.h"
#include "controls/GroupFrame.h"
#include "controls/Label.h"
#include "controls/ListBox.h"
#include "controls/Mnemonics.h"
#include "controls/RadioButton.h"
#include "controls/TextField.h"
#include "controls/qt/LabelledFieldAccessible.h"
#include "controls/PictureBox.h"
#include "controls/qt/PicturePainter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <climits>

namespace rigwell {

namespace {

// The model's strings are read as UTF-8.
QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

Qt::Alignment alignmentOf(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case TextAlignment::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft;
}

QDateTime toQt(const DateTimeValue& v)
{
    // Whole seconds in local time; fromQt drops milliseconds in the other direction, so a value
    // survives the round trip.
    return QDateTime(QDate(v.year, v.month, v.day), QTime(v.hour, v.minute, v.second));
}

DateTimeValue fromQt(const QDateTime& t)
{
    return {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(), t.time().second()};
}

// A control whose label text uses "&" for a mnemonic.
bool hasMnemonic(const std::string& text)
{
    // "Save &As" has one, "R&&D" does not, and a mark at the very end does not count, since it has
    // no letter to point at.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&')
                return true;
            // Steps over the second half of a pair, so that in "&&&x" the third mark is still seen
            // as a mnemonic.
            ++i;
        }
    }
    return false;
}

// A label's text as a name: without the mnemonic marks.
QString withoutMnemonic(const std::string& text)
{
    return qt(withoutMnemonicMark(text));
}

// The columns of a list in columns at their tab stops, each widened where its text would be cut;
// the last takes what is left.
void fitColumns(QTreeWidget& list, const ListBox& model, const DialogUnits& units)
{
    // The stops are column ends in dialog units. With an average character width of 7, stops 40
    // and 90 lie at pixels 70 and 158, so the first two columns are at least 70 and 88 wide.
    const auto& stops = model.tabStops();
    int start = 0;
    for (int column = 0; column + 1 < list.columnCount(); ++column) {
        list.resizeColumnToContents(column);
        const int fitted = list.header()->sectionSize(column);
        const auto index = static_cast<std::size_t>(column);
        // A column without a stop gets a width of zero from this, and its fitted width then
        // decides.
        const int stop = index < stops.size() ? stops[index] : start;
        // Subtracting two converted edges, rather than converting the difference, keeps rounding
        // errors from adding up across columns.
        list.header()->resizeSection(column, std::max(units.x(stop) - units.x(start), fitted));
        // The next column is measured from the stop, not from the widened edge, so one wide column
        // does not shrink the one after it.
        start = stop;
    }
    // The last column at its text's width, so that stretching it to the edge never needs more room
    // than the list has.
    if (list.columnCount() > 0)
        list.resizeColumnToContents(list.columnCount() - 1);
}

}  // namespace

PanelView::PanelView(ControlPanel& panel, QWidget* parent, QSize sizeUnits, std::string reservedMnemonics)
    : QWidget(parent), panel_(&panel), units_(font()), sizeUnits_(sizeUnits), mnemonics_(std::move(reservedMnemonics))
{
    // Mnemonics are given out in the panel's order, before any widget shows a text.
    for (const auto& control : panel.controls())
        shownText(*control);
    installLabelledFieldAccessibility();
    build();
    std::weak_ptr<bool> alive = alive_;
    token_ = panel.subscribe([this, alive](const Control& control, ControlChange change) {
        if (!alive.expired())
            update(control, change);
    });
    // The panel cannot forget a panel observer; the weak flag keeps a late call off a gone view.
    panel.subscribePanel([this, alive](const ControlPanel&) {
        if (!alive.expired())
            panelChanged();
    });
    placeSelf();
    panelChanged();
}

PanelView::~PanelView()
{
    // A detached view has no panel left to unsubscribe from.
    if (panel_ != nullptr)
        panel_->unsubscribe(token_);
}

void PanelView::detach()
{
    // The null pointer is what turns the signal handlers, the event filter and update into no-ops.
    // Controls may be destroyed after this call, so nothing here may follow a Control pointer any
    // more.
    panel_ = nullptr;
    controls_.clear();
}

QWidget* PanelView::widgetOf(const std::string& id) const
{
    // The keys of widgets_ may point to destroyed controls after detach, so this test must come
    // before the search.
    if (panel_ == nullptr)
        return nullptr;
    for (const auto& [control, widget] : widgets_)
        if (control->id() == id)
            return widget;
    return nullptr;
}

Control* PanelView::controlOf(QObject* widget) const
{
    auto it = controls_.find(widget);
    // Null for objects that are not the widget of a control, which the event filter relies on.
    return it == controls_.end() ? nullptr : it->second;
}

namespace {

// The width at which a closed list shows its longest item whole.
int wholeItemWidth(const QComboBox& combo)
{
    int text = 0;
    for (int i = 0; i < combo.count(); ++i)
        text = std::max(text, combo.fontMetrics().horizontalAdvance(combo.itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    return combo.style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, combo.fontMetrics().height()), &combo).width();
}

QRect stretched(QRect rect, const PanelView::Stretch& stretch)
{
    return QRect(rect.x() + stretch.dx, rect.y() + stretch.dy, std::max(rect.width() + stretch.dw, 0),
                 std::max(rect.height() + stretch.dh, 0));
}

}  // namespace

void PanelView::placeSelf()
{
    const ControlRect& rect = panel_->rect();
    if (rect.width > 0 && rect.height > 0)
        setGeometry(stretched(units_.rect(rect), selfStretch_));
    else if (sizeUnits_.isValid())
        resize(stretched(QRect(QPoint(), units_.size(sizeUnits_.width(), sizeUnits_.height())), selfStretch_).size());
}

void PanelView::setStretch(const std::string& id, Stretch stretch)
{
    stretches_[id] = stretch;
    if (panel_ == nullptr)
        return;
    for (const auto& [control, widget] : widgets_)
        if (control->id() == id)
            update(*control, ControlChange::Geometry);
}

void PanelView::setSelfStretch(Stretch stretch)
{
    selfStretch_ = stretch;
    if (panel_ != nullptr)
        placeSelf();
}

PanelView::ChoiceFit PanelView::fitChoice(const Control& control, QRect rect, int wanted) const
{
    ChoiceFit fit{rect, rect.x(), std::max(units_.x(roomRight(control)), rect.x() + rect.width())};
    // Into the room that the row's label leaves free on its left.
    constexpr int kGap = 4;
    const ControlRect& laid = control.rect();
    int left = units_.x(kGap);
    for (const auto& other : panel_->controls()) {
        const ControlRect& r = other->rect();
        if (other.get() == &control || r.width <= 0 || r.height <= 0 || !other->isVisible())
            continue;
        if (!(r.y < laid.y + laid.height && laid.y < r.y + r.height))
            continue;
        auto found = widgets_.find(other.get());
        const QWidget* widget = found == widgets_.end() ? nullptr : found->second;
        if (other->kind() == ControlKind::GroupFrame && r.x <= laid.x && r.x + r.width >= laid.x + laid.width) {
            left = std::max(left, units_.x(r.x + kGap));
        } else if (r.x + r.width <= laid.x) {
            int end = units_.x(r.x + r.width);
            auto* label = qobject_cast<const QLabel*>(widget);
            if (label != nullptr && (label->alignment() & Qt::AlignLeft) && !label->wordWrap() &&
                !label->text().contains(QLatin1Char('\n')))
                end = label->x() + label->fontMetrics().horizontalAdvance(label->text().remove(QLatin1Char('&')));
            left = std::max(left, end + units_.x(kGap));
        } else if (r.x < laid.x) {
            // Something already reaches under it from the left: no room there.
            left = rect.x();
            break;
        }
    }
    fit.leftmost = std::min(left, rect.x());
    // To the right first, then to the left.
    const int right = std::min(fit.rightmost, rect.x() + std::max(wanted, rect.width()));
    const int shortOf = std::max(wanted - (right - rect.x()), 0);
    const int x = std::max(fit.leftmost, rect.x() - shortOf);
    fit.rect = QRect(x, rect.y(), right - x, rect.height());
    return fit;
}

QRect PanelView::laidOutRect(const Control& control, const QWidget& widget) const
{
    auto stretch = stretches_.find(control.id());
    QRect rect = stretched(units_.rect(control.rect()), stretch == stretches_.end() ? Stretch{} : stretch->second);
    // A drop-down list's rectangle is its closed height; Qt needs at least its own.
    if (control.kind() == ControlKind::ChoiceList || control.kind() == ControlKind::TextField ||
        control.kind() == ControlKind::DateTimePicker)
        rect.setHeight(std::max(rect.height(), widget.sizeHint().height()));
    return rect;
}

void PanelView::placeChoiceColumn(const Control& control)
{
    // Qt's drop-down button takes more room than the layout allowed for: a closed list widens to
    // show its longest item whole where the panel has room beside it, and the lists of its column
    // (those laid out at the same place across) keep one left and one right edge as far as each
    // has room.
    struct Member {
        QWidget* widget;
        ChoiceFit fit;
    };
    std::vector<Member> column;
    int left = INT_MAX;
    int right = INT_MIN;
    for (const auto& [other, widget] : widgets_) {
        if (other->kind() != ControlKind::ChoiceList || other->rect().x != control.rect().x ||
            other->rect().width != control.rect().width || !other->isVisible())
            continue;
        const ChoiceFit fit = fitChoice(*other, laidOutRect(*other, *widget), wholeItemWidth(*static_cast<QComboBox*>(widget)));
        left = std::min(left, fit.rect.x());
        right = std::max(right, fit.rect.x() + fit.rect.width());
        column.push_back({widget, fit});
    }
    auto self = widgets_.find(&control);
    if (column.empty() && self != widgets_.end()) {
        self->second->setGeometry(fitChoice(control, laidOutRect(control, *self->second),
                                             wholeItemWidth(*static_cast<QComboBox*>(self->second))).rect);
        return;
    }
    for (const Member& member : column) {
        const int x = std::max(left, member.fit.leftmost);
        const int end = std::min(right, member.fit.rightmost);
        member.widget->setGeometry(QRect(x, member.fit.rect.y(), std::max(end - x, member.fit.rect.width()), member.fit.rect.height()));
    }
}

int PanelView::roomRight(const Control& control) const
{
    const ControlRect& rect = control.rect();
    const ControlRect& own = panel_->rect();
    const int panelWidth = own.width > 0 ? own.width : sizeUnits_.width();
    if (panelWidth <= 0)
        return rect.x + rect.width;
    // Keep a frame's or the panel's margin, and a small gap before the next control.
    constexpr int kMargin = 4;
    constexpr int kGap = 2;
    int limit = panelWidth - kMargin;
    const int right = rect.x + rect.width;
    for (const auto& other : panel_->controls()) {
        const ControlRect& r = other->rect();
        if (other.get() == &control || r.width <= 0 || r.height <= 0)
            continue;
        const bool sameRow = r.y < rect.y + rect.height && rect.y < r.y + r.height;
        if (!sameRow)
            continue;
        if (other->kind() == ControlKind::GroupFrame && r.x <= rect.x && r.x + r.width >= right)
            limit = std::min(limit, r.x + r.width - kMargin);
        else if (r.x >= right)
            limit = std::min(limit, r.x - kGap);
    }
    return std::max(limit, right);
}

// Controls whose text is a caption, where "&" marks a mnemonic; a value label shows data as it is.
static bool isCaption(const Control& control)
{
    switch (control.kind()) {
    case ControlKind::Label: return static_cast<const Label&>(control).style() == LabelStyle::Plain ||
                                    static_cast<const Label&>(control).style() == LabelStyle::Heading;
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupFrame: return true;
    default: return false;
    }
}

QString PanelView::shownText(const Control& control)
{
    if (!isCaption(control))
        return qt(control.text());
    auto it = shownTexts_.find(&control);
    if (it == shownTexts_.end() || it->second.first != control.text()) {
        const std::string shown = withFreeMnemonic(control.text(), mnemonics_);
        it = shownTexts_.insert_or_assign(&control, std::make_pair(control.text(), shown)).first;
    }
    return qt(it->second.second);
}

// The arrow keys in a group of radio buttons move to the next button of the group that can be
// used and choose it, as a click would; the group is left with Tab.
bool PanelView::moveInRadioGroup(const Control& from, int step)
{
    const int group = static_cast<const RadioButton&>(from).group();
    std::vector<RadioButton*> buttons;
    for (const auto& control : panel_->controls())
        if (control->kind() == ControlKind::RadioButton && static_cast<RadioButton&>(*control).group() == group &&
            (control.get() == &from || (control->isVisible() && control->isEffectivelyEnabled())))
            buttons.push_back(static_cast<RadioButton*>(control.get()));
    const auto here = std::find(buttons.begin(), buttons.end(), &from);
    if (buttons.size() < 2 || here == buttons.end())
        return false;
    const auto count = static_cast<std::ptrdiff_t>(buttons.size());
    const std::ptrdiff_t next = ((here - buttons.begin()) + step + count) % count;
    RadioButton* target = buttons[static_cast<std::size_t>(next)];
    QPointer<QWidget> widget = widgets_[target];
    target->click();
    if (panel_ != nullptr && widget != nullptr)
        widget->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void PanelView::build()
{
    for (const auto& control : panel_->controls()) {
        QWidget* widget = makeWidget(*control);
        // Both maps must be filled before updateAll, which finds the widget through them, and
        // before events reach the filter.
        widgets_[control.get()] = widget;
        controls_[widget] = control.get();
        widget->setObjectName(qt(control->id()));
        widget->installEventFilter(this);
        updateAll(*control);
    }
    // Frames stay behind the controls they surround.
    for (const auto& [control, widget] : widgets_)
        if (control->kind() == ControlKind::GroupFrame)
            widget->lower();
    // Runs after the loop because a control may be linked to a label that comes later in the
    // panel.
    setBuddies();
}

void PanelView::setBuddies()
{
    // A control linked to its label becomes the label's buddy: the label's mnemonic moves the focus
    // to it, and accessibility reports it "labelled by" the label. A field named by a radio button or
    // check box gets that relation through its own accessible interface.
    const auto& controls = panel_->controls();
    for (const auto& control : controls) {
        const Control* named = control->labelledBy();
        // Skips a namer that has no widget in this view.
        if (named == nullptr || widgets_.count(named) == 0)
            continue;
        QWidget* widget = widgets_[control.get()];
        QWidget* labelWidget = widgets_[named];
        if (auto* label = qobject_cast<QLabel*>(labelWidget)) {
            label->setBuddy(widget);
            // Qt's list views do not report their buddy label; their name says it instead.
            if (qobject_cast<QAbstractItemView*>(widget) != nullptr)
                widget->setAccessibleName(withoutMnemonic(named->text()));
        } else if (named->kind() == ControlKind::GroupFrame) {
            // A frame that names what it surrounds (a list under its frame's title).
            widget->setAccessibleName(withoutMnemonic(named->text()));
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // Takes effect through the LabelledLineEdit that makeWidget chose for such a field;
            // the accessibility factory does not react to a plain QLineEdit.
            LabelledFieldAccessible::setLabelledByButton(edit, labelWidget);
        }
    }
    // Panels not laid out by a form: a label with a mnemonic names the control that follows it.
    for (std::size_t i = 0; i + 1 < controls.size(); ++i) {
        // This second pass only fills gaps: a label that already has a buddy keeps it, and a
        // control with a link of its own is not claimed by its neighbour.
        if (controls[i]->kind() != ControlKind::Label || !hasMnemonic(controls[i]->text()))
            continue;
        // A document label is shown as a text edit, so the cast gives null and it is passed over.
        auto* label = qobject_cast<QLabel*>(widgets_[controls[i].get()]);
        if (label != nullptr && label->buddy() == nullptr && controls[i + 1]->labelledBy() == nullptr)
            label->setBuddy(widgets_[controls[i + 1].get()]);
    }
}

QWidget* PanelView::makeWidget(Control& control)
{
    switch (control.kind()) {
    case ControlKind::Label: {
        auto& model = static_cast<Label&>(control);
        if (model.style() == LabelStyle::Document) {
            auto* document = new QPlainTextEdit(this);
            document->setReadOnly(true);
            document->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            document->setLineWrapMode(QPlainTextEdit::NoWrap);
            return document;
        }
        auto* label = new QLabel(this);
        // Labels also show what receivers and files say (the Receiver Details values): a "<b>" there
        // is text, never markup.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(alignmentOf(model.alignment()));
        if (model.style() == LabelStyle::Heading) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        } else if (model.style() == LabelStyle::Value) {
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        }
        // Rows taller than one line of text hold notes that wrap.
        label->setWordWrap(control.rect().height > 12);
        return label;
    }
    case ControlKind::GroupFrame: return new QGroupBox(this);
    case ControlKind::Button: {
        auto* button = new QPushButton(this);
        auto& model = static_cast<Button&>(control);
        button->setDefault(model.isDefault());
        connect(button, &QPushButton::clicked, this, [this, &model] {
            if (!syncing_ && panel_ != nullptr)
                model.click();
        });
        return button;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(this);
        auto& model = static_cast<CheckBox&>(control);
        connect(box, &QCheckBox::clicked, this, [this, &model, box] {
            if (syncing_ || panel_ == nullptr)
                return;
            model.click();
            if (panel_ != nullptr) {
                QSignalBlocker block(box);
                box->setChecked(model.isChecked());
            }
        });
        return box;
    }
    case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(this);
        auto& model = static_cast<RadioButton&>(control);
        // The model excludes the buttons of a group; Qt's own exclusion would fight it, so each group
        // is a non-exclusive button group. The buttons stay auto-exclusive, which is what makes
        // accessibility report them as radio buttons rather than check boxes.
        QButtonGroup*& group = radioGroups_[model.group()];
        if (group == nullptr) {
            group = new QButtonGroup(this);
            group->setExclusive(false);
        }
        group->addButton(radio);
        connect(radio, &QRadioButton::clicked, this, [this, &model, radio] {
            if (syncing_ || panel_ == nullptr)
                return;
            model.click();
            if (panel_ != nullptr) {
                QSignalBlocker block(radio);
                radio->setChecked(model.isChecked());
            }
        });
        return radio;
    }
    case ControlKind::ChoiceList: {
        auto* combo = new QComboBox(this);
        auto& model = static_cast<ChoiceList&>(control);
        connect(combo, &QComboBox::activated, this, [this, &model, combo](int position) {
            if (syncing_ || panel_ == nullptr)
                return;
            model.choose(position);
            if (panel_ != nullptr && combo->currentIndex() != model.selection()) {
                QSignalBlocker block(combo);
                combo->setCurrentIndex(model.selection());
            }
        });
        return combo;
    }
    case ControlKind::ListBox: {
        auto& model = static_cast<ListBox&>(control);
        if (model.hasColumns())
            return makeColumnList(model);
        auto* list = new QListWidget(this);
        if (model.selectionMode() == ListBox::Selection::Multiple) {
            list->setSelectionMode(QAbstractItemView::MultiSelection);
            // A click, Space or Ctrl+A: what the list shows selected is the user's selection.
            connect(list, &QListWidget::itemSelectionChanged, this, [this, &model, list] {
                if (syncing_ || panel_ == nullptr)
                    return;
                std::vector<bool> shown;
                for (int i = 0; i < list->count(); ++i)
                    shown.push_back(list->item(i)->isSelected());
                takeSelection(model, shown);
            });
        } else {
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            // A user's click or key selects the row; Qt making the first row current when a focused
            // list has none (after its items were replaced) selects nothing and is not a choice.
            connect(list, &QListWidget::itemSelectionChanged, this, [this, &model, list] {
                const auto selected = list->selectedItems();
                if (!syncing_ && panel_ != nullptr && !selected.isEmpty())
                    model.click(list->row(selected.front()));
            });
            // A list whose selection the model cleared may still hold Qt's current row (focus gives
            // it one): a click on that row changes no current row, but it is a choice all the same.
            connect(list, &QListWidget::itemClicked, this, [this, &model, list](QListWidgetItem* item) {
                const int row = list->row(item);
                if (!syncing_ && panel_ != nullptr && row >= 0 && model.selection() != row)
                    model.click(row);
            });
        }
        connect(list, &QListWidget::itemDoubleClicked, this, [this, &model, list](QListWidgetItem* item) {
            if (!syncing_ && panel_ != nullptr)
                model.doubleClick(list->row(item));
        });
        return list;
    }
    case ControlKind::TextField: {
        const Control* named = control.labelledBy();
        auto* edit = named != nullptr && named->kind() != ControlKind::Label ? new LabelledLineEdit(this)
                                                                              : new QLineEdit(this);
        auto& model = static_cast<TextField&>(control);
        connect(edit, &QLineEdit::textEdited, this, [this, &model, edit](const QString& text) {
            if (syncing_ || panel_ == nullptr)
                return;
            if (!model.type(text.toStdString()) && panel_ != nullptr) {
                QSignalBlocker block(edit);
                edit->setText(qt(model.text()));
            }
        });
        // Return takes the value as leaving the field does.
        connect(edit, &QLineEdit::returnPressed, this, [this, &model] {
            if (syncing_ || leaving_ || panel_ == nullptr)
                return;
            leaving_ = true;
            model.leave();
            leaving_ = false;
        });
        return edit;
    }
    case ControlKind::Picture: return new PictureView(this);
    case ControlKind::DateTimePicker: {
        auto& model = static_cast<DateTimePicker&>(control);
        QDateTimeEdit* edit = model.mode() == DateTimePicker::Mode::Date ? static_cast<QDateTimeEdit*>(new QDateEdit(this))
                                                                          : new QTimeEdit(this);
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this, &model](const QDateTime& value) {
            if (!syncing_ && panel_ != nullptr)
                model.pick(fromQt(value));
        });
        connect(edit, &QDateTimeEdit::editingFinished, this, [this, &model] {
            if (!syncing_ && panel_ != nullptr)
                model.leave();
        });
        return edit;
    }
    }
    return new QWidget(this);
}

// The user changed the selection of a list in multiple selection: each item that changed is
// toggled in the model as a click would, so the model's handler sees the user's choice.
void PanelView::takeSelection(ListBox& model, const std::vector<bool>& shown)
{
    for (int i = 0; i < static_cast<int>(shown.size()) && i < model.count() && panel_ != nullptr; ++i)
        if (model.isSelected(i) != shown[static_cast<std::size_t>(i)])
            model.click(i);
}

QWidget* PanelView::makeColumnList(ListBox& model)
{
    auto* list = new QTreeWidget(this);
    list->setColumnCount(static_cast<int>(model.headings().size()));
    QStringList headings;
    for (const auto& heading : model.headings())
        headings << qt(heading);
    list->setHeaderLabels(headings);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->setSectionsMovable(false);
    list->header()->setStretchLastSection(true);
    if (model.selectionMode() == ListBox::Selection::Multiple) {
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this, &model, list] {
            if (syncing_ || panel_ == nullptr)
                return;
            std::vector<bool> shown;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                shown.push_back(list->topLevelItem(i)->isSelected());
            takeSelection(model, shown);
        });
    } else {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this, &model, list] {
            if (syncing_ || panel_ == nullptr)
                return;
            const auto selected = list->selectedItems();
            if (selected.isEmpty())
                model.deselect();
            else
                model.click(list->indexOfTopLevelItem(selected.front()));
        });
    }
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this, &model, list](QTreeWidgetItem* item) {
        if (!syncing_ && panel_ != nullptr)
            model.doubleClick(list->indexOfTopLevelItem(item));
    });
    return list;
}

bool PanelView::eventFilter(QObject* watched, QEvent* event)
{
    if (panel_ == nullptr)
        return QWidget::eventFilter(watched, event);
    Control* control = controlOf(watched);
    if (control == nullptr)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && control->kind() == ControlKind::RadioButton && !syncing_) {
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        const int step = key == Qt::Key_Down || key == Qt::Key_Right ? 1
                         : key == Qt::Key_Up || key == Qt::Key_Left  ? -1
                                                                     : 0;
        if (step != 0 && press->modifiers() == Qt::NoModifier && moveInRadioGroup(*control, step))
            return true;
    }
    if (event->type() == QEvent::FocusIn && !syncing_ && !leaving_) {
        if (!control->hasFocus())
            control->takeFocus();
    } else if (event->type() == QEvent::FocusOut && control->kind() == ControlKind::TextField && !syncing_ &&
               !leaving_) {
        // Switching to another program is not leaving the field.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            leaving_ = true;
            const bool taken = static_cast<TextField*>(control)->leave();
            leaving_ = false;
            // Qt goes on to give the focus to the control the user moved to, after this event; so
            // the refused field takes it back once that has happened.
            if (!taken) {
                QPointer<QWidget> field = static_cast<QWidget*>(watched);
                QTimer::singleShot(0, this, [field] {
                    if (field != nullptr)
                        field->setFocus(Qt::OtherFocusReason);
                });
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PanelView::panelChanged()
{
    if (panel_ == nullptr)
        return;
    placeSelf();
    setVisible(panel_->isShown());
    // Only the enabled state is read again for the controls; their other properties arrive as
    // changes of their own.
    for (const auto& control : panel_->controls())
        update(*control, ControlChange::Enabled);
}

// Items come before Selection because a row must exist to be selected. Focus is left out, so
// copying the state does not move the keyboard focus.
void PanelView::updateAll(const Control& control)
{
    for (ControlChange change : {ControlChange::Geometry, ControlChange::Text, ControlChange::Items,
                                 ControlChange::Selection, ControlChange::Checked, ControlChange::Value,
                                 ControlChange::Visible, ControlChange::Enabled})
        update(control, change);
}

void PanelView::update(const Control& control, ControlChange change)
{
    if (panel_ == nullptr)
        return;
    auto it = widgets_.find(&control);
    if (it == widgets_.end())
        return;
    QWidget* widget = it->second;
    const bool wasSyncing = syncing_;
    syncing_ = true;
    switch (change) {
    case ControlChange::Geometry:
        if (control.kind() == ControlKind::ChoiceList)
            placeChoiceColumn(control);
        else
            widget->setGeometry(laidOutRect(control, *widget));
        break;
    case ControlChange::Text:
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(shownText(control));
        } else if (auto* document = qobject_cast<QPlainTextEdit*>(widget)) {
            document->setPlainText(qt(control.text()));
            document->moveCursor(QTextCursor::End);
            document->ensureCursorVisible();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(shownText(control));
        else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            group->setTitle(shownText(control));
            for (const auto& [named, namedWidget] : widgets_)
                if (named->labelledBy() == &control)
                    namedWidget->setAccessibleName(withoutMnemonic(control.text()));
        }
        else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            auto& field = static_cast<const TextField&>(control);
            edit->setMaxLength(field.maxLength() > 0 ? static_cast<int>(field.maxLength()) : 32767);
            if (edit->text() != qt(control.text()))
                edit->setText(qt(control.text()));
        }
        break;
    case ControlChange::Items:
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            auto& model = static_cast<const ChoiceList&>(control);
            combo->clear();
            for (const auto& item : model.items())
                combo->addItem(qt(item.text));
            combo->setCurrentIndex(model.selection());
            syncing_ = wasSyncing;
            update(control, ControlChange::Geometry);
            syncing_ = true;
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            auto& model = static_cast<const ListBox&>(control);
            list->clear();
            for (const auto& item : model.items())
                list->addItem(qt(item.text));
            syncing_ = wasSyncing;
            update(control, ControlChange::Selection);
            syncing_ = true;
        } else if (auto* columns = qobject_cast<QTreeWidget*>(widget)) {
            auto& model = static_cast<const ListBox&>(control);
            columns->clear();
            for (int i = 0; i < model.count(); ++i) {
                QStringList cells;
                for (const auto& cell : model.cellsOf(i))
                    cells << qt(cell);
                columns->addTopLevelItem(new QTreeWidgetItem(cells));
            }
            fitColumns(*columns, model, units_);
            syncing_ = wasSyncing;
            update(control, ControlChange::Selection);
            syncing_ = true;
        }
        break;
    case ControlChange::Selection:
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            combo->setCurrentIndex(static_cast<const ChoiceList&>(control).selection());
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            auto& model = static_cast<const ListBox&>(control);
            if (model.selectionMode() == ListBox::Selection::Single) {
                const int selected = model.selection();
                if (selected < 0) {
                    list->clearSelection();
                    list->setCurrentRow(-1);
                } else {
                    list->setCurrentRow(selected);
                }
            } else {
                for (int i = 0; i < list->count(); ++i)
                    list->item(i)->setSelected(model.isSelected(i));
            }
        } else if (auto* columns = qobject_cast<QTreeWidget*>(widget)) {
            auto& model = static_cast<const ListBox&>(control);
            if (model.selectionMode() == ListBox::Selection::Single && model.selection() >= 0) {
                columns->setCurrentItem(columns->topLevelItem(model.selection()));
            } else {
                columns->clearSelection();
                for (int i = 0; i < columns->topLevelItemCount(); ++i)
                    columns->topLevelItem(i)->setSelected(model.isSelected(i));
            }
        }
        break;
    case ControlChange::Checked:
        if (control.kind() == ControlKind::CheckBox)
            static_cast<QAbstractButton*>(widget)->setChecked(static_cast<const CheckBox&>(control).isChecked());
        else if (control.kind() == ControlKind::RadioButton)
            static_cast<QAbstractButton*>(widget)->setChecked(static_cast<const RadioButton&>(control).isChecked());
        break;
    case ControlChange::Value:
        if (auto* edit = qobject_cast<QDateTimeEdit*>(widget))
            edit->setDateTime(toQt(static_cast<const DateTimePicker&>(control).value()));
        else if (control.kind() == ControlKind::Picture)
            static_cast<PictureView*>(widget)->setPicture(static_cast<const PictureBox&>(control).picture());
        break;
    case ControlChange::Visible:
        widget->setVisible(control.isVisible());
        // The lists of a column keep their edges together among those on show.
        if (control.kind() == ControlKind::ChoiceList)
            placeChoiceColumn(control);
        break;
    case ControlChange::Enabled: widget->setEnabled(control.isEffectivelyEnabled()); break;
    case ControlChange::Focus:
        if (control.hasFocus() && !widget->hasFocus())
            widget->setFocus(Qt::OtherFocusReason);
        break;
    }
    syncing_ = wasSyncing;
}

}  // namespace rigwell
