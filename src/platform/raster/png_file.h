#pragma once
#include <string>

#include "platform/raster/image.h"
#include "platform/raster/temp_file_watch.h"

namespace quorvels {

// Writes the image as a PNG file. The bytes go to a temporary file beside the target, which is
// renamed over it only once complete, so a failure never leaves a partial file under the name.
// Throws std::runtime_error whose message names the file and the reason. A watch, when given,
// follows the temporary file's life.
void WritePngFile(const Image& image, const std::string& path, TempFileWatch* watch = nullptr);

}  // namespace quorvels
