// The movie contract on the headless timeline: the control every headless player test
// uses, on a virtual clock that only the test moves.
#include <fstream>
#include <iterator>

#include "platform/files/native_path.h"
#include "platform/movie/timeline_movie.h"
#include "tests/player_contract/lesson_dir.h"
#include "tests/player_contract/movie_contract.h"

namespace velnor::testing::contract {
namespace {

class TimelineRig {
public:
    MovieControl& movie() { return movie_; }
    Text lesson(const std::string& name, const swf::FixtureOptions& o) { return dir_.lesson(name, o); }
    Text file(const std::string& name, const std::string& bytes) { return dir_.file(name, bytes); }
    Text missing(const std::string& name) const { return dir_.missing(name); }
    // The clock moves in the progress tick's 10 ms steps.
    bool waitUntil(const std::function<bool()>& done, int ms) {
        for (int waited = 0; !done(); waited += 10) {
            if (waited >= ms) return false;
            now_ += 10;
        }
        return true;
    }
    void pass(int ms) { now_ += ms; }

private:
    LessonDir dir_;
    std::int64_t now_ = 5000;
    // Reads files as the headless backend does.
    TimelineMovie movie_{[this] { return now_; }, [](const Text& path) -> std::optional<ByteSet> {
                             std::ifstream in(nativePath(path), std::ios::binary);
                             if (!in) return std::nullopt;
                             return ByteSet(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                         }};
};

INSTANTIATE_TYPED_TEST_SUITE_P(Timeline, MovieContract, TimelineRig);

}  // namespace
}  // namespace velnor::testing::contract
