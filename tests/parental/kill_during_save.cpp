// Fault test: kills a process at random moments while it saves the settings file, then
// checks what a later start would read. Each run forks a child that saves once (the
// study-time limit, or every fourth run the password, whose hashing comes first); the
// parent kills it with SIGKILL after a random delay spread over the length of a save.
// After each kill the file must hold, byte for byte, either its content before the save
// or that content with the new value, and the reader must take the settings file only:
// temporary files that a kill leaves behind are counted and never read as settings.
// Both outcomes must occur over the runs: kills that came too early for every save, or a
// save that never changes the file, would otherwise pass unseen.
//
//   parental_kill_during_save [runs]      (default 1000; exit code 1 on any fault)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
// Not <chrono>: its C++20 I/O part holds a literal with no GBK form; <thread> brings the
// durations.
#include <thread>

#include "parental/password_check.h"
#include "parental/settings_file.h"
#include "platform/files/ini_document.h"
#include "platform/files/program_folder.h"

namespace {

namespace fs = std::filesystem;
using velnor::Text;

const Text kPasswordSection = "家长密码";
const Text kPasswordKey = "密码";
const Text kLimitSection = "屏保设置";
const Text kLimitKey = "保护时长";

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Tally {
    int runs = 0, old = 0, fresh = 0, faults = 0, strays = 0, killedBeforeExit = 0;
};

// One save in a child process, killed after `delay`; returns whether the kill came first.
bool saveAndKill(bool password, const Text& value, std::chrono::microseconds delay) {
    const pid_t child = fork();
    if (child == 0) {
        const bool ok = password ? velnor::writeParentalPassword(value) : velnor::writeStudyTimeLimit(value);
        _exit(ok ? 0 : 3);
    }
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

// Length of one save of each kind, so the kills fall across the whole of it.
std::chrono::microseconds timeOfSave(bool password) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
        if (password) velnor::writeParentalPassword("calibrate");
        else velnor::writeStudyTimeLimit("0");
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 5;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 1000;
    const fs::path folder = fs::temp_directory_path() / ("velnor-kill-" + std::to_string(getpid()));
    fs::create_directories(folder / "fne");
    velnor::overrideProgramFolder(folder.string());
    const fs::path settings = folder / "fne" / "peizi.ini";
    std::ofstream(settings, std::ios::binary) << "[家长密码]\r\n密码=958274\r\n[屏保设置]\r\n保护时长=30\r\n";

    const std::chrono::microseconds limitSave = timeOfSave(false);
    const std::chrono::microseconds passwordSave = timeOfSave(true);
    std::ofstream(settings, std::ios::binary) << "[家长密码]\r\n密码=958274\r\n[屏保设置]\r\n保护时长=30\r\n";

    std::mt19937 random(12345);
    Tally t;
    for (int i = 0; i < runs; ++i) {
        const bool password = i % 4 == 3;
        const Text value = (password ? "pw " : "") + std::to_string(i);
        const std::string before = readAll(settings);
        const auto span = (password ? passwordSave : limitSave) * 3 / 2;
        std::uniform_int_distribution<long> pick(0, span.count());
        t.killedBeforeExit += saveAndKill(password, value, std::chrono::microseconds(pick(random)));
        ++t.runs;

        // Leftover temporary files: counted, removed, and never what the reader sees.
        for (const auto& entry : fs::directory_iterator(folder / "fne"))
            if (entry.path().filename() != "peizi.ini") {
                ++t.strays;
                fs::remove(entry.path());
            }
        const std::string after = readAll(settings);
        bool sound = false;
        if (after == before) {
            ++t.old;
            sound = true;
        } else if (password) {
            const Text stored = velnor::readStoredPassword();
            sound = velnor::passwordAccepts(stored, value) &&
                    after == velnor::ini::withValue(before, kPasswordSection, kPasswordKey, stored);
            t.fresh += sound;
        } else {
            sound = after == velnor::ini::withValue(before, kLimitSection, kLimitKey, value) &&
                    velnor::readStudyTimeLimit() == value;
            t.fresh += sound;
        }
        if (!sound) {
            ++t.faults;
            std::fprintf(stderr, "run %d: the settings file holds neither the old nor the new content:\n%s\n", i,
                         after.c_str());
        }
    }
    std::printf("runs %d: old content %d, new content %d, faults %d; killed during the save %d; "
                "temporary files left by a kill %d (never read)\n"
                "one save: limit %lld us, password %lld us\n",
                t.runs, t.old, t.fresh, t.faults, t.killedBeforeExit, t.strays,
                static_cast<long long>(limitSave.count()), static_cast<long long>(passwordSave.count()));
    fs::remove_all(folder);
    if (t.old == 0 || t.fresh == 0)
        std::fprintf(stderr, "the runs did not show both outcomes: the kills or the save itself are at fault\n");
    return t.faults == 0 && t.old + t.fresh == t.runs && t.old > 0 && t.fresh > 0 ? 0 : 1;
}
