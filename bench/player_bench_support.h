#pragma once
// A headless program with PlayerWindow's description and handlers, in a program folder of
// its own under /tmp, for the player benchmarks.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/program_entry.h"
#include "platform/files/native_path.h"
#include "platform/files/program_folder.h"
#include "platform/headless/headless_backend.h"

namespace velnor::bench {

class BenchProgram {
public:
    BenchProgram() : rt(backend.platform(), handlers), program{rt, {}} {
        std::string pattern = "/tmp/velnor-bench-player-XXXXXX";
        folder = mkdtemp(pattern.data()) ? pattern : "/tmp/velnor-bench-player";
        overrideProgramFolder(folder);
        backend.attach(&rt);
        assembleProgram(handlers, program);
    }
    ~BenchProgram() {
        overrideProgramFolder(std::nullopt);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Writes bytes at program folder + a GBK relative path.
    void writeFile(const Text& relativePath, const std::string& bytes) {
        const std::filesystem::path path = nativePath(programFolder() + relativePath);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string folder;
    HeadlessBackend backend;
    HandlerRegistry handlers;
    Runtime rt;
    Program program;
};

}  // namespace velnor::bench
