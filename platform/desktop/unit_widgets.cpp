/*
 * Builds the Qt widget for one unit and keeps it in step with the unit's model. makeUnitWidget
 * chooses between a PaintedUnit for the kinds drawsItself names and a stock Qt widget from
 * makeStandard, wiring the UnitInputs callbacks to the widget's user signals. Later model changes
 * come in through showUnitProperty and showListItems, which find the widget type by dynamic_cast
 * and block signals where a write would otherwise fire a user callback.
 */
#include "platform/desktop/unit_widgets.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>

#include "platform/desktop/fonts.h"
#include "platform/desktop/painted_unit.h"
#include "platform/desktop/qt_text.h"

namespace velnor {
namespace {

// A default colour maps to an invalid QColor, which PaintedUnit reads as having no colour of its
// own.
QColor toQColor(const Color& c) { return c.isDefault ? QColor() : QColor(c.red, c.green, c.blue); }

// The text colour goes to all three text roles, and the back colour goes to the given role and
// turns on auto-fill; a default colour leaves the palette's entry as it is.
void setColours(QWidget* w, const UnitDesc& d, QPalette::ColorRole backRole) {
    QPalette p = w->palette();
    if (!d.textColor.isDefault) {
        p.setColor(QPalette::Text, toQColor(d.textColor));
        p.setColor(QPalette::WindowText, toQColor(d.textColor));
        p.setColor(QPalette::ButtonText, toQColor(d.textColor));
    }
    if (!d.backColor.isDefault) {
        p.setColor(backRole, toQColor(d.backColor));
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

// Buttons and radio buttons draw themselves only when they have a picture, and are stock Qt
// widgets without one; graphic buttons always draw themselves.
bool drawsItself(const UnitDesc& d) {
    switch (d.kind) {
        case UnitKind::Label:
        case UnitKind::TransparentLabel:
        case UnitKind::PictureBox:
        case UnitKind::Hyperlink:
        case UnitKind::GraphicButton:
            return true;
        case UnitKind::Button:
        case UnitKind::RadioButton:
            return !d.picture.empty();
        default:
            return false;
    }
}

QWidget* makePainted(const Unit& u, ArtCache& art, QWidget* parent, UnitInputs& inputs) {
    const UnitDesc& d = *u.desc;
    PaintedLook look;
    look.kind = d.kind;
    look.picture = d.picture;
    look.displayMode = d.displayMode;
    // A transparent label's back colour is dropped here as well as in paintEvent.
    look.back = d.kind == UnitKind::TransparentLabel ? QColor() : toQColor(d.backColor);
    look.text = toQColor(d.textColor);
    look.font = toQFont(d.font);
    look.alignment = d.alignment;
    look.wordWrap = d.wordWrap;
    auto* w = new PaintedUnit(std::move(look), art, parent);
    w->setCaption(toQString(u.caption));
    w->setRadioChecked(u.checked);
    // Labels, transparent labels and picture boxes get no click handler; hyperlinks click like
    // buttons.
    if (d.kind == UnitKind::Button || d.kind == UnitKind::RadioButton || d.kind == UnitKind::GraphicButton ||
        d.kind == UnitKind::Hyperlink)
        QObject::connect(w, &QAbstractButton::clicked, w, [click = inputs.clicked] { click(); });
    return w;
}

QWidget* makeEdit(const Unit& u, QWidget* parent, UnitInputs& inputs) {
    const UnitDesc& d = *u.desc;
    if (d.multiLine) {
        auto* box = new QPlainTextEdit(parent);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setReadOnly(d.editMode == EditMode::ReadOnly);
        box->setPlainText(toQString(u.content));
        box->setFont(toQFont(d.font));
        setColours(box, d, QPalette::Base);
        // QPlainTextEdit has no length limit, so text longer than maxLength is cut after each
        // change and written back with signals blocked, so this handler does not re-enter; with
        // maxLength 5, a paste that gives 8 characters keeps the first 5. QString::size counts
        // UTF-16 units.
        const int maxLength = d.maxLength;
        QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maxLength, edited = inputs.edited] {
            QString text = box->toPlainText();
            if (maxLength > 0 && text.size() > maxLength) {
                QSignalBlocker quiet(box);
                text.truncate(maxLength);
                box->setPlainText(text);
                box->moveCursor(QTextCursor::End);
            }
            // edited always receives the whole content, after any cut.
            edited(text);
        });
        return box;
    }
    auto* line = new QLineEdit(parent);
    line->setFrame(true);
    if (d.maxLength > 0) line->setMaxLength(d.maxLength);
    switch (d.editMode) {
        case EditMode::ReadOnly: line->setReadOnly(true); break;
        case EditMode::Password:
            line->setEchoMode(QLineEdit::Password);
            line->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
            break;
        case EditMode::Integer:
            // Integer mode accepts digits only, so there is no sign; an empty field is accepted
            // too.
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), line));
            break;
        case EditMode::Normal: break;
    }
    // Alignment 1 centres and 2 right-aligns, as in PaintedUnit, with any other value falling back
    // to left.
    line->setAlignment((d.alignment == 1 ? Qt::AlignHCenter : d.alignment == 2 ? Qt::AlignRight : Qt::AlignLeft) |
                       Qt::AlignVCenter);
    line->setFont(toQFont(d.font));
    setColours(line, d, QPalette::Base);
    line->setText(toQString(u.content));
    // textEdited fires only for user edits, not for setText, so a content update from the model is
    // not sent back as an edit.
    QObject::connect(line, &QLineEdit::textEdited, line, [edited = inputs.edited](const QString& text) { edited(text); });
    return line;
}

