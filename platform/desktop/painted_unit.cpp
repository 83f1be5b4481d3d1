/*
 * Paints labels, hyperlinks, picture boxes and picture buttons by hand on a QAbstractButton, so
 * clicks and the pressed state come from Qt while the look comes from a PaintedLook. Each paint
 * fills the back colour, then drawPicture places the art from the ArtCache by the placement that
 * picturePlacement picks for the kind, then drawCaption writes the caption on one line or wrapped
 * by drawWrapped. The caption and the radio check are the only state that changes after
 * construction, and their setters repaint only when the value differs.
 */
#include "platform/desktop/painted_unit.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/desktop/art_cache.h"

namespace velnor {
namespace {

// Maps the look's alignment code to a horizontal Qt alignment; any value other than 1 or 2,
// negative ones too, falls back to left.
Qt::Alignment horizontal(int alignment) {
    switch (alignment) {
        case 1: return Qt::AlignHCenter;
        case 2: return Qt::AlignRight;
        default: return Qt::AlignLeft;
    }
}

// Where in `box` a picture of size `placed` lies: a fitted one is centred.
QRect placedRect(Placement placement, QSize placed, QRect box) {
    switch (placement) {
        case Placement::Stretched: return box;
        // OwnSize is pinned to the widget's origin, not to the box, and keeps the picture's own
        // size even when that overflows the widget.
        case Placement::OwnSize: return QRect(QPoint(0, 0), placed);
        case Placement::Fitted: break;
    }
    // Fitted gets half the spare room on each side: a 40x20 picture in a 100x60 box at 0,0 lands
    // at 30,20. A picture larger than the box gets a negative offset and is centred over it.
    return QRect(box.left() + (box.width() - placed.width()) / 2, box.top() + (box.height() - placed.height()) / 2,
                 placed.width(), placed.height());
}

bool isPictureButton(UnitKind kind) {
    return kind == UnitKind::Button || kind == UnitKind::RadioButton || kind == UnitKind::GraphicButton;
}

}  // namespace

// A picture box's displayMode 0 gives own size, 2 gives fitted, and any other value gives
// stretched; picture buttons always fit, labels and hyperlinks stretch, and every other kind shows
// no picture.
std::optional<Placement> picturePlacement(UnitKind kind, int displayMode) {
    switch (kind) {
        case UnitKind::PictureBox:
            return displayMode == 0 ? Placement::OwnSize : displayMode == 2 ? Placement::Fitted : Placement::Stretched;
        case UnitKind::Button:
        case UnitKind::RadioButton:
        case UnitKind::GraphicButton:
            return Placement::Fitted;
        case UnitKind::Label:
        case UnitKind::Hyperlink:
            return Placement::Stretched;
        default:
            return std::nullopt;
    }
}

// CR LF pairs become single LF first, so one break is one line; without word wrap every remaining
// LF becomes a space, so "a\r\nb" gives "a\nb" when wrapped and "a b" when not.
QString displayText(const QString& caption, bool wordWrap) {
    QString text = caption;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!wordWrap) text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

PaintedUnit::PaintedUnit(PaintedLook look, ArtCache& art, QWidget* parent)
    : QAbstractButton(parent), look_(std::move(look)), art_(art) {
    // The widget gets the look's font as well, so it matches the font drawCaption paints with.
    setFont(look_.font);
}

void PaintedUnit::setCaption(const QString& caption) {
    // An equal caption skips update(), so setting the same text again causes no repaint.
    if (caption == caption_) return;
    caption_ = caption;
    update();
}

void PaintedUnit::setRadioChecked(bool checked) {
    if (checked == radioChecked_) return;
    radioChecked_ = checked;
    update();
}

void PaintedUnit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A transparent label never fills, even with a valid back colour; an invalid colour leaves the
    // background unpainted for every kind.
    if (look_.back.isValid() && look_.kind != UnitKind::TransparentLabel) painter.fillRect(rect(), look_.back);
    drawPicture(painter);
    drawCaption(painter);
}

