#pragma once
// Registers the renderer's components with their designer fields, so scene files can use them:
//
//   "Camera"        enabled, fieldOfView, nearClip, farClip, orthographic, orthographicSize, depth,
//                   clearFlags (0 sky box, 1 solid colour, 2 depth only, 3 nothing), background,
//                   cullingMask (-1: all layers), rect, depthTextureMode (0 none, 1 depth),
//                   depthTextureScale (share of the viewport, 0.25..1),
//                   renderingPath, targetTexture (a .target asset)
//   "Light"         enabled, type (0 directional, 1 point, 2 spot), colour, intensity, range,
//                   spotAngle, cookie, cullingMask
//   "MeshRenderer"  enabled, mesh, material
//   "Skybox"        enabled, material
//
// Call once at start-up (more calls change nothing).

namespace eng {

void registerRenderTypes();

}  // namespace eng
