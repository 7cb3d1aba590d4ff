#pragma once
// PNG files read and written with libpng's simplified interface: every picture the game loads
// is a PNG, and libpng is there already (FreeType needs it), so SDL_image and the image
// libraries it brings (JPEG, TIFF, WebP and theirs) are not loaded at all.
#include <SDL.h>

#include <string>

namespace eng::png {

/// Decodes a PNG file (any colour type and bit depth) into a new 32-bit surface in
/// SDL_PIXELFORMAT_ARGB8888 order, which the caller frees. Null, with `why` set, when the file
/// cannot be read or is not a whole PNG.
SDL_Surface* load(const std::string& file, std::string& why);

/// Writes a surface as an 8-bit RGBA PNG. False, with `why` set, when it cannot.
bool save(SDL_Surface* surface, const std::string& file, std::string& why);

}  // namespace eng::png
