#pragma once
// Reading skeleton and atlas files (formats in ArmatureFactory.h). Every value is type- and
// range-checked; the first fault rejects the whole file and is described in `error`.

#include <memory>
#include <string>
#include <string_view>

#include "engine/armature/ArmatureData.h"

namespace engine {

// `scale` multiplies every length of the file (bone and display offsets, translations, frames).
std::shared_ptr<SkeletonData> parseSkeletonJson(std::string_view text, float scale, std::string& error);
// `scale` is the images' pixels per point.
std::shared_ptr<TextureAtlasData> parseTextureAtlasJson(std::string_view text, float scale,
                                                        std::string& error);

}  // namespace engine
