#pragma once
// The game's particle files: emitter settings written as XML property lists in the keys the
// engine's particle system reads (engine/particles/ParticleConfig.h).

#include <string>
#include <utility>
#include <vector>

namespace animgen {

struct ParticleFile {
    std::string path;     // below the resource root
    std::string purpose;  // for the manifest
    std::vector<std::pair<std::string, double>> numbers;
    std::string texture;  // resource name
};

std::vector<ParticleFile> allParticleFiles();
std::string plistText(const ParticleFile& file);

}  // namespace animgen
