#pragma once
// The mixer buses the game's sounds go to. The settings mute Effects and World (sound) and Music;
// slow motion pitches World down.

namespace SoundBus {
inline constexpr int Effects = 0;  // the player, the menus, enemies, saws, ragdolls
inline constexpr int Music = 1;
inline constexpr int World = 2;    // the falling objects: they slow down with slow motion
}  // namespace SoundBus
