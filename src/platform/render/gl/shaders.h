#pragma once

#include <string>

// The GLSL of each pass. Colours arrive in sRGB, are shaded as light, then tone mapped and written back in sRGB.

namespace kelvard::gl::shaders {

/// Attribute places that meshes, instances and the shaders agree on.
inline constexpr int kPosition = 0, kNormal = 1, kUv = 2, kColor = 3, kModel = 4, kTint = 8;

std::string meshVertex();
/// `defines` sets SHADOW_TAPS, and CUTOUT, without which nothing is discarded so that hidden pixels are skipped early.
std::string meshFragment(const std::string& defines);
std::string shadowVertex();
std::string shadowFragment();
std::string skyVertex();
std::string skyFragment(const std::string& defines);
std::string spriteVertex();
/// Picks among `textures` samplers, by the texture that each quad names.
std::string spriteFragment(int textures);
std::string overlayVertex();
std::string overlayFragment();

}  // namespace kelvard::gl::shaders
