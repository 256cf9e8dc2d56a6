#pragma once
// PlayerSkinUIView: the shop's description of one skin, a component inside the player character's
// tree. Its object's name is the skin's name: the player's skin holder has a skin object of the
// same name, and the shop stores the skin's state under it. Everything but the state comes from
// the character's data; the state is replaced from the store when the shop is made.

#include "engine/scene/Asset.h"
#include "game/core/BaseObjectView.h"
#include "game/skins/SkinRarity.h"
#include "game/skins/SkinState.h"
#include "game/skins/SkinType.h"

#include <memory>

class Fields;
class Sprite;

class PlayerSkinUIView : public BaseObjectView {
public:
    static void Describe(Fields& f);

    const std::shared_ptr<const Sprite>& ScreenShot() const { return _screenShot.Shared(); }
    // A picture made at run time (the skin rendered from itself) replaces the one from the file.
    void SetScreenShot(std::shared_ptr<const Sprite> picture);
    SkinRarity Rarity() const { return _rarity; }
    SkinType Type() const { return _type; }
    SkinState State() const { return _state; }
    int Price() const { return _price; }

    void ChangeState(SkinState state) { _state = state; }

private:
    Asset<Sprite> _screenShot;
    SkinRarity _rarity = SkinRarity::Common;
    SkinType _type = SkinType::VorinDollar;
    SkinState _state = SkinState::Locked;
    int _price = 0;
};
