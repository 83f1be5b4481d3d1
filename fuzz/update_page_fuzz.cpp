// The update page as it comes from the network: any bytes give four texts, each of them a
// run of the page's GBK text, without fault.
#include <cstdint>
#include <cstdlib>

#include "online/update_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velnor::ByteSet body(data, data + size);
    const velnor::UpdatePage page = velnor::readUpdatePage(body);
    const velnor::Text text = velnor::utf8ToGbk(body);
    for (const velnor::Text* field : {&page.versionText, &page.versionId, &page.downloadUrl, &page.notes})
        if (!field->empty() && text.find(*field) == velnor::Text::npos) std::abort();
    return 0;
}
