// The program's executable: picks the backend once and runs the program on it.
#include <cstdio>

#include "app/program_entry.h"
#include "platform/files/native_path.h"
#include "platform/files/program_folder.h"
#include "platform/headless/headless_backend.h"

int main() {
    std::fprintf(stderr, "velnor: no display backend is built yet; running headless\n");
    velnor::HeadlessBackend backend(velnor::nativePath(velnor::programFolder()) + "/art");
    velnor::programEntry(backend.platform());
    return 0;
}
