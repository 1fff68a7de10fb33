#pragma once
// A lit 3D test scene for the desktop build and screenshots: primitives with blob shadows on a ground plane that
// fades into the fog towards the horizon, a combined static mesh (a house), a row of trees, a see-through sphere,
// world text, a line, a trail behind an orbiting light and a repeating particle burst. Portrait framing for the
// default 540 × 960 window.

namespace engine {

class ContentLibrary;
class GameObject;
class World;

// Builds the scene under one root object and returns the root. Materials are added to the library as
// "demo/<name>"; the primitive meshes are added too if the library does not have them yet.
GameObject& BuildRenderDemoScene(World& world, ContentLibrary& library);

}  // namespace engine
