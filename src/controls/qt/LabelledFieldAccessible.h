#pragma once

#include <QAccessibleWidget>
#include <QLineEdit>

namespace rigwell {

// An edit field named by a radio button or check box (see LabelledFieldAccessible).
class LabelledLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

// Qt links an edit field to the QLabel whose buddy it is, and to nothing else. A field named by the
// radio button or check box beside it (the File page's "As" field) is reported through this interface
// instead: an editable text whose name is that button's text and whose "labelled by" relation is the
// button. The view makes such a field a LabelledLineEdit and names its button with
// setLabelledByButton; installLabelledFieldAccessibility runs once before accessibility asks.
class LabelledFieldAccessible : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    explicit LabelledFieldAccessible(QLineEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text type) const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match = QAccessible::AllRelations) const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

    static void setLabelledByButton(QLineEdit* edit, QWidget* button);
    static QWidget* labellingButton(const QObject* edit);

private:
    QLineEdit* edit() const;
};

void installLabelledFieldAccessibility();

}  // namespace rigwell
