/*
 * Shows and hides a character's skin objects, and connects the holder to the skin controller.
 * Start registers it, and the controller calls straight back into one of the select methods during
 * that registration, so the skins must be set before then.
 */
#include "game/skins/SkinView.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Fields.h"
#include "game/core/MainController.h"
#include "game/skins/SkinController.h"

void SkinView::Describe(Fields& f)
{
    f.Add("_skins", &SkinView::_skins);
}

void SkinView::SelectRandomSkin()
{
    if (_skins.empty()) return;
    for (const Ref<GameObject>& skin : _skins)
        if (GameObject* object = skin.Get()) object->SetActive(false);
    // The upper bound is exclusive: three skins give an index of 0, 1 or 2.
    const int index = GetWorld().GetRandom().Range(0, static_cast<int>(_skins.size()));
    if (GameObject* chosen = _skins[static_cast<size_t>(index)].Get()) chosen->SetActive(true);
}

void SkinView::SelectSkinByName(std::string_view skinName)
{
    for (const Ref<GameObject>& skin : _skins) {
        GameObject* object = skin.Get();
        if (!object) continue;
        object->SetActive(false);
        // The loop does not stop at a match, because the skins after it must still be hidden.
        if (object->Name() == skinName) object->SetActive(true);
    }
}

void SkinView::Start()
{
    FindMyController();
}

void SkinView::FindMyController()
{
    if (!_controller) {
        if (auto* main = GetWorld().FindObjectOfType<MainController>(true))
            _controller = main->GetController<SkinController>();
    }
    if (_controller) _controller->AddView(*this);
}

void SkinView::OnDestroy()
{
    if (_controller && IsActiveAndEnabled()) _controller->RemoveView(*this);
}
