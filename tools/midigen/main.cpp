// midigen: writes the main window's background tune as a Standard MIDI File.
//   midigen <output.mid>
#include "arrangement.h"

#include <cstdio>
#include <exception>
#include <fstream>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: midigen <output.mid>\n");
        return 2;
    }
    try {
        const std::vector<std::uint8_t> bytes =
            midigen::midiFileBytes(midigen::arrangeTheme(), midigen::kTicksPerQuarter);
        // write to a side file first so a failed write never leaves a truncated tune behind
        const std::string target = argv[1];
        const std::string partial = target + ".part";
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "midigen: cannot write %s\n", partial.c_str());
                std::remove(partial.c_str());
                return 1;
            }
        }
        if (std::rename(partial.c_str(), target.c_str()) != 0) {
            std::fprintf(stderr, "midigen: cannot replace %s\n", target.c_str());
            std::remove(partial.c_str());
            return 1;
        }
        std::printf("midigen: wrote %s (%zu bytes, %d tracks, %u ticks)\n", target.c_str(), bytes.size(),
                    midigen::kTrackCount, midigen::themeLengthTicks());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "midigen: %s\n", error.what());
        return 1;
    }
    return 0;
}
