#pragma once
// How far two pictures of the same size (0xRRGGBB pixels, row by row) are apart: the tests that
// hold the two renderers to each other and to reference pictures read the same three numbers.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

struct PictureDifference {
  int largest = 0;         // of any channel of any pixel
  double farShare = 0;     // of the pixels with a channel more than `far` apart
  double meanChannel = 0;  // the mean difference of a channel
};

inline PictureDifference ComparePictures(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int far) {
  PictureDifference d;
  if (a.size() != b.size() || a.empty()) return PictureDifference{255, 1.0, 255};
  long long farPixels = 0;
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const int diff = std::abs(static_cast<int>((a[i] >> shift) & 255) - static_cast<int>((b[i] >> shift) & 255));
      worst = std::max(worst, diff);
      sum += diff;
    }
    d.largest = std::max(d.largest, worst);
    farPixels += worst > far;
  }
  d.farShare = static_cast<double>(farPixels) / static_cast<double>(a.size());
  d.meanChannel = sum / (3.0 * static_cast<double>(a.size()));
  return d;
}
