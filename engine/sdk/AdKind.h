#pragma once
// The three kinds of advertisement the game places.

enum class AdKind { Banner, Interstitial, Rewarded };

inline const char* AdKindName(AdKind kind)
{
    switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded video";
    }
    return "ad";
}
