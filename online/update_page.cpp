/*
 * Turns the page's UTF-8 bytes into UTF-16LE and then into GBK, which stops at the first character
 * without a GBK form. It then cuts the four tagged fields out of that text with textBetween.
 */
#include "online/update_page.h"

#include "platform/text/byte_text.h"
#include "platform/text/code_pages.h"

namespace velnor {

ByteSet utf8ToUnicode(const ByteSet& utf8) { return utf8ToUtf16le(utf8); }

Text unicodeToGbk(const ByteSet& units) { return utf16leToGbkUntilUnmappable(units); }

Text utf8ToGbk(const ByteSet& utf8) { return unicodeToGbk(utf8ToUnicode(utf8)); }

Text textBetween(const Text& source, const Text& openTag, const Text& closeTag) {
    // The search starts at position 1. For "[a]xy[/a]" with tag "[a]": p is 1, then 4, the close
    // tag is found at 6, and textMid(4, 2) gives "xy".
    int p = textFind(source, openTag, 1);
    if (p < 0) return {};
    p += textLength(openTag);
    const int q = textFind(source, closeTag, p);
    if (q < 0) return {};
    return textMid(source, p, q - p);
}

// A field comes out empty when its tags lie after the point where the GBK conversion stopped, or
// when either tag is missing.
UpdatePage readUpdatePage(const ByteSet& body) {
    const Text text = utf8ToGbk(body);
    UpdatePage page;
    page.versionText = textBetween(text, "[版本]", "[/版本]");
    page.versionId = textBetween(text, "[版本识别]", "[/版本识别]");
    page.downloadUrl = textBetween(text, "[下载地址]", "[/下载地址]");
    page.notes = textBetween(text, "[更新内容]", "[/更新内容]");
    return page;
}

}  // namespace velnor
