#pragma once
// Unit names shared by the player windows' descriptions and their handlers. Both player
// windows use the same names. The names are GBK: include this header only from
// translation units compiled with velnor_gbk_texts (never from a Qt one).
namespace velnor::forms::player_units {

inline constexpr const char* kStudyTimer = "时钟2";       // PlayerWindow only
inline constexpr const char* kDownloadLink = "超级链接框1";
inline constexpr const char* kLoopCaption = "标签1";
inline constexpr const char* kShowList = "显示列表";
inline constexpr const char* kProgressBar = "进度条1";
inline constexpr const char* kProgressTimer = "时钟1";
inline constexpr const char* kLoopOneRadio = "单选框2";
inline constexpr const char* kLoopAllRadio = "单选框1";
inline constexpr const char* kPause = "停止";
inline constexpr const char* kNext = "下一个";
inline constexpr const char* kPrevious = "上一个";
inline constexpr const char* kFullScreen = "全屏";
inline constexpr const char* kPlay = "播放";
inline constexpr const char* kControlBar = "分组框1";
inline constexpr const char* kLessonList = "播放列表框";
inline constexpr const char* kMovie = "Flash播放器1";

}  // namespace velnor::forms::player_units

namespace velnor::forms::no_lessons_units {

inline constexpr const char* kSampleLink = "超级链接框2";
inline constexpr const char* kNotice = "标签2";
inline constexpr const char* kCourseLink = "超级链接框1";
inline constexpr const char* kNote = "标签1";
inline constexpr const char* kLogo = "图片框1";

}  // namespace velnor::forms::no_lessons_units