QWidget* makeList(const Unit& u, QWidget* parent, UnitInputs& inputs) {
    auto* list = new QListWidget(parent);
    list->setFont(toQFont(u.desc->font));
    setColours(list, *u.desc, QPalette::Base);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    showListItems(list, u);
    // A row of -1, as when the list is cleared or loses its current item, is not passed on.
    QObject::connect(list, &QListWidget::currentRowChanged, list, [select = inputs.selected](int row) {
        if (row >= 0) select(row);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                     [list, twice = inputs.itemDoubleClicked](QListWidgetItem* item) { twice(list->row(item)); });
    return list;
}

QWidget* makeStandard(const Unit& u, QWidget* parent, UnitInputs& inputs) {
    const UnitDesc& d = *u.desc;
    switch (d.kind) {
        case UnitKind::Button: {
            auto* button = new QPushButton(toQString(u.caption), parent);
            // A plain button takes the default dialog font and ignores the unit's font and
            // colours.
            button->setFont(defaultDialogFont());
            QObject::connect(button, &QPushButton::clicked, button, [click = inputs.clicked] { click(); });
            return button;
        }
        case UnitKind::RadioButton: {
            auto* radio = new QRadioButton(toQString(u.caption), parent);
            radio->setAutoExclusive(false);  // the runtime keeps the group
            radio->setChecked(u.checked);
            radio->setFont(toQFont(d.font));
            setColours(radio, d, QPalette::Window);
            QObject::connect(radio, &QRadioButton::clicked, radio, [radio, click = inputs.clicked] {
                // Qt has toggled the button already; its state is the model's, which the
                // click sets (a click never unchecks a radio button) and the view shows.
                {
                    QSignalBlocker quiet(radio);
                    radio->setChecked(!radio->isChecked());
                }
                click();
            });
            return radio;
        }
        case UnitKind::EditBox: return makeEdit(u, parent, inputs);
        case UnitKind::GroupBox: {
            auto* group = new QGroupBox(toQString(u.caption), parent);
            group->setFont(toQFont(d.font));
            group->setAutoFillBackground(true);
            setColours(group, d, QPalette::Window);
            return group;
        }
        case UnitKind::ProgressBar: {
            auto* bar = new QProgressBar(parent);
            // A maximum below the minimum is raised to it, so 10..5 becomes 10..10.
            bar->setRange(d.minimum, std::max(d.minimum, d.maximum));
            bar->setValue(u.position);
            bar->setTextVisible(false);
            return bar;
        }
        case UnitKind::ListBox: return makeList(u, parent, inputs);
        default: return nullptr;
    }
}

}  // namespace

