#pragma once
// Review pictures: one contact sheet per data folder, and a mock-up of the main window.
#include <QString>

namespace art {

// Writes <outDir>/<folder path with "_">.png for every folder under dataDir holding PNG files.
// Returns the number of sheets written.
int WriteContactSheets(const QString& dataDir, const QString& outDir);

// Draws the main window at design size from the skin of appDir: with the photo
// (an SVG) open, frame, stamps and the frame panel, or the start screen when photo is empty.
bool WriteMockup(const QString& appDir, const QString& photoSvg, const QString& outPng);

} // namespace art
