#pragma once
// The update page: a short UTF-8 text on the maker's server holding four tagged fields.
// Conversion to GBK and reading the fields never fail: any input gives texts, maybe empty.
#include "platform/runtime/types.h"

namespace velnor {

// UTF-16LE code units of UTF-8 bytes, two bytes each; invalid sequences become U+FFFD.
ByteSet utf8ToUnicode(const ByteSet& utf8);
// GBK text of UTF-16LE code units, ending just before the first character that has no GBK
// form (or a NUL character); without one, the whole text.
Text unicodeToGbk(const ByteSet& units);
// The page's GBK text: utf8ToUnicode then unicodeToGbk.
Text utf8ToGbk(const ByteSet& utf8);

// The bytes between the first `openTag` and the first `closeTag` after it; empty when
// either is absent. Nothing is trimmed.
Text textBetween(const Text& source, const Text& openTag, const Text& closeTag);

struct UpdatePage {
    Text versionText;  // [版本]: the latest version, as shown to the user
    Text versionId;    // [版本识别]: compared with the program's own id
    Text downloadUrl;  // [下载地址]: the update program
    Text notes;        // [更新内容]: may span several lines
};

// The four fields of a page body as it came from the server.
UpdatePage readUpdatePage(const ByteSet& body);

}  // namespace velnor
