#include "platform/movie/ruffle/lesson_loader.h"

#include <cstdlib>
#include <mutex>
#include <set>

#include <QMetaObject>
#include <QObject>

#include "platform/movie/ruffle/lesson_bytes.h"
#include "platform/movie/ruffle/swf_stage_bytes.h"

namespace velnor::engine {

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
    if (!lesson.failure.empty() || cancelled.load()) return lesson;

    const auto info = readSwfInfo(bytes);
    if (!info) {
        lesson.failure = "not an SWF movie";
    } else if (info->tagsTruncated || info->frameCount == 0) {
        lesson.failure = "truncated or damaged SWF movie";
    } else {
        lesson.info = *info;
        lesson.background = lessonBackground(bytes);
        if (web) lesson.webBytes = QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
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
    std::lock_guard lock(live.mutex);
    for (LessonLoader* loader : live.loaders) loader->endAll();
}

LessonLoader::LessonLoader(QObject* context) : context_(context) {
    LiveLoaders& live = liveLoaders();
    static const bool registered = std::atexit(endEveryLessonLoad) == 0;
    (void)registered;
    std::lock_guard lock(live.mutex);
    live.loaders.insert(this);
}

LessonLoader::~LessonLoader() {
    {
        LiveLoaders& live = liveLoaders();
        std::lock_guard lock(live.mutex);
        live.loaders.erase(this);
    }
    endAll();
}

void LessonLoader::endAll() {
    cancel();
    for (Job& job : jobs_) job.thread.join();
    jobs_.clear();
}

void LessonLoader::cancel() {
    for (Job& job : jobs_) job.cancelled->store(true);
}

void LessonLoader::joinFinished() {
    std::erase_if(jobs_, [](Job& job) {
        if (!job.finished->load()) return false;
        job.thread.join();
        return true;
    });
}

std::size_t LessonLoader::threadsAlive() const { return jobs_.size(); }

void LessonLoader::start(const Text& pathOrAddress, Done done) {
    cancel();
    joinFinished();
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
        finished->store(true);
    });
    jobs_.push_back(Job{std::move(cancelled), std::move(finished), std::move(thread)});
}

}  // namespace velnor::engine
