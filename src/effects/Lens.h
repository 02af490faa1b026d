#pragma once
// Circular lens distortions around a point: pinch, magnifier, bulge and twirl.
// Buffers are W x H 32-bit words with `stride` bytes per row; only pixels inside
// the circle of radius R around (cx, cy) are written, the caller has already
// copied the source into the destination. Pinch, bulge and twirl share one
// process-wide table of sampling offsets, rebuilt when the lens or R changes.
#include <cstdint>

// The factors the distortion panel uses.
inline constexpr float kPinchFactor = 0.5f;
inline constexpr float kMagnifyFactor = 2.0f;
inline constexpr float kBulgeFactor = 0.8f;
inline constexpr float kTwirlFactor = 1.2f;

// Radii above this are refused (nothing is written): a photo is at most 1600 wide,
// and the table grows with the square of R.
inline constexpr int kMaxLensRadius = 2048;

void LensPinch(const std::uint32_t* source, std::uint32_t* destination, int width, int height, int cx, int cy,
               int radius, float k, int stride);
void LensMagnify(const std::uint32_t* source, std::uint32_t* destination, int width, int height, int cx, int cy,
                 int radius, float k, int stride);
void LensBulge(const std::uint32_t* source, std::uint32_t* destination, int width, int height, int cx, int cy,
               int radius, float k, int stride);
void LensTwirl(const std::uint32_t* source, std::uint32_t* destination, int width, int height, int cx, int cy,
               int radius, float k, int stride);

// Frees the offset table (at exit).
void LensFreeTable();
