/*
 * Keeps a list of skin holders and decides what each one wears. Holders arrive through AddView,
 * which dresses them by tag, and leave through RemoveView. A later OnSelectSkin event reaches
 * SelectSkin, which walks the same list and changes the player's holders. The list holds Refs, not
 * owned objects, so an entry can become null and must be checked before use.
 */
#include "game/skins/SkinController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameEvents.h"
#include "game/core/MainController.h"
#include "game/core/SaveKeyManager.h"
#include "game/core/TagManager.h"
#include "game/skins/SkinView.h"

#include <algorithm>

SkinController::SkinController(MainController& main) : BaseController(main), _saveData(main.GetWorld()) {}

void SkinController::Initialize()
{
    if (!GameEvents::Current) {
        // Registration does not depend on the hub, so holders are still dressed when they arrive.
        Main().GetLog().Warning("SkinController: no GameEvents hub; skin selections are not applied");
        return;
    }
    GameEvents::Current->OnSelectSkin.Subscribe(this, &SkinController::SelectSkin);
}

void SkinController::AddView(SkinView& view)
{
    // Only the list entry is guarded against duplicates. The dressing below runs on each call, so
    // a runner that registers twice draws again.
    if (std::find(_skinViews.begin(), _skinViews.end(), &view) == _skinViews.end()) _skinViews.emplace_back(&view);

    const GameObject& holder = view.GetGameObject();
    if (holder.CompareTag(TagManager::Member)) {
        view.SelectRandomSkin();
    } else if (holder.CompareTag(TagManager::Player)) {
        if (std::optional<std::string> stored = _saveData.LoadString(SaveKeyManager::SelectedSkin)) {
            Main().GetLog().Info("SelectedSkin");
            // The name is checked first because SelectSkinByName hides every skin when none
            // matches. A holder without skins has nothing to hide, so it passes and causes no
            // warning.
            if (NamesASkinOf(view, *stored) || view.Skins().empty())
                view.SelectSkinByName(*stored);
            else
                // An old or edited store: wearing nothing would leave an invisible player.
                Main().GetLog().Warning("The stored \"{}\" names no skin of the player (\"{}\"); keeping the "
                                        "player's own skin",
                                        SaveKeyManager::SelectedSkin, *stored);
        } else if (_saveData.HasSave(SaveKeyManager::SelectedSkin)) {
            // Reached when the key exists but did not load as a string.
            Main().GetLog().Warning("The stored \"{}\" is not a skin name; keeping the player's own skin",
                                    SaveKeyManager::SelectedSkin);
        }
    }
}

bool SkinController::NamesASkinOf(const SkinView& view, std::string_view name)
{
    return std::any_of(view.Skins().begin(), view.Skins().end(),
                       [&](const Ref<GameObject>& skin) { return skin && skin->Name() == name; });
}

void SkinController::RemoveView(SkinView& view)
{
    // A holder that was never registered, or has already been removed, is ignored.
    auto it = std::find(_skinViews.begin(), _skinViews.end(), &view);
    if (it != _skinViews.end()) _skinViews.erase(it);
}

void SkinController::SelectSkin(const std::string& skinName)
{
    if (_skinViews.empty()) return;
    // A holder destroyed while inactive never unregistered; it is skipped here.
    for (const Ref<SkinView>& ref : _skinViews) {
        SkinView* view = ref.Get();
        if (view && view->GetGameObject().CompareTag(TagManager::Player)) view->SelectSkinByName(skinName);
    }
}
