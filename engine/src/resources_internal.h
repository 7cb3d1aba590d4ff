#pragma once
// Engine-private: what a sprite holds behind Sprite (its file, its pixels, its textures on
// each renderer), shared by the loader (resources.cpp) and the SDL backend (render_sdl.cpp).
#include <SDL.h>

#include <deque>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/resources.h"

namespace eng {

struct Sprite::Data {
  std::string path;
  SDL_Surface* surface = nullptr;  // owned; while the file is decoded beside the game, see pixels()
  int w = 0, h = 0;                // from the file's header, known before its pixels
  /// The pixels of a picture file, decoded at load or on a worker thread (null surface: they
  /// could not be).
  std::shared_future<std::shared_ptr<SDL_Surface>> decoding;
  std::shared_ptr<SDL_Surface> decoded;
  int border[4] = {0, 0, 0, 0};
  std::unordered_map<SDL_Renderer*, SDL_Texture*> textures;
  ~Data();
  /// The pixels, waiting for the decode the first time; null (the failure logged once) when
  /// the file could not be decoded.
  SDL_Surface* pixels();
  SDL_Texture* texture(SDL_Renderer* r);
};

/// Sprites asked for ahead (Resources::preload), waiting to be put on the window's renderer.
std::deque<SpritePtr>& pendingUploads();

}  // namespace eng
