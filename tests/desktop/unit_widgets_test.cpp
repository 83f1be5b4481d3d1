// Small descriptions drawn on the desktop: label wrapping, edit boxes, radio groups, lists.
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest/QTest>

#include "platform/desktop/painted_unit.h"
#include "tests/desktop/desktop_fixture.h"

namespace velnor::testing {
namespace {

// The unit's name is converted to GBK here, but `container` is taken as given, so callers pass an
// already encoded name such as gbk("组").
UnitDesc unitOf(UnitKind kind, const char* name, Rect rect, std::string container = {}) {
    UnitDesc d;
    d.kind = kind;
    d.name = gbk(name);
    d.rect = rect;
    d.container = std::move(container);
    return d;
}

// Every test window gets the same place, border style 2 and a white background, so ink checks see
// white behind the text.
WindowDesc windowOf(const char* name, std::vector<UnitDesc> units) {
    WindowDesc w;
    w.name = name;
    w.rect = {40, 40, 400, 300};
    w.borderStyle = 2;
    w.backColor = Color::rgb(255, 255, 255);
    w.units = std::move(units);
    return w;
}

struct WrapCase {
    const char* label;
    const char* caption;
    bool wordWrap;
    // This is the number of separate text lines expected in the drawn label.
    int lines;
};

TEST(DesktopLabels, WrapAtTheWidthAndAtLineBreaksOnlyWhenWordWrapIsOn) {
    // The same long caption is tested with and without wordWrap. A CR LF breaks the line only when
    // wrapping is on, so each pair expects different line counts.
    const WrapCase cases[] = {
        {"long text, wrapped", "宝贝正在学习拼音和汉字，快来一起读一读吧", true, 3},
        {"long text, one line", "宝贝正在学习拼音和汉字，快来一起读一读吧", false, 1},
        {"CR LF, wrapped", "上\r\n下", true, 2},
        {"CR LF, one line", "上\r\n下", false, 1},
    };
    std::vector<UnitDesc> units;
    int y = 0;
    for (const WrapCase& c : cases) {
        UnitDesc d = unitOf(UnitKind::Label, c.label, {0, y, 120, 70});
        d.caption = gbk(c.caption);
        d.wordWrap = c.wordWrap;
        d.textColor = Color::rgb(0, 0, 0);
        d.backColor = Color::rgb(255, 255, 255);
        d.font = Font::sized(16);
        units.push_back(d);
        // The labels are 70 high and stacked 72 apart, so they never overlap.
        y += 72;
    }
    DesktopRig rig;
    rig.open(windowOf("WrapWindow", units));
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget* label = rig.widget("WrapWindow", c.label);
        // darkBands is run on the label's own rendering and compared with the expected line count.
        EXPECT_EQ(darkBands(label->grab().toImage()), c.lines);
    }
}

// A wrapped label made for its font's character height shows all its lines: the lines
// close up where the font's own spacing would push the last one out of the label.
TEST(DesktopLabels, WrappedLinesCloseUpToFitALabelMadeForTheCharacterHeight) {
    // The label is 32 pixels high, exactly two 16-pixel lines of the bold font.
    UnitDesc tight = unitOf(UnitKind::Label, "紧", {0, 0, 160, 32});
    tight.caption = gbk("  请输入家长密码！默认密码：958274");
    tight.wordWrap = true;
    tight.textColor = Color::rgb(0, 0, 0);
    tight.backColor = Color::rgb(255, 255, 255);
    tight.font = Font::sized(16, 700);
    DesktopRig rig;
    rig.open(windowOf("TightWindow", {tight}));
    const QImage drawn = rig.widget("TightWindow", "紧")->grab().toImage();
    // Counts the rows in [from, to) that hold at least one pixel darker than grey 128. The inner
    // loop stops at the first such pixel.
    auto inkRows = [&drawn](int from, int to) {
        int rows = 0;
        for (int y = from; y < to; ++y) {
            bool ink = false;
            for (int x = 0; x < drawn.width() && !ink; ++x) ink = qGray(drawn.pixel(x, y)) < 128;
            rows += ink;
        }
        return rows;
    };
    // Each line's characters fill most of its 16 rows, the second line's included.
    EXPECT_GE(inkRows(0, 16), 12);
    // Requiring 12 of the 16 rows in each half fails when the second line is clipped or pushed
    // below the label.
    EXPECT_GE(inkRows(16, 32), 12) << "the second line is cut off";
}

struct EditCase {
    const char* name;
    EditMode mode;
    int maxLength;
    const char* typed;
    const char* content;   // what the model holds afterwards
    const char* shown;     // what the box shows
};

TEST(DesktopEditBoxes, TypingFollowsTheInputModeAndMaximumLength) {
    // Integer mode drops the letters, so "1a2b3" becomes "123". Length 3 keeps "123" of "12345".
    // Read-only takes nothing. A maxLength of 0 puts no limit on the other cases.
    const EditCase cases[] = {
        {"password", EditMode::Password, 16, "958274", "958274", "******"},
        {"integer", EditMode::Integer, 0, "1a2b3", "123", "123"},
        {"limited", EditMode::Normal, 3, "12345", "123", "123"},
        {"read only", EditMode::ReadOnly, 0, "abc", "", ""},
    };
    std::vector<UnitDesc> units;
    int y = 0;
    for (const EditCase& c : cases) {
        UnitDesc d = unitOf(UnitKind::EditBox, c.name, {10, y, 200, 24});
        d.editMode = c.mode;
        d.maxLength = c.maxLength;
        d.tabStop = true;
        units.push_back(d);
        y += 30;
    }
    DesktopRig rig;
    rig.open(windowOf("EditWindow", units));
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box = dynamic_cast<QLineEdit*>(rig.widget("EditWindow", c.name));
        ASSERT_NE(box, nullptr);
        // The keys go straight to the box. The model's content and the box's display text are then
        // checked separately, so masking is told apart from storage.
        QTest::keyClicks(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(rig.rt.readText({"EditWindow", gbk(c.name)}, Role::Content), gbk(c.content));
        EXPECT_EQ(box->displayText(), QString::fromUtf8(c.shown));
    }
    // A write from a handler shows at once, masked as well.
    rig.rt.writeProperty({"EditWindow", gbk("password")}, Role::Content, gbk("12"));
    EXPECT_EQ(dynamic_cast<QLineEdit*>(rig.widget("EditWindow", "password"))->displayText(), QStringLiteral("**"));
}

// A unit drawn as a PaintedUnit keeps its own checked state; any other radio here is expected to
// be a QRadioButton.
bool shownChecked(QWidget* w) {
    if (auto* painted = dynamic_cast<PaintedUnit*>(w)) return painted->radioChecked();
    return dynamic_cast<QRadioButton*>(w)->isChecked();
}

TEST(DesktopRadioButtons, OneCheckedPerContainerOnScreenAndInTheModel) {
    UnitDesc group = unitOf(UnitKind::GroupBox, "组", {10, 10, 300, 120});
    // 甲 and 乙 share the container 组, so they exclude each other. 丙 has no container and stands
    // alone.
    UnitDesc a = unitOf(UnitKind::RadioButton, "甲", {10, 20, 120, 30}, gbk("组"));
    a.caption = gbk("甲");
    UnitDesc b = unitOf(UnitKind::RadioButton, "乙", {140, 20, 60, 40}, gbk("组"));
    b.picture = "radio_loop_one.svg";
    UnitDesc other = unitOf(UnitKind::RadioButton, "丙", {10, 150, 120, 30});
    other.caption = gbk("丙");
    DesktopRig rig;
    // The group box is listed after the buttons it holds, so parenting must not depend on the
    // order of units.
    rig.open(windowOf("RadioWindow", {a, b, group, other}));
    // For each button, the model is read, the screen is checked to agree with it, and a '1' or '0'
    // is appended in the order 甲, 乙, 丙. For example, "101" means 甲 and 丙 are checked.
    auto checkedNow = [&] {
        std::string s;
        for (const char* n : {"甲", "乙", "丙"}) {
            bool model = rig.rt.readBool({"RadioWindow", gbk(n)}, Role::Checked);
            EXPECT_EQ(shownChecked(rig.widget("RadioWindow", n)), model) << n;
            s += model ? '1' : '0';
        }
        return s;
    };
    EXPECT_EQ(checkedNow(), "000");
    QTest::mouseClick(rig.widget("RadioWindow", "丙"), Qt::LeftButton, {}, QPoint(8, 15));
    QTest::mouseClick(rig.widget("RadioWindow", "甲"), Qt::LeftButton, {}, QPoint(8, 15));
    // 丙 stays checked when 甲 is clicked, because the two are in different containers.
    EXPECT_EQ(checkedNow(), "101");
    QTest::mouseClick(rig.widget("RadioWindow", "乙"), Qt::LeftButton);
    EXPECT_EQ(checkedNow(), "011");
    QTest::mouseClick(rig.widget("RadioWindow", "乙"), Qt::LeftButton);  // a second click keeps it
    EXPECT_EQ(checkedNow(), "011");
    // Writing true to 甲 in the model checks it and unchecks 乙, its partner in the same container.
    rig.rt.writeProperty({"RadioWindow", gbk("甲")}, Role::Checked, true);
    EXPECT_EQ(checkedNow(), "101");
    // The group box clips and carries its radio buttons.
    EXPECT_EQ(rig.widget("RadioWindow", "甲")->parentWidget(), rig.widget("RadioWindow", "组"));
}

TEST(DesktopListBoxes, SelectionAndItemDoubleClickReachTheModel) {
    UnitDesc list = unitOf(UnitKind::ListBox, "列表", {10, 10, 200, 150});
    list.items = {gbk("第一课"), gbk("第二课"), gbk("第三课")};
    list.handlers[Event::ItemDoubleClicked] = "opened";
    DesktopRig rig;
    std::vector<int> openedAt;
    // The handler reads the current selection when the double-click event arrives. It records
    // which row was current then.
    rig.handlers.add("opened", [&](const EventArgs&) {
        openedAt.push_back(rig.rt.readInt({"ListWindow", gbk("列表")}, Role::CurrentSelection));
    });
    rig.open(windowOf("ListWindow", {list}));
    auto* widget = dynamic_cast<QListWidget*>(rig.widget("ListWindow", "列表"));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(rig.rt.readInt({"ListWindow", gbk("列表")}, Role::CurrentSelection), -1);
    EXPECT_EQ(widget->item(1)->text(), QStringLiteral("第二课"));

    QRect second = widget->visualItemRect(widget->item(1));
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(rig.rt.readInt({"ListWindow", gbk("列表")}, Role::CurrentSelection), 1);
    QRect third = widget->visualItemRect(widget->item(2));
    // The plain click selects row 2 first, so the handler run by the double-click reads 2. The
    // single click adds no entry.
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, third.center());  // a double-click's first press
    QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(openedAt, std::vector<int>{2});

    // Runtime calls that add and select items must reach the widget: four rows, with row 3
    // current.
    rig.rt.addListItem({"ListWindow", gbk("列表")}, gbk("第四课"));
    rig.rt.selectListItem({"ListWindow", gbk("列表")}, 3);
    EXPECT_EQ(widget->count(), 4);
    EXPECT_EQ(widget->currentRow(), 3);
}

}  // namespace
}  // namespace velnor::testing
