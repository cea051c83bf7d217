#pragma once
// 24-bit RGB pictures read back from the GPU, and their PNG files.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  ///< 3 bytes per pixel, rows from the top of the picture down

  /// Pixel (x, y) with y counted from the top row.
  glm::u8vec3 At(int x, int y) const;
};

/// The finished frame in framebuffer `framebuffer` (0: the window's back buffer), whole.
/// Call after drawing and before presenting. Needs a GL context.
Image CaptureFramebuffer(unsigned framebuffer, glm::ivec2 size);

/// Encodes `image` as PNG into `path`, replacing any earlier file.
Status WritePng(const Image& image, const std::string& path);
/// Reads a PNG (or any picture stb reads) as 24-bit RGB.
Result<Image> ReadImage(const std::string& path);

}  // namespace platform