QWidget* makeUnitWidget(const Unit& u, ArtCache& art, QWidget* parent, UnitInputs inputs) {
    // Timers, movie units and windows are turned away before drawsItself is asked, so none of them
    // gets a widget.
    if (u.kind() == UnitKind::Timer || u.kind() == UnitKind::Movie || u.kind() == UnitKind::Window) return nullptr;
    QWidget* w = drawsItself(*u.desc) ? makePainted(u, art, parent, inputs) : makeStandard(u, parent, inputs);
    if (!w) return nullptr;
    // Only tab-stop units take focus, by tab or click; all others never take the keyboard focus.
    w->setFocusPolicy(u.desc->tabStop ? Qt::StrongFocus : Qt::NoFocus);
    // A press on a unit belongs to that unit alone, never also to what lies below it.
    w->setAttribute(Qt::WA_NoMousePropagation);
    return w;
}

void showUnitProperty(QWidget* widget, const Unit& u, Role role) {
    switch (role) {
        case Role::Caption:
            // PaintedUnit is tested before QAbstractButton because it is one too, but keeps its
            // caption itself rather than in the button text.
            if (auto* painted = dynamic_cast<PaintedUnit*>(widget)) painted->setCaption(toQString(u.caption));
            else if (auto* button = dynamic_cast<QAbstractButton*>(widget)) button->setText(toQString(u.caption));
            else if (auto* group = dynamic_cast<QGroupBox*>(widget)) group->setTitle(toQString(u.caption));
            break;
        case Role::Content:
            if (auto* line = dynamic_cast<QLineEdit*>(widget)) {
                QString text = toQString(u.content);
                // Only a changed text is written, so echoing a user edit back leaves the cursor
                // and selection in place.
                if (line->text() != text) line->setText(text);
            } else if (auto* box = dynamic_cast<QPlainTextEdit*>(widget)) {
                QString text = toQString(u.content);
                if (box->toPlainText() != text) {
                    QSignalBlocker quiet(box);
                    box->setPlainText(text);
                }
            }
            break;
        case Role::Checked:
            // PaintedUnit is tested first, as for captions; a stock radio button is set with
            // signals blocked, so the change is not reported as a click.
            if (auto* painted = dynamic_cast<PaintedUnit*>(widget)) painted->setRadioChecked(u.checked);
            else if (auto* radio = dynamic_cast<QRadioButton*>(widget)) {
                QSignalBlocker quiet(radio);
                radio->setChecked(u.checked);
            }
            break;
        case Role::Position:
            if (auto* bar = dynamic_cast<QProgressBar*>(widget)) bar->setValue(u.position);
            break;
        case Role::CurrentSelection:
            if (auto* list = dynamic_cast<QListWidget*>(widget)) {
                QSignalBlocker quiet(list);
                list->setCurrentRow(u.selection);
                // A negative selection also clears any selection left highlighted in the list.
                if (u.selection < 0) list->clearSelection();
            }
            break;
        default: break;
    }
}

void showListItems(QWidget* widget, const Unit& u) {
    auto* list = dynamic_cast<QListWidget*>(widget);
    if (!list) return;
    // The list is rebuilt with signals blocked, so clearing and refilling it do not report row
    // changes to the runtime.
    QSignalBlocker quiet(list);
    list->clear();
    for (const Text& item : u.items) list->addItem(toQString(item));
    list->setCurrentRow(u.selection);
    if (u.selection < 0) list->clearSelection();
}

QList<QWidget*> mouseTargets(QWidget* widget) {
    QList<QWidget*> targets{widget};
    // A scroll area takes mouse events on its viewport rather than on the widget itself, so both
    // are listed.
    if (auto* area = dynamic_cast<QAbstractScrollArea*>(widget)) targets.append(area->viewport());
    return targets;
}

}  // namespace velnor
