#pragma once
// Unit names shared by UpdateWindow's and HelpWindow's descriptions and their handlers.
// The names are GBK: include this header only from translation units compiled with
// velnor_gbk_texts (never from a Qt one).
namespace velnor::forms::update_units {

inline constexpr const char* kNotesHeading = "标签2";
inline constexpr const char* kNotes = "编辑框1";
inline constexpr const char* kCurrentVersion = "当前版本标签2";
inline constexpr const char* kIdleTimer = "时钟2";
inline constexpr const char* kDownloadButton = "应用更新_按钮";
inline constexpr const char* kLatestVersion = "版本_标签";
inline constexpr const char* kHint = "提示_标签";
inline constexpr const char* kProgressBar = "进度条1";
inline constexpr const char* kProgressText = "下载百分百_标签";
inline constexpr const char* kGroup = "分组框1";
inline constexpr const char* kProgressTimer = "时钟1";
inline constexpr const char* kBarFrame = "标签1";

}  // namespace velnor::forms::update_units

namespace velnor::forms::help_units {

inline constexpr const char* kMailListLink = "超级链接框1";
inline constexpr const char* kSubscribeButton = "图形按钮1";

}  // namespace velnor::forms::help_units
