#pragma once
// The whole program on the desktop backend, with a program folder of its own and scripted
// message boxes.
#include <cstdlib>
#include <optional>

#include "app/program_entry.h"
#include "forms/window_descriptions.h"
#include "platform/files/program_folder.h"
#include "platform/runtime/process_exit.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/support/test_program.h"

namespace velnor::testing {

// A music player that records instead of playing, so the test stays quiet.
class SilentMusic : public Music {
public:
    std::unique_ptr<MusicTrack> play(const ByteSet&) override {
        ++started;
        return std::make_unique<MusicTrack>();
    }
    int started = 0;
};

class DesktopProgram : public ::testing::Test {
protected:
    DesktopProgram() : rig(&music), program{rig.rt, {}}, boxes(rig.backend) {
        overrideProgramFolder(folder.path().string());
        ::setenv("VELNOR_UPDATE_PAGE", "", 1);  // no update page unless a test serves one
        setProcessTerminator([this](int code) { exitCode = code; });
        assembleProgram(rig.handlers, program);
    }
    ~DesktopProgram() override {
        setProcessTerminator(nullptr);
        atExit(nullptr);
        overrideProgramFolder(std::nullopt);
    }

    QWidget* unit(const char* name, const char* window = forms::kMainWindow) { return rig.widget(window, name); }
    Rect modelRect(const char* name, const char* window = forms::kMainWindow) {
        const Window* w = rig.rt.window(window);
        return w->windowRect(*w->find(gbk(name)));
    }

    TempFolder folder;
    SilentMusic music;
    DesktopRig rig;
    Program program;
    BoxAnswers boxes;
    std::optional<int> exitCode;
};

}  // namespace velnor::testing
