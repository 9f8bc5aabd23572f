/*
 * Presents a line edit that a button names to assistive technology as an editable text. The view
 * marks the field through setLabelledByButton, which stores the button on the edit itself. When
 * accessibility asks for an interface, the installed factory recognises the field by its class
 * name and wraps it. From then on name and relation are looked up through the stored button, while
 * value, selection and cursor are read from the edit at the time of the call. Nothing is cached
 * here, so answers follow the widgets as they change.
 */
#include "controls/qt/LabelledFieldAccessible.h"

#include <QAbstractButton>
#include <QPointer>

namespace rigwell {

namespace {

// Written by setLabelledByButton and read by labellingButton; both must use the same key.
constexpr const char* kButtonProperty = "rigwellLabelledBy";

QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    // Asked with the most derived class name first, before Qt's own factory gets "QLineEdit".
    if (className != QLatin1String(LabelledLineEdit::staticMetaObject.className()))
        return nullptr;
    // The class name match is what makes this cast valid. Qt takes ownership of the interface a
    // factory returns.
    return new LabelledFieldAccessible(static_cast<QLineEdit*>(object));
}

// The button's text as a screen reader says it: without the mnemonic marks.
QString spoken(const QString& text)
{
    // "Save &As" gives "Save As" and "R&&D" gives "R&D": a mark is skipped and the character after
    // it is copied, even a second mark. A mark at the very end has nothing to skip to and stays.
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

}  // namespace

void installLabelledFieldAccessibility()
{
    // The static is initialised on the first call only, so each new view may call this without
    // adding the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    (void)installed;
}

LabelledFieldAccessible::LabelledFieldAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

QLineEdit* LabelledFieldAccessible::edit() const
{
    // Holds because the constructor accepts nothing but a QLineEdit.
    return static_cast<QLineEdit*>(widget());
}

void LabelledFieldAccessible::setLabelledByButton(QLineEdit* edit, QWidget* button)
{
    // The guarded pointer turns null when the button is destroyed, so the edit may outlive it.
    edit->setProperty(kButtonProperty, QVariant::fromValue(QPointer<QWidget>(button)));
}

QWidget* LabelledFieldAccessible::labellingButton(const QObject* edit)
{
    const QVariant value = edit->property(kButtonProperty);
    // Null means either that no button was set or that it has since been destroyed; callers handle
    // both alike.
    return value.isValid() ? value.value<QPointer<QWidget>>().data() : nullptr;
}

void* LabelledFieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The casts move the pointer to the right base subobject. With several bases, a plain this
    // passed as void* would give the caller a wrong address.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LabelledFieldAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !edit()->isReadOnly();
    s.readOnly = edit()->isReadOnly();
    s.selectableText = true;
    return s;
}

QString LabelledFieldAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return edit()->text();
    // A name set on the widget itself wins over the button's text. Without a button the cast
    // yields null and the base class answers.
    if (type == QAccessible::Name && edit()->accessibleName().isEmpty()) {
        if (auto* button = qobject_cast<QAbstractButton*>(labellingButton(edit())))
            return spoken(button->text());
    }
    return QAccessibleWidget::text(type);
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> LabelledFieldAccessible::relations(
    QAccessible::Relation match) const
{
    auto found = QAccessibleWidget::relations(match);
    if (match & QAccessible::Label) {
        if (QWidget* button = labellingButton(edit()))
            found.append({QAccessible::queryAccessibleInterface(button), QAccessible::Label});
    }
    return found;
}

void LabelledFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, number 0. Any other index leaves both offsets at
    // zero.
    if (selectionIndex != 0 || !edit()->hasSelectedText())
        return;
    *startOffset = edit()->selectionStart();
    *endOffset = *startOffset + static_cast<int>(edit()->selectedText().size());
}

int LabelledFieldAccessible::selectionCount() const
{
    return edit()->hasSelectedText() ? 1 : 0;
}

void LabelledFieldAccessible::addSelection(int startOffset, int endOffset)
{
    // There is no second selection to add, so this replaces the current one.
    setSelection(0, startOffset, endOffset);
}

void LabelledFieldAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        edit()->deselect();
}

void LabelledFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    // The edit wants a start and a length, while callers give an exclusive end: 2 to 5 becomes
    // start 2, length 3.
    if (selectionIndex == 0)
        edit()->setSelection(startOffset, endOffset - startOffset);
}

int LabelledFieldAccessible::cursorPosition() const
{
    return edit()->cursorPosition();
}

void LabelledFieldAccessible::setCursorPosition(int position)
{
    edit()->setCursorPosition(position);
}

QString LabelledFieldAccessible::text(int startOffset, int endOffset) const
{
    return edit()->text().mid(startOffset, endOffset - startOffset);
}

int LabelledFieldAccessible::characterCount() const
{
    return static_cast<int>(edit()->text().size());
}

QRect LabelledFieldAccessible::characterRect(int) const
{
    return {};
}

int LabelledFieldAccessible::offsetAtPoint(const QPoint& point) const
{
    // The point comes in screen coordinates, the edit expects its own.
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

void LabelledFieldAccessible::scrollToSubstring(int startIndex, int)
{
    // Moving the cursor makes the edit scroll to it, so the user's cursor position changes too.
    edit()->setCursorPosition(startIndex);
}

QString LabelledFieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = offset;
    return {};
}

// Edits through the bus go the way typing goes: textEdited reaches the model.
void LabelledFieldAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void LabelledFieldAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void LabelledFieldAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    // insert writes over the selection. An empty range selects nothing and just puts the cursor at
    // the offset, so the same two calls serve insertion, and empty text serves deletion.
    edit()->setSelection(startOffset, endOffset - startOffset);
    edit()->insert(text);
}

}  // namespace rigwell
