#pragma once
// The movie area until the SWF engine control is plugged in (DesktopBackend::setMovieMaker):
// an empty area that follows the unit's place and visibility, loads nothing and reports
// double-clicks like the real control.
#include <memory>

#include "platform/movie/movie_control.h"

class QWidget;

namespace velnor {

std::unique_ptr<MovieControl> createPlaceholderMovie(QWidget* parent);

}  // namespace velnor
