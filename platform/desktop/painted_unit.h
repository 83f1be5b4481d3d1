#pragma once
// The units that draw themselves: labels, transparent labels, picture boxes, hyperlink
// boxes and the buttons, radio buttons and graphic buttons that show a picture. A picture
// button shows only its picture (the picture carries the words); a checked picture radio
// button shows a frame around it.
#include <optional>
#include <string>

#include <QAbstractButton>
#include <QColor>
#include <QFont>

#include "platform/desktop/art_cache.h"
#include "platform/runtime/unit_kinds.h"

namespace velnor {

struct PaintedLook {
    UnitKind kind = UnitKind::Label;
    std::string picture;   // art resource, empty for none
    int displayMode = 0;   // picture box: 0 own size, 1 stretched, 2 fitted and centred
    QColor back;           // invalid: no background of its own
    QColor text;
    QFont font;
    int alignment = 0;     // 0 left, 1 centred, 2 right
    bool wordWrap = false;
};

class PaintedUnit : public QAbstractButton {
public:
    PaintedUnit(PaintedLook look, ArtCache& art, QWidget* parent);

    void setCaption(const QString& caption);
    void setRadioChecked(bool checked);
    bool radioChecked() const { return radioChecked_; }
    const PaintedLook& look() const { return look_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void drawPicture(QPainter& painter);
    void drawCaption(QPainter& painter);
    void drawWrapped(QPainter& painter, const QString& text, int alignment);

    PaintedLook look_;
    ArtCache& art_;
    QString caption_;
    bool radioChecked_ = false;
};

// How a unit of `kind` places its picture; none for a kind that shows no picture.
std::optional<Placement> picturePlacement(UnitKind kind, int displayMode);

// The text with its CR LF line breaks as Qt draws them.
QString displayText(const QString& caption, bool wordWrap);

}  // namespace velnor
