// UTF-8 bytes from outside to GBK, the update page's way (cut at the first character without
// a GBK form) and the strict way. What comes out is GBK that reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/update_page.h"
#include "platform/text/code_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velnor::ByteSet bytes(data, data + size);
    const velnor::ByteSet units = velnor::utf8ToUnicode(bytes);
    if (units.size() % 2 != 0) std::abort();
    const velnor::Text gbk = velnor::unicodeToGbk(units);
    if (gbk.find('\0') != velnor::Text::npos) std::abort();
    const std::optional<velnor::Text> back = velnor::utf8ToGbk(std::string_view(velnor::gbkToUtf8(gbk)));
    if (!back || *back != gbk) std::abort();
    (void)velnor::utf8ToGbk(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
