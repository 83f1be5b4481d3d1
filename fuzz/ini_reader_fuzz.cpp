// The settings file as anyone may have edited it: reading any content with any names, and
// a value written where canStore allows it reads back unchanged.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

#include "platform/files/ini_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const velnor::Text section = input.ConsumeRandomLengthString(24);
    const velnor::Text key = input.ConsumeRandomLengthString(24);
    const velnor::Text value = input.ConsumeRandomLengthString(48);
    const std::string content = input.ConsumeRemainingBytesAsString();
    (void)velnor::ini::findValue(content, section, key);
    if (velnor::ini::canStore(section, key, value)) {
        const std::string written = velnor::ini::withValue(content, section, key, value);
        const std::optional<velnor::Text> read = velnor::ini::findValue(written, section, key);
        if (!read || *read != value) std::abort();
    }
    return 0;
}
