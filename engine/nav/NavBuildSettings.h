#pragma once

namespace engine {

// How a navigation mesh is built for one kind of character.
struct NavBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees
  // Voxel size across and up; 0 picks agentRadius / 3 (at least 0.1) and half of that.
  float cellSize = 0;
  float cellHeight = 0;
  // Islands smaller than this many square world units are dropped.
  float minRegionArea = 2.0f;
};

}  // namespace engine
