#pragma once
// The movie control of the desktop backend: SWF lessons played by the Ruffle engine
// in a Qt WebEngine view. Include only from Qt (UTF-8) code.
#include <memory>

#include <QString>

#include "platform/movie/movie_control.h"

class QWidget;

namespace velnor {

// Where the control finds its engine files. Empty fields mean the defaults next to
// the running executable: <exe folder>/ruffle/ and <exe folder>/movie_host.swf.
struct EngineMovieFiles {
    QString ruffleFolder;
    QString hostMovieFile;
};

// Call once in main before the QApplication is made: sets what Chromium needs to
// start here (no sandbox when running as root, shared OpenGL contexts).
void prepareEngineEnvironment();

// A movie control whose view is a child of `parent`, placed in `parent`'s
// coordinates by setGeometry and shown by setVisible. The engine starts at the
// first setMovie and is kept for the control's life.
std::unique_ptr<MovieControl> createEngineMovie(QWidget* parent, EngineMovieFiles files = {});

}  // namespace velnor
