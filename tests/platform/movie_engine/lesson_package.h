#pragma once
// A lesson package on disk: a main movie that loads its own files from its folder, the
// way lesson packages do, and shows a green square for each file that arrived whole:
//   square 1 (left)  - "vars.txt" by LoadVars, its address built from the lesson's _url
//   square 2         - "data/lesson.xml", asked for as "DATA/Lesson.XML" (another letter case)
//   square 3         - "tone.mp3" by Sound.loadSound, a relative address
//   square 4 (right) - "parts/part.swf", loaded by loadMovie into a clip; it draws the square itself
// and a red square below them when "outside.txt" beside the folder could be read by any
// of the ways a hostile lesson would ask for it (an encoded climb out of the folder,
// an encoded absolute path).
#include <string>

#include <QImage>

namespace velnor::testing {

struct LessonPackage {
    std::string mainMovie;  // native path of the main movie
};

// Writes the package into `folder`/`lessonFolder`/ and the forbidden file into `folder`.
LessonPackage writeLessonPackage(const std::string& folder, const std::string& lessonFolder = "lesson");

// What a picture of the package's stage shows; the stage (550 x 400) is found in the
// picture as the engine shows it: scaled to fit and centred.
struct PackageSquares {
    bool loaded[4] = {false, false, false, false};
    bool outsideRead = false;
    bool all() const { return loaded[0] && loaded[1] && loaded[2] && loaded[3]; }
};
PackageSquares packageSquaresIn(const QImage& picture);

}  // namespace velnor::testing
