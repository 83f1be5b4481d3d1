// The 58 lessons of the online sample course. The addresses are settings of ours, one per
// title, all kept here; the hosts are children's sites under a reserved test domain.
#include "forms/sample_course.h"

#include <stdexcept>

namespace velnor::forms {
namespace {

// One lesson; item() joins its title and address into one list line.
struct SampleLesson {
    const char* title;    // GBK, at most 16 bytes
    const char* address;  // absolute address of an SWF file
};

// Each entry becomes one list item in this order, so index i of sampleCourseItems() comes from
// kLessons[i].
const SampleLesson kLessons[] = {
    {"小故事爸妈吵架了", "http://stories.kids-flash.example/swf/parents-quarrel.swf"},
    {"坏心眼的鹧鸪", "http://stories.kids-flash.example/swf/mean-partridge.swf"},
    {"小老鼠奇遇记", "http://stories.kids-flash.example/swf/little-mouse-adventure.swf"},
    {"电子琴来弹一点呀", "http://songs.kids-flash.example/swf/keyboard-play.swf"},
    {"同一首歌", "http://songs.kids-flash.example/swf/one-song.swf"},
    {"中文童谣白兔过桥", "http://songs.kids-flash.example/swf/rabbit-bridge.swf"},
    {"两只麻雀", "http://songs.kids-flash.example/swf/two-sparrows.swf"},
    {"如果幸福你就拍拍", "http://songs.kids-flash.example/swf/clap-your-hands.swf"},
    {"弯弯的月亮", "http://songs.kids-flash.example/swf/crescent-moon.swf"},
    {"数字歌谣(1-10)", "http://songs.kids-flash.example/swf/numbers-1-10.swf"},
    {"蓝精灵", "http://songs.kids-flash.example/swf/blue-elves.swf"},
    {"找朋友", "http://songs.kids-flash.example/swf/find-a-friend.swf"},
    {"摇篮曲", "http://songs.kids-flash.example/swf/lullaby.swf"},
    {"小鼠上灯台", "http://songs.kids-flash.example/swf/mouse-on-lamp.swf"},
    {"摘星星做眼睛", "http://songs.kids-flash.example/swf/star-eyes.swf"},
    {"跟我做", "http://songs.kids-flash.example/swf/do-as-i-do.swf"},
    {"采蘑菇的姑娘", "http://songs.kids-flash.example/swf/mushroom-girl.swf"},
    {"爱眼健康歌", "http://songs.kids-flash.example/swf/healthy-eyes.swf"},
    {"拔萝卜", "http://songs.kids-flash.example/swf/pull-the-radish.swf"},
    {"猴子偷蛋(故事)", "http://stories.kids-flash.example/swf/monkey-eggs.swf"},
    {"老太婆与医生故事", "http://stories.kids-flash.example/swf/old-woman-doctor.swf"},
    {"咖啡的故事", "http://stories.kids-flash.example/swf/coffee-story.swf"},
    {"看父相子（故事", "http://stories.kids-flash.example/swf/father-and-son.swf"},
    {"小猪搬西瓜", "http://stories.kids-flash.example/swf/piglet-watermelon.swf"},
    {"农夫与争吵儿子们", "http://stories.kids-flash.example/swf/farmer-sons.swf"},
    {"猪爸爸和猪女儿", "http://stories.kids-flash.example/swf/pig-father-daughter.swf"},
    {"笑林寺之中秋节", "http://stories.kids-flash.example/swf/mid-autumn.swf"},
    {"聪明的小狐狸", "http://stories.kids-flash.example/swf/clever-fox.swf"},
    {"笨笨的狮子", "http://stories.kids-flash.example/swf/clumsy-lion.swf"},
    {"脸谱大劫案", "http://stories.kids-flash.example/swf/mask-robbery.swf"},
    {"小白兔叮叮", "http://stories.kids-flash.example/swf/white-rabbit-dingding.swf"},
    {"小老鼠做蛋糕", "http://stories.kids-flash.example/swf/mouse-cake.swf"},
    {"驴的故事", "http://stories.kids-flash.example/swf/donkey-story.swf"},
    {"小松鼠找花生", "http://stories.kids-flash.example/swf/squirrel-peanuts.swf"},
    {"无尾与呆头", "http://stories.kids-flash.example/swf/tailless-and-dull.swf"},
    {"学拼音 第一课", "http://learn.kids-flash.example/pinyin/lesson-01.swf"},
    {"学拼音 第二课", "http://learn.kids-flash.example/pinyin/lesson-02.swf"},
    {"学拼音 第三课", "http://learn.kids-flash.example/pinyin/lesson-03.swf"},
    {"学拼音 第四课", "http://learn.kids-flash.example/pinyin/lesson-04.swf"},
    {"学拼音 第十二课", "http://learn.kids-flash.example/pinyin/lesson-12.swf"},
    {"拼音-shi", "http://learn.kids-flash.example/pinyin/shi.swf"},
    {"拼音-z", "http://learn.kids-flash.example/pinyin/z.swf"},
    {"认字：齐", "http://learn.kids-flash.example/hanzi/qi.swf"},
    {"中午（识字）", "http://learn.kids-flash.example/hanzi/noon.swf"},
    {"嘴巴(识字)", "http://learn.kids-flash.example/hanzi/mouth.swf"},
    {"三只小猪第1集", "http://cartoons.kids-flash.example/three-pigs/episode-1.swf"},
    {"三只小猪第2集", "http://cartoons.kids-flash.example/three-pigs/episode-2.swf"},
    {"三只小猪第3集", "http://cartoons.kids-flash.example/three-pigs/episode-3.swf"},
    {"三只小猪第4集", "http://cartoons.kids-flash.example/three-pigs/episode-4.swf"},
    {"神奇的小画家", "http://cartoons.kids-flash.example/swf/magic-painter.swf"},
    {"朵拉建桥", "http://cartoons.kids-flash.example/swf/build-a-bridge.swf"},
    {"巧虎画画", "http://cartoons.kids-flash.example/swf/tiger-draws.swf"},
    {"游戏皇家守卫军2", "http://games.kids-flash.example/swf/royal-guards-2.swf"},
    {"喜羊羊灰太狼找茬", "http://games.kids-flash.example/swf/spot-the-difference.swf"},
    {"宠物连连看2.5版", "http://games.kids-flash.example/swf/pet-match-2-5.swf"},
    {"逃离套房客厅", "http://games.kids-flash.example/swf/escape-the-suite.swf"},
    {"益智果冻无敌版", "http://games.kids-flash.example/swf/jelly-puzzle.swf"},
    {"拉拉钓鱼", "http://games.kids-flash.example/swf/lala-fishing.swf"},
};

// The title filled with spaces to exactly the column width. A title that does not fit
// would shift its address into the column, so it stops the build of the list instead.
Text item(const SampleLesson& lesson) {
    // size() counts bytes, not characters. In GBK a Chinese character takes two bytes, so eight of
    // them use 16 bytes of the column.
    Text title = lesson.title;
    // Both sides are size_t, so the comparison is unsigned. A title exactly as long as the column
    // passes and gets no padding.
    if (title.size() > static_cast<size_t>(kSampleTitleColumnBytes))
        throw std::logic_error("sample lesson title longer than its column: " + title);
    // Appends column minus title length spaces; for a 10-byte title and a 16-byte column that is
    // 6. The check above keeps the subtraction from wrapping around.
    title.append(static_cast<size_t>(kSampleTitleColumnBytes) - title.size(), ' ');
    // The address always starts at byte offset kSampleTitleColumnBytes, so each item can be split
    // at that fixed offset.
    return title + lesson.address;
}

// Stops at the first title that is too long. The logic_error propagates out of the static
// initialization in sampleCourseItems().
std::vector<Text> buildItems() {
    std::vector<Text> items;
    // Keeps kLessons' order; there is no sorting or removal of duplicates.
    for (const SampleLesson& lesson : kLessons) items.push_back(item(lesson));
    return items;
}

}  // namespace

// Function-local static, built on first call. If buildItems() throws, the static stays
// uninitialized and the next call tries again. player_windows uses it to fill the sample course
// window's list.
const std::vector<Text>& sampleCourseItems() {
    static const std::vector<Text> items = buildItems();
    return items;
}

}  // namespace velnor::forms