void PaintedUnit::drawPicture(QPainter& painter) {
    const std::optional<Placement> placement = picturePlacement(look_.kind, look_.displayMode);
    // Nothing is drawn without a picture name, for a kind that takes no picture, or when the cache
    // reports an empty natural size.
    if (look_.picture.empty() || !placement) return;
    QSize natural = art_.naturalSize(look_.picture);
    if (natural.isEmpty()) return;
    // placedSize gives the size to draw for the placement, and placedRect then positions it inside
    // the whole widget rect.
    QRect target = placedRect(*placement, placedSize(*placement, natural, size()), rect());
    if (isPictureButton(look_.kind) && isDown()) target.translate(1, 1);  // pressed: it sinks a little
    // The pixmap is requested at the target size, so the scaling is done by the cache rather than
    // by drawPixmap.
    painter.drawPixmap(target.topLeft(), art_.picture(look_.picture, target.size()));
    // A checked picture radio button gets a 3-pixel orange rounded frame; the 1.5-pixel inset
    // keeps the whole pen width inside the widget.
    if (look_.kind == UnitKind::RadioButton && radioChecked_) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 140, 0), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    }
}

void PaintedUnit::drawCaption(QPainter& painter) {
    // Text kinds always take the caption; picture buttons take it only when they have no picture,
    // and picture boxes never draw it.
    bool hasText = look_.kind == UnitKind::Label || look_.kind == UnitKind::TransparentLabel ||
                   look_.kind == UnitKind::Hyperlink || (isPictureButton(look_.kind) && look_.picture.empty());
    if (!hasText || caption_.isEmpty()) return;
    painter.setFont(look_.font);
    // Without a text colour of its own, the caption takes the palette's window text colour.
    painter.setPen(look_.text.isValid() ? look_.text : palette().color(QPalette::WindowText));
    // Hyperlinks are always centred, whatever their alignment setting.
    int flags = horizontal(look_.kind == UnitKind::Hyperlink ? 1 : look_.alignment);
    if (look_.wordWrap) {
        drawWrapped(painter, displayText(caption_, true), flags);
        return;
    }
    // Unwrapped text is centred vertically, whereas wrapped text starts at the top.
    painter.drawText(rect(), flags | Qt::AlignVCenter | Qt::TextSingleLine, displayText(caption_, false));
}

// Wrapped text from the top. The fonts here space their lines wider than the character
// height that a description gives; where the lines would then not fit the unit, they close
// up, down to the character height, so that a label made for that height shows all of them.
void PaintedUnit::drawWrapped(QPainter& painter, const QString& text, int alignment) {
    QTextOption option{Qt::Alignment(alignment)};
    // This wrap mode breaks inside a word only when that word alone is wider than the unit.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    int lines = 0;
    // Every paragraph is laid out and its lines counted before anything is drawn, because the
    // spacing depends on the total line count.
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        auto& layout = paragraphs.emplace_back(std::make_unique<QTextLayout>(paragraph, look_.font));
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width());
            ++lines;
        }
        layout->endLayout();
    }
    const QFontMetrics metrics(look_.font);
    double spacing = metrics.lineSpacing();
    // With 5 lines at a spacing of 16 pixels, 80 pixels are needed; in a 60-pixel unit the spacing
    // becomes max(pixel size, 60/5 = 12), so a 14-pixel font gives 14. A point-sized font has
    // pixelSize -1, so the floor is then 1.
    if (lines > 0 && lines * spacing > height())
        spacing = std::max<double>(std::max(look_.font.pixelSize(), 1), static_cast<double>(height()) / lines);
    double top = 0;
    for (const auto& layout : paragraphs) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            QTextLine line = layout->lineAt(i);
            // Subtracting line.y() cancels the layout's own vertical position, so each line sits
            // at the running top; the half difference centres the font's natural line in the
            // narrowed slot.
            line.draw(&painter, QPointF(0, top - line.y() + (spacing - metrics.lineSpacing()) / 2));
            top += spacing;
        }
    }
}

}  // namespace velnor
