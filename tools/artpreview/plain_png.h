#pragma once
// Writes a picture as a PNG file whose rows are neither filtered nor compressed: the
// program decodes the built pictures at every start, and undoing the row filters that a
// general PNG writer chooses costs it more than reading the file.
#include <QImage>
#include <QString>

// RGB when the image has no alpha channel, else RGBA (not premultiplied). False when the
// file cannot be written.
bool writePlainPng(const QImage &image, const QString &path);
