/*
 * Copies a framebuffer into an RGB picture and moves such pictures to and from files. The capture
 * flips the rows, which GL returns bottom first, while the file calls use the packed buffer as it
 * is. File failures come back as an error that names the path.
 */
#include "platform/render/Image.h"

#include <epoxy/gl.h>

#include <cerrno>
#include <cstring>
#include <glm/vec3.hpp>

#include "platform/core/Log.h"

// The implementations are kept private to this file, so that another module compiling its own
// copy of stb (the interface's fonts, say) cannot clash with ours at link time.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>

namespace platform {

glm::u8vec3 Image::At(int x, int y) const {
  PLATFORM_ASSERT(x >= 0 && y >= 0 && x < width && y < height);
  // Widened before multiplying, so a large picture does not overflow int. In a picture 4 wide,
  // pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

Image CaptureFramebuffer(unsigned framebuffer, glm::ivec2 size) {
  Image image;
  image.width = size.x;
  image.height = size.y;
  image.rgb.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 3);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  // Before presenting, the window's finished frame is still in the back buffer.
  if (framebuffer == 0) glReadBuffer(GL_BACK);
  // Tightly packed rows: an odd width times three bytes is no multiple of four.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> bottomUp(image.rgb.size());
  glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t row = static_cast<size_t>(size.x) * 3;
  // With 3 rows, output row 0 comes from GL row 2.
  for (int y = 0; y < size.y; ++y)
    std::memcpy(image.rgb.data() + static_cast<size_t>(y) * row,
                bottomUp.data() + static_cast<size_t>(size.y - 1 - y) * row, row);
  return image;
}

Status WritePng(const Image& image, const std::string& path) {
  PLATFORM_ASSERT(image.rgb.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
  if (image.width <= 0 || image.height <= 0) return Error{"cannot write " + path + ": the picture is empty"};
  // Cleared so that a reason added below does not come from an earlier call.
  errno = 0;
  if (stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3) == 0)
    return Error{"cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string())};
  return {};
}

Result<Image> ReadImage(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The final 3 asks stb for RGB whatever the file holds, so the copy below can count three bytes
  // per pixel; `channels` gets the file's own count.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 3);
  if (data == nullptr) return Error{"cannot read picture " + path + ": " + stbi_failure_reason()};
  Image image;
  image.width = w;
  image.height = h;
  image.rgb.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  stbi_image_free(data);
  return image;
}

}  // namespace platform
