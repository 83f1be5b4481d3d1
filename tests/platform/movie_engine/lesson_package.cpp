#include "tests/platform/movie_engine/lesson_package.h"

#include <QColor>
#include <QRect>

#include <filesystem>
#include <fstream>

#include "tools/swfgen/swf_writer.h"

namespace velnor::testing {
namespace {

using swf::ActionAssembler;

constexpr int kSquare = 100;
int squareLeft(int index) { return 10 + index * 110; }

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string asText(const swf::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Half a second of MPEG-1 layer III silence: mono, 128 kbit/s, 44.1 kHz frames of
// 417 bytes whose side information is all zero.
std::string silentMp3() {
    std::string frame(417, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x90';
    frame[3] = '\xC4';
    std::string file;
    for (int i = 0; i < 20; ++i) file += frame;
    return file;
}

swf::ShapeBuilder square(swf::Rgba colour) {
    swf::ShapeBuilder shape;
    shape.fill(colour).rectangle(0, 0, kSquare, kSquare);
    return shape;
}

// lessonRoot.<name>._visible = true. The lesson names its own timeline `lessonRoot`
// rather than use _root, whose meaning depends on how the player embeds it.
void show(ActionAssembler& a, const std::string& name) {
    a.pushPath("lessonRoot." + name).push("_visible", true).setMember();
}

// <variable> = new <type>()
void newObject(ActionAssembler& a, const std::string& variable, const std::string& type) {
    a.push(variable, 0, type).newObject().setVariable();
}

// <variable>.onLoad = function(ok) { if (ok && <condition>) _root.<square>._visible = true; }
// `condition` leaves a value on the stack; it may read `this`.
void onLoadShows(ActionAssembler& a, const std::string& variable, const std::string& squareName,
                 const std::function<void(ActionAssembler&)>& condition) {
    a.push(variable).getVariable().push("onLoad");
    a.defineFunction("", {"ok"}, [&](ActionAssembler& body) {
        const auto skip = body.newLabel();
        body.push("ok").getVariable().not_().ifTrue(skip);
        condition(body);
        body.not_().ifTrue(skip);
        show(body, squareName);
        body.bind(skip);
    });
    a.setMember();
}

swf::Bytes partMovie() {
    swf::MovieWriter movie({.width = 550, .height = 400, .frameRateFixed = 12 * 256, .version = 8});
    movie.placeObject(1, movie.defineShape(square({0, 200, 0})), swf::Matrix::translate(squareLeft(3), 10));
    movie.showFrame();
    return movie.finish(swf::Compression::None);
}

// Every byte as %XX: an address that no resolution of relative addresses changes.
std::string percentEncoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : text) encoded += {'%', hex[c >> 4], hex[c & 15]};
    return encoded;
}

swf::Bytes mainMovie(const std::string& outsideFile) {
    swf::MovieWriter movie({.width = 550, .height = 400, .frameRateFixed = 12 * 256, .version = 8});
    movie.setBackgroundColor({255, 255, 255});
    // Clips, not bare shapes: only clips can be reached by name from a script.
    auto clipOf = [&](swf::Rgba colour) {
        const auto shape = movie.defineShape(square(colour));
        return movie.defineSprite({swf::MovieWriter::placeTag(1, shape, nullptr, nullptr, {}, false)});
    };
    const auto green = clipOf({0, 200, 0});
    const auto red = clipOf({220, 0, 0});
    for (int i = 0; i < 3; ++i)
        movie.placeObject(static_cast<std::uint16_t>(1 + i), green, swf::Matrix::translate(squareLeft(i), 10),
                          "ok" + std::to_string(i + 1));
    movie.placeObject(4, red, swf::Matrix::translate(squareLeft(0), 200), "outside");

    ActionAssembler a;
    a.push("lessonRoot", "this").getVariable().setVariable();
    for (const char* name : {"this.ok1", "this.ok2", "this.ok3", "this.outside"})
        a.pushPath(name).push("_visible", false).setMember();

    // The part, by a relative address into a subfolder.
    a.callMethodOn("this", "createEmptyMovieClip", {std::string("part"), 10.0}).pop();
    a.callMethodOn("this.part", "loadMovie", {std::string("parts/part.swf")}).pop();

    // Variables, by an address built from the lesson's own _url.
    a.push("base");
    a.push(0.0);  // substr(0, _url.lastIndexOf("/") + 1): arguments last to first
    a.callMethodOn("_url", "lastIndexOf", {std::string("/")});
    a.push(1.0).add2();
    a.swap();
    a.push(2.0).pushPath("_url").push("substr").callMethod();
    a.setVariable();
    newObject(a, "vars", "LoadVars");
    onLoadShows(a, "vars", "ok1", [](ActionAssembler& c) { c.pushPath("this.answer").push("42").equals2(); });
    a.push("base").getVariable().push("vars.txt").add2().push(1.0).pushPath("vars").push("load").callMethod().pop();

    // XML, asked for in another letter case than the folder and file have.
    newObject(a, "doc", "XML");
    a.pushPath("doc").push("ignoreWhite", true).setMember();
    onLoadShows(a, "doc", "ok2",
                [](ActionAssembler& c) { c.pushPath("this.firstChild.attributes.value").push("7").equals2(); });
    a.callMethodOn("doc", "load", {std::string("DATA/Lesson.XML")}).pop();

    // A sound file.
    newObject(a, "tone", "Sound");
    onLoadShows(a, "tone", "ok3", [](ActionAssembler& c) { c.push(true); });
    a.callMethodOn("tone", "loadSound", {std::string("tone.mp3"), false}).pop();

    // A file beside the lesson's folder, asked for as a hostile lesson would: it must
    // never arrive. A plain "../" is resolved away before any request is made; an
    // encoded climb or an encoded absolute path reaches the server as it is written.
    const std::string addresses[] = {"../outside.txt", "..%2foutside.txt", "%2e%2e%2foutside.txt", "..%5Coutside.txt",
                                    percentEncoded(outsideFile)};
    const auto outsideArrived = [](ActionAssembler& c) { c.pushPath("this.answer").push("42").equals2(); };
    int attempt = 0;
    for (const std::string& address : addresses) {
        const std::string name = "outside" + std::to_string(++attempt);
        newObject(a, name, "LoadVars");
        onLoadShows(a, name, "outside", outsideArrived);
        a.callMethodOn(name, "load", {address}).pop();
    }
    // The same climb appended to the lesson's own address: straight to the server.
    newObject(a, "outsideByUrl", "LoadVars");
    onLoadShows(a, "outsideByUrl", "outside", outsideArrived);
    a.push("base").getVariable().push("..%2foutside.txt").add2().push(1.0).pushPath("outsideByUrl").push("load");
    a.callMethod().pop();
    a.stop();
    movie.doAction(a);
    movie.showFrame();
    return movie.finish(swf::Compression::Zlib);
}

}  // namespace

LessonPackage writeLessonPackage(const std::string& folder, const std::string& lessonFolder) {
    const std::filesystem::path root = std::filesystem::path(folder) / lessonFolder;
    const std::filesystem::path outside = std::filesystem::path(folder) / "outside.txt";
    writeFile(root / "main.swf", asText(mainMovie(outside.string())));
    writeFile(root / "parts" / "part.swf", asText(partMovie()));
    writeFile(root / "vars.txt", "answer=42&other=1");
    writeFile(root / "data" / "lesson.xml", "<?xml version=\"1.0\"?>\n<lesson value=\"7\"/>\n");
    writeFile(root / "tone.mp3", silentMp3());
    writeFile(outside, "answer=42");
    return {(root / "main.swf").string()};
}

PackageSquares packageSquaresIn(const QImage& shown) {
    if (shown.isNull()) return {};
    const double scale = std::min(shown.width() / 550.0, shown.height() / 400.0);
    const QRect stage(static_cast<int>((shown.width() - 550 * scale) / 2), static_cast<int>((shown.height() - 400 * scale) / 2),
                      static_cast<int>(550 * scale), static_cast<int>(400 * scale));
    const QImage picture = shown.copy(stage).scaled(550, 400);
    auto isAt = [&](int x, int y, int r, int g, int b) {
        if (picture.isNull() || x >= picture.width() || y >= picture.height()) return false;
        const QColor c = picture.pixelColor(x, y);
        return std::abs(c.red() - r) < 40 && std::abs(c.green() - g) < 40 && std::abs(c.blue() - b) < 40;
    };
    PackageSquares squares;
    for (int i = 0; i < 4; ++i) squares.loaded[i] = isAt(squareLeft(i) + kSquare / 2, 10 + kSquare / 2, 0, 200, 0);
    squares.outsideRead = isAt(squareLeft(0) + kSquare / 2, 200 + kSquare / 2, 220, 0, 0);
    return squares;
}

}  // namespace velnor::testing
