#pragma once
// SkinView: a character's skin holder: the alternative looks of the character (child objects), of
// which the skin controller shows one. It registers with the controller on its first frame, which
// dresses it (a random skin for a runner, the stored one for the player), and unregisters when it
// is destroyed while active and enabled.
//
// A holder with no skins draws nothing and changes nothing.

#include "engine/core/Ref.h"
#include "game/core/BaseObjectView.h"

#include <string_view>
#include <utility>
#include <vector>

class Fields;
class GameObject;
class SkinController;

class SkinView : public BaseObjectView {
public:
    static void Describe(Fields& f);

    const std::vector<Ref<GameObject>>& Skins() const { return _skins; }
    // For characters put together at run time; placed ones take their skins from their data.
    void SetSkins(std::vector<Ref<GameObject>> skins) { _skins = std::move(skins); }

    // Hides every skin, then shows one drawn uniformly.
    void SelectRandomSkin();
    // Shows exactly the skins named skinName (case-sensitive); none if no name matches.
    void SelectSkinByName(std::string_view skinName);

    void Start() override;
    void OnDestroy() override;

private:
    void FindMyController();

    std::vector<Ref<GameObject>> _skins;
    SkinController* _controller = nullptr;  // the controller outlives every holder
};
