#include "platform/desktop/painted_unit.h"

#include <QPainter>

#include "platform/desktop/art_cache.h"

namespace velnor {
namespace {

Qt::Alignment horizontal(int alignment) {
    switch (alignment) {
        case 1: return Qt::AlignHCenter;
        case 2: return Qt::AlignRight;
        default: return Qt::AlignLeft;
    }
}

// A picture of another size than its unit keeps its proportions and is centred.
QRect fittedRect(QSize picture, QRect box) {
    QSize fitted = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return QRect(box.left() + (box.width() - fitted.width()) / 2, box.top() + (box.height() - fitted.height()) / 2,
                 fitted.width(), fitted.height());
}

bool isPictureButton(UnitKind kind) {
    return kind == UnitKind::Button || kind == UnitKind::RadioButton || kind == UnitKind::GraphicButton;
}

}  // namespace

QString displayText(const QString& caption, bool wordWrap) {
    QString text = caption;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!wordWrap) text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

PaintedUnit::PaintedUnit(PaintedLook look, ArtCache& art, QWidget* parent)
    : QAbstractButton(parent), look_(std::move(look)), art_(art) {
    setFont(look_.font);
}

void PaintedUnit::setCaption(const QString& caption) {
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
    if (look_.back.isValid() && look_.kind != UnitKind::TransparentLabel) painter.fillRect(rect(), look_.back);
    drawPicture(painter);
    drawCaption(painter);
}

void PaintedUnit::drawPicture(QPainter& painter) {
    if (look_.picture.empty() || look_.kind == UnitKind::TransparentLabel) return;
    QSize natural = art_.naturalSize(look_.picture);
    if (natural.isEmpty()) return;
    QRect target = rect();
    if (look_.kind == UnitKind::PictureBox && look_.displayMode == 0) {
        target = QRect(QPoint(0, 0), natural);
    } else if ((look_.kind == UnitKind::PictureBox && look_.displayMode == 2) || isPictureButton(look_.kind)) {
        target = fittedRect(natural, rect());
    }
    if (isPictureButton(look_.kind) && isDown()) target.translate(1, 1);  // pressed: it sinks a little
    painter.drawPixmap(target.topLeft(), art_.picture(look_.picture, target.size()));
    if (look_.kind == UnitKind::RadioButton && radioChecked_) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 140, 0), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    }
}

void PaintedUnit::drawCaption(QPainter& painter) {
    bool hasText = look_.kind == UnitKind::Label || look_.kind == UnitKind::TransparentLabel ||
                   look_.kind == UnitKind::Hyperlink || (isPictureButton(look_.kind) && look_.picture.empty());
    if (!hasText || caption_.isEmpty()) return;
    painter.setFont(look_.font);
    painter.setPen(look_.text.isValid() ? look_.text : palette().color(QPalette::WindowText));
    int flags = horizontal(look_.kind == UnitKind::Hyperlink ? 1 : look_.alignment);
    flags |= look_.wordWrap ? (Qt::AlignTop | Qt::TextWordWrap) : (Qt::AlignVCenter | Qt::TextSingleLine);
    painter.drawText(rect(), flags, displayText(caption_, look_.wordWrap));
}

}  // namespace velnor
