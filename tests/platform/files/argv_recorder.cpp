// Writes its arguments after the first, each ended by a NUL byte, into the file named by
// the first argument. Writes to a side file and renames it, so the reader never sees a
// half-written list.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string target = argv[1];
    const std::string partial = target + ".partial";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    if (out == nullptr) return 1;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        std::fwrite(arg.c_str(), 1, arg.size() + 1, out);
    }
    if (std::fclose(out) != 0) return 1;
    return std::rename(partial.c_str(), target.c_str()) == 0 ? 0 : 1;
}
