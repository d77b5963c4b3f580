#pragma once

#include "engine/kernel/Globals.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/Mat4x4Buffer_Z.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GenWorldTerrain_Z;
struct WorldText;

/// Reads and parses the world text at path; false with what failed in error.
bool ReadWorldText(const std::string& path, WorldText& out, std::string& error);

/// A world of the text as the game loads it, its images (named relative to the text's folder)
/// bound in both contexts, live around the focus. The images stay in images: the machines read
/// them in place. False with what failed in error.
bool LoadWorldOfText(const std::string& path, const WorldText& text, const Vec3f& focus,
                     std::vector<std::vector<uint8_t>>& images, std::unique_ptr<GenWorldTerrain_Z>& world,
                     std::string& error);

/// The matrix pool of nodes, which the game makes at start-up, for the world's own nodes while a
/// command holds a world.
class WorldToolNodePool {
public:
    WorldToolNodePool() : previous(gData.matrixBuffer1) { gData.matrixBuffer1 = &pool; }
    ~WorldToolNodePool() { gData.matrixBuffer1 = previous; }
    WorldToolNodePool(const WorldToolNodePool&) = delete;
    WorldToolNodePool& operator=(const WorldToolNodePool&) = delete;

private:
    Mat4x4Buffer_Z pool;
    Mat4x4Buffer_Z* previous;
};
