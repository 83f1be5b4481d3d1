/*
 * Prepares a lesson off the GUI thread and hands it back. prepareLesson reads or fetches the
 * bytes, rejects what declares too much, is no SWF or is damaged, and decides whether it is served
 * from memory. Each start gets a thread with its own cancelled and finished flags. A registry of
 * live loaders lets the exit handler cancel and join them all.
 */
#include "platform/movie/ruffle/lesson_loader.h"

#include <cstdlib>
#include <mutex>
#include <set>

#include <QMetaObject>
#include <QObject>

#include "platform/movie/ruffle/lesson_bytes.h"
#include "platform/movie/ruffle/lesson_folder_path.h"
#include "platform/movie/ruffle/swf_stage_bytes.h"

namespace velnor::engine {
namespace {

// The uncompressed length that an SWF file's header declares; 0 for what is no SWF file.
std::uint64_t declaredLength(const ByteSet& bytes) {
    if (bytes.size() < 8 || (bytes[0] != 'F' && bytes[0] != 'C' && bytes[0] != 'Z') || bytes[1] != 'W' ||
        bytes[2] != 'S')
        return 0;
    // bytes[7] is widened first, since shifting an int by 24 could reach its sign bit.
    return bytes[4] | bytes[5] << 8 | bytes[6] << 16 | std::uint64_t{bytes[7]} << 24;
}

std::string tooLargeFailure(std::uint64_t declared) {
    // Rounds up: a declared 128 MiB plus one byte shows as 129 MB.
    constexpr std::uint64_t kMb = 1u << 20;
    return "the movie declares " + std::to_string((declared + kMb - 1) / kMb) + " MB uncompressed, more than the " +
           std::to_string(kLessonMaxBytes / kMb) + " MB a lesson may hold";
}

}  // namespace

PreparedLesson prepareLesson(const Text& pathOrAddress, const std::atomic<bool>& cancelled) {
    PreparedLesson lesson;
    const bool web = isWebAddress(pathOrAddress);
    ByteSet bytes;
    if (web) {
        bytes = fetchWebLesson(pathOrAddress, cancelled);
        if (bytes.empty()) lesson.failure = "cannot fetch the address";
    } else if (auto read = readLocalLesson(pathOrAddress, cancelled)) {
        bytes = std::move(*read);
        if (bytes.empty()) lesson.failure = "empty file";
    } else {
        lesson.failure = "cannot read the file";
    }
    // A cancelled load returns with an empty failure; start() drops it, since it checks the same
    // flag.
    if (!lesson.failure.empty() || cancelled.load()) return lesson;
    // Checked before anything is decompressed: a small file may declare far more.
    if (const std::uint64_t declared = declaredLength(bytes); declared > kLessonMaxBytes) {
        lesson.failure = tooLargeFailure(declared);
        return lesson;
    }

    const auto info = readSwfInfo(bytes, &cancelled);
    // Checked again after parsing, so a result cut short by cancelling is never reported as
    // damaged.
    if (cancelled.load()) return lesson;
    if (!info) {
        lesson.failure = "not an SWF movie";
    } else if (info->tagsTruncated || info->frameCount == 0) {
        lesson.failure = "truncated or damaged SWF movie";
    } else {
        lesson.info = *info;
        lesson.background = lessonBackground(bytes);
        const LessonPathParts parts = splitLessonPath(pathOrAddress);
        // Otherwise the folder is served from disk, so the file is looked up now the same way the
        // server will look it up.
        if (web || holdsProgramFiles(parts.folder)) {
            lesson.servedBytes =
                QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        } else if (!fileInsideLessonFolder(parts.folderOrWorking(), lessonFileRequest(parts.fileName))) {
            // Its page would ask its folder for it in vain and show nothing: say so now.
            lesson.failure = "its folder does not serve it (a link that leads out of the folder?)";
        }
    }
    return lesson;
}

namespace {

struct LiveLoaders {
    std::mutex mutex;
    std::set<LessonLoader*> loaders;
};

// Made before the exit routine is registered, so it outlives it.
LiveLoaders& liveLoaders() {
    static LiveLoaders live;
    return live;
}

}  // namespace

void endEveryLessonLoad() {
    LiveLoaders& live = liveLoaders();
    // The lock is held across every endAll(), so no loader can leave the registry midway.
    std::lock_guard lock(live.mutex);
    for (LessonLoader* loader : live.loaders) loader->endAll();
}

LessonLoader::LessonLoader(QObject* context) : context_(context) {
    LiveLoaders& live = liveLoaders();
    // Registered once, by the first loader; the registry was already made on the line above.
    static const bool registered = std::atexit(endEveryLessonLoad) == 0;
    (void)registered;
    std::lock_guard lock(live.mutex);
    live.loaders.insert(this);
}

LessonLoader::~LessonLoader() {
    {
        LiveLoaders& live = liveLoaders();
        std::lock_guard lock(live.mutex);
        // Leaves the registry before joining, so the exit handler cannot reach a loader whose jobs
        // are gone.
        live.loaders.erase(this);
    }
    endAll();
}

void LessonLoader::endAll() {
    cancel();
    // Joins running threads too; a worker blocked in a read or fetch ends at its next check of the
    // flag.
    for (Job& job : jobs_) job.thread.join();
    jobs_.clear();
}

void LessonLoader::cancel() {
    for (Job& job : jobs_) job.cancelled->store(true);
}

void LessonLoader::joinFinished() {
    std::erase_if(jobs_, [](Job& job) {
        // Only threads marked finished are joined, so start() never waits on a running one.
        if (!job.finished->load()) return false;
        job.thread.join();
        return true;
    });
}

std::size_t LessonLoader::threadsAlive() const { return jobs_.size(); }

void LessonLoader::start(const Text& pathOrAddress, Done done) {
    cancel();
    joinFinished();
    // Shared with the thread and the posted call, so the flags outlive the Job once it is erased.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    QObject* context = context_;
    std::thread thread([pathOrAddress, done = std::move(done), cancelled, finished, context]() mutable {
        PreparedLesson lesson = prepareLesson(pathOrAddress, *cancelled);
        if (!cancelled->load()) {
            QMetaObject::invokeMethod(
                context,
                [done = std::move(done), lesson = std::move(lesson), cancelled]() mutable {
                    // A start or cancel between the post and now also drops it.
                    if (!cancelled->load()) done(std::move(lesson));
                },
                Qt::QueuedConnection);
        }
        // Set last, after any post, so joinFinished joins only a thread with nothing left but to
        // return.
        finished->store(true);
    });
    jobs_.push_back(Job{std::move(cancelled), std::move(finished), std::move(thread)});
}

}  // namespace velnor::engine
