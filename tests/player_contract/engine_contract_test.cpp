// The movie contract on the real engine: Ruffle in a shown window, waiting real time.
#include <QApplication>

#include "tests/platform/movie_engine/engine_test_support.h"
#include "tests/player_contract/lesson_dir.h"
#include "tests/player_contract/movie_contract.h"

namespace velnor::testing::contract {
namespace {

// Supplies the members MovieContract expects of a rig. Lessons go into the rig's own temporary
// folder, and the control comes from window_, so each wait here takes real time.
class EngineRig {
public:
    MovieControl& movie() { return *window_.control; }
    Text lesson(const std::string& name, const swf::FixtureOptions& o) { return dir_.lesson(name, o); }
    Text file(const std::string& name, const std::string& bytes) { return dir_.file(name, bytes); }
    Text missing(const std::string& name) const { return dir_.missing(name); }
    bool waitUntil(const std::function<bool()>& done, int ms) { return testing::waitUntil(done, ms); }
    void pass(int ms) { testing::pumpEvents(ms); }

private:
    // Declared before window_, so the lesson folder is removed only after the window has been
    // destroyed.
    LessonDir dir_;
    MovieWindow window_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Engine, MovieContract, EngineRig);

}  // namespace
}  // namespace velnor::testing::contract

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already taken its own flags out of argv. The engine environment is
    // prepared before QApplication is built.
    velnor::prepareEngineEnvironment();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
